/*
 * Sorts a peer's addresses into the order they are dialled. orderPeerAddresses drops what
 * isUsableIPv4 refuses and uses prefixMask to compare the rest with this terminal's own subnets.
 */
#include "services/syncdb/local/lanaddress.h"

#include <QHostAddress>

namespace LocalSync {

bool isUsableIPv4(const QHostAddress &address)
{
    if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    if (address.isInSubnet(QHostAddress(QStringLiteral("169.254.0.0")), 16))
        return false;
    if (address.isInSubnet(QHostAddress(QStringLiteral("224.0.0.0")), 4))
        return false;
    return true;
}

quint32 prefixMask(int prefix)
{
    // Handled apart because shifting a 32-bit value by 32 is undefined; 24 gives 0xFFFFFF00.
    if (prefix <= 0)
        return 0;
    if (prefix >= 32)
        return 0xFFFFFFFFu;
    return 0xFFFFFFFFu << (32 - prefix);
}

QStringList orderPeerAddresses(const QList<LanAddress> &peerLan, const QList<LanAddress> &ownLan)
{
    QStringList near;
    QStringList far;
    for (const LanAddress &entry : peerLan) {
        const QHostAddress address(entry.ip);
        if (!isUsableIPv4(address))
            continue;
        // The parsed address's text, not the received string, is compared for duplicates and
        // returned.
        const QString text = address.toString();
        if (near.contains(text) || far.contains(text))
            continue;
        const quint32 peer = address.toIPv4Address();
        bool isNear = false;
        for (const LanAddress &own : ownLan) {
            const QHostAddress ownAddress(own.ip);
            const quint32 mask = prefixMask(own.prefix);
            // A zero mask would make every peer look near, so such an entry is passed over.
            if (ownAddress.protocol() != QAbstractSocket::IPv4Protocol || mask == 0)
                continue;
            if ((ownAddress.toIPv4Address() & mask) == (peer & mask)) {
                isNear = true;
                break;
            }
        }
        (isNear ? near : far).append(text);
    }
    return near + far;
}

} // namespace LocalSync
