#pragma once

#include <QObject>

namespace LocalSync {

// Tells the LAN sync that the machine's network came back, went away or moved to another medium,
// so that it checks its connections at once instead of waiting for their own timers.
class INetworkWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts watching; false when the platform gives no such notifications. Safe to call again.
    virtual bool watch() = 0;

signals:
    void changed();
};

} // namespace LocalSync
