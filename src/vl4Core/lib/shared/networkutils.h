#pragma once

#include <QHostAddress>
#include <QJsonArray>
#include <QList>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Free functions over the machine's network interfaces and dotted IPv4 text; the interfaces are
// read afresh at each call.
namespace NetworkUtils {

// What the functions read of one network interface.
struct LocalInterface
{
    QString name;
    QNetworkInterface::InterfaceFlags flags;
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QList<QNetworkAddressEntry> entries;
};

// The machine's interfaces in the platform's order, from the installed source.
QList<LocalInterface> interfaces();
// Replaces where interfaces() reads from (a test's own interfaces); an empty source restores the platform.
void setInterfaceSource(std::function<QList<LocalInterface>()> source);

// One {"name", "ip", "mask"} per IPv4 address of every interface that is up, is not a loopback
// interface and is Ethernet, Wi-Fi or of a type the platform cannot tell; in the platform's order.
QJsonArray networkInfo();
// The usable IPv4 addresses of the up, non-loopback interfaces: no loopback, link-local or multicast.
QStringList localIpv4Addresses();
// The first candidate that lies in the subnet of a local address; empty when none does.
QString findLocalSubnetAddress(const QStringList &candidates);
bool isSameSubnet(const QHostAddress &address, const QHostAddress &other, const QHostAddress &netmask);
// The next IPv4 address (10.0.0.255 → 10.0.1.0); null after 255.255.255.255 and for what is not IPv4.
QHostAddress nextAddress(QHostAddress address);
QString networkAddress(const QString &address, const QString &mask);
// Each octet of the address, or the fallback's where the address has 0.
QString mergeIpv4(const QString &address, const QString &fallback);
// Missing or non-numeric parts read as 0; each part keeps its low eight bits.
void parseIpv4(const QString &text, std::array<quint8, 4> &octets);
QString ipv4ToString(const std::array<quint8, 4> &octets);

} // namespace NetworkUtils
