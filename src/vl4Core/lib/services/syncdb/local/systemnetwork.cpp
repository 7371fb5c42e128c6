/*
 * Creates the Qt-backed server, socket and MQTT client behind the network interface and lists the
 * machine's LAN addresses. The creating methods return new objects built with the caller's parent;
 * the listen address given at construction affects servers only.
 */
#include "services/syncdb/local/systemnetwork.h"

#include "services/syncdb/local/qtmqttclient.h"
#include "services/syncdb/local/qtwsserver.h"
#include "services/syncdb/local/qtwssocket.h"

#include <QNetworkInterface>
#include <QUrl>
#include <QWebSocket>

namespace LocalSync {

SystemNetwork::SystemNetwork(const QHostAddress &listenAddress)
    : m_listenAddress(listenAddress)
{
}

IWsServer *SystemNetwork::createServer(QObject *parent)
{
    return new QtWsServer(parent, m_listenAddress);
}

IWsSocket *SystemNetwork::openSocket(const QString &host, quint16 port, QObject *parent)
{
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, nullptr);
    // Wrapped before opening, so no signal of the socket can go unheard.
    auto *adapter = new QtWsSocket(socket, parent);
    // open() returns before the connection stands, so the caller learns the outcome from later
    // signals.
    socket->open(QUrl(QStringLiteral("ws://%1:%2").arg(host, QString::number(port))));
    return adapter;
}

IMqttClient *SystemNetwork::createMqttClient(QObject *parent)
{
    return new QtMqttClient(parent);
}

// Reads the interfaces anew on each call, so a changed network shows up in the next result.
QList<LanAddress> SystemNetwork::lanAddresses() const
{
    QList<LanAddress> addresses;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = networkInterface.flags();
        // An interface can be up without a working link, so both flags are required.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (!isUsableIPv4(ip) || ip.isLoopback())
                continue;
            const LanAddress address{ip.toString(), entry.prefixLength()};
            // Two interfaces may report the same address and prefix; it is listed once.
            if (!addresses.contains(address))
                addresses.append(address);
        }
    }
    return addresses;
}

} // namespace LocalSync
