#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QHostAddress;

namespace LocalSync {

// One address of a terminal on the local network.
struct LanAddress
{
    QString ip;     // IPv4 in dotted form
    int prefix = 0; // subnet prefix length, 0 to 32

    friend bool operator==(const LanAddress &a, const LanAddress &b) = default;
};

// An IPv4 address a peer could be reached at: not null, not link-local, not multicast.
// Loopback passes; callers that must exclude it test it themselves.
bool isUsableIPv4(const QHostAddress &address);

// The net mask of a prefix length.
quint32 prefixMask(int prefix);

// The order in which a peer's addresses are dialled: its usable IPv4 addresses, each once, those inside
// one of this terminal's subnets first, both groups in the peer's order.
QStringList orderPeerAddresses(const QList<LanAddress> &peerLan, const QList<LanAddress> &ownLan);

} // namespace LocalSync
