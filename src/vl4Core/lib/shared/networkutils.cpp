/*
 * Lists the machine's network interfaces and does IPv4 arithmetic on addresses and masks. The
 * listing functions all read through interfaces(), which uses an installed source if there is one
 * and Qt's own list otherwise. The source is shared by the whole process and guarded by a mutex.
 * The text functions at the end work on four octets and do not touch the interfaces.
 */
#include "networkutils.h"

#include <QJsonObject>
#include <QMutex>

namespace NetworkUtils {

namespace {

QMutex &sourceLock()
{
    static QMutex lock;
    return lock;
}

// Access only with sourceLock held; an empty function means the platform's list is used.
std::function<QList<LocalInterface>()> &source()
{
    static std::function<QList<LocalInterface>()> installed;
    return installed;
}

QList<LocalInterface> platformInterfaces()
{
    QList<LocalInterface> result;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        result.append({interface.name(), interface.flags(), interface.type(), interface.addressEntries()});
    return result;
}

bool isUpAndNotLoopback(const LocalInterface &interface)
{
    return interface.flags.testFlag(QNetworkInterface::IsUp) && !interface.flags.testFlag(QNetworkInterface::IsLoopBack);
}

bool isUsableLocal(const QHostAddress &ip)
{
    if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback())
        return false;
    const quint32 value = ip.toIPv4Address();
    // Leaves out link-local addresses, 169.254.x.x (0xA9FE), and multicast, 224 to 239 in the
    // first octet (top four bits 0xE).
    return (value >> 16) != 0xA9FE && (value >> 28) != 0xE;
}

} // namespace

QList<LocalInterface> interfaces()
{
    std::function<QList<LocalInterface>()> installed;
    {
        QMutexLocker locker(&sourceLock());
        // Copied so that the source runs without the lock; it may be slow or call
        // setInterfaceSource itself without a deadlock.
        installed = source();
    }
    return installed ? installed() : platformInterfaces();
}

void setInterfaceSource(std::function<QList<LocalInterface>()> installed)
{
    QMutexLocker locker(&sourceLock());
    source() = std::move(installed);
}

QJsonArray networkInfo()
{
    QJsonArray networks;
    for (const LocalInterface &interface : interfaces()) {
        if (!isUpAndNotLoopback(interface))
            continue;
        // Filters by interface type, which localIpv4Addresses does not do; link-local addresses,
        // dropped there, are kept here.
        if (interface.type != QNetworkInterface::Ethernet && interface.type != QNetworkInterface::Wifi
            && interface.type != QNetworkInterface::Unknown)
            continue;
        for (const QNetworkAddressEntry &entry : interface.entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            networks.append(QJsonObject{{QStringLiteral("name"), interface.name},
                                        {QStringLiteral("ip"), entry.ip().toString()},
                                        {QStringLiteral("mask"), entry.netmask().toString()}});
        }
    }
    return networks;
}

QStringList localIpv4Addresses()
{
    QStringList addresses;
    for (const LocalInterface &interface : interfaces()) {
        if (!isUpAndNotLoopback(interface))
            continue;
        for (const QNetworkAddressEntry &entry : interface.entries) {
            if (isUsableLocal(entry.ip()))
                addresses.append(entry.ip().toString());
        }
    }
    return addresses;
}

// The order of the candidates decides: the first one that shares a subnet with an active interface
// is returned as it was written. Unparsable candidates are skipped, and an empty result means none
// matched.
QString findLocalSubnetAddress(const QStringList &candidates)
{
    const QList<LocalInterface> all = interfaces();
    for (const QString &candidate : candidates) {
        const QHostAddress address(candidate);
        if (address.isNull())
            continue;
        for (const LocalInterface &interface : all) {
            if (!isUpAndNotLoopback(interface))
                continue;
            for (const QNetworkAddressEntry &entry : interface.entries) {
                if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.ip().isLoopback())
                    continue;
                if (isSameSubnet(entry.ip(), address, entry.netmask()))
                    return candidate;
            }
        }
    }
    return QString();
}

bool isSameSubnet(const QHostAddress &address, const QHostAddress &other, const QHostAddress &netmask)
{
    const auto value = [](const QHostAddress &a) {
        bool ok = false;
        const quint32 v = a.toIPv4Address(&ok);
        return ok ? v : 0u;
    };
    const quint32 mask = value(netmask);
    return (value(address) & mask) == (value(other) & mask);
}

QHostAddress nextAddress(QHostAddress address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    if (!ok || value == 0xFFFFFFFFu)
        return QHostAddress();
    return QHostAddress(value + 1);
}

void parseIpv4(const QString &text, std::array<quint8, 4> &octets)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Always fills all four octets: missing or non-numeric parts become 0, and larger numbers keep
    // their low eight bits, so 300 becomes 44.
    for (int i = 0; i < 4; ++i)
        octets[i] = i < parts.size() ? quint8(parts.at(i).toUInt() & 0xFF) : 0;
}

QString ipv4ToString(const std::array<quint8, 4> &octets)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

QString networkAddress(const QString &address, const QString &mask)
{
    std::array<quint8, 4> a{};
    std::array<quint8, 4> m{};
    parseIpv4(address, a);
    parseIpv4(mask, m);
    for (int i = 0; i < 4; ++i)
        a[i] &= m[i];
    return ipv4ToString(a);
}

QString mergeIpv4(const QString &address, const QString &fallback)
{
    std::array<quint8, 4> a{};
    std::array<quint8, 4> f{};
    parseIpv4(address, a);
    parseIpv4(fallback, f);
    for (int i = 0; i < 4; ++i)
        if (a[i] == 0)
            a[i] = f[i];
    return ipv4ToString(a);
}

} // namespace NetworkUtils
