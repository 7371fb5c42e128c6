#pragma once

#include "services/syncdb/local/inetwork.h"

#include <QHostAddress>

namespace LocalSync {

// The platform's network: Qt WebSockets, our MQTT client and the machine's network interfaces.
class SystemNetwork : public INetwork
{
public:
    // listenAddress: where servers listen; every IPv4 address of the machine unless told otherwise.
    explicit SystemNetwork(const QHostAddress &listenAddress = QHostAddress(QHostAddress::AnyIPv4));

    IWsServer *createServer(QObject *parent) override;
    IWsSocket *openSocket(const QString &host, quint16 port, QObject *parent) override;
    IMqttClient *createMqttClient(QObject *parent) override;
    QList<LanAddress> lanAddresses() const override;

private:
    QHostAddress m_listenAddress;
};

} // namespace LocalSync
