#pragma once

#include "services/syncdb/local/inetworkwatch.h"

namespace LocalSync {

// The platform's reachability and transport-medium notifications, where the machine has a backend
// for them.
class SystemNetworkWatch : public INetworkWatch
{
    Q_OBJECT
public:
    using INetworkWatch::INetworkWatch;

    bool watch() override;
};

} // namespace LocalSync
