#pragma once

#include "services/syncdb/local/iwsserver.h"

#include <QHostAddress>
#include <QWebSocketServer>

namespace LocalSync {

// The listening side of the LAN channel over QWebSocketServer (plain ws).
class QtWsServer : public IWsServer
{
    Q_OBJECT
public:
    // address: where to listen; every IPv4 address of the machine unless told otherwise.
    explicit QtWsServer(QObject *parent = nullptr, const QHostAddress &address = QHostAddress(QHostAddress::AnyIPv4));

    bool listen(quint16 port) override;
    void close() override;

private:
    void takePendingConnections();

    QWebSocketServer m_server;
    QHostAddress m_address;
};

} // namespace LocalSync
