#pragma once

#include "services/syncdb/local/systemnetwork.h"

#include <QString>

namespace TestSupport {

// A loopback address of this test process's own (127.1.x.y, from its process id). Every point under test
// on this machine would otherwise share 127.0.0.1, where each hub looks for the first free port from
// 3000 on: with more hubs at once than the ten ports, the last finds none, and a hub that stops finds its
// port taken by another process's hub when it comes back, while its terminals, which know it by that
// port, dial the stranger. On an address of its own a point has its ports to itself, as on a machine
// of its own, and what its nodes tell each other stays what they tell a real peer.
QString ownLoopbackAddress();

// The machine's network as a point under test sees it: its hub listens on the process's own loopback
// address and announces that address as its only one on the LAN.
class OwnLoopbackNetwork : public LocalSync::SystemNetwork
{
public:
    OwnLoopbackNetwork();
    QList<LocalSync::LanAddress> lanAddresses() const override;
};

} // namespace TestSupport
