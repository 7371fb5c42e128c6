#pragma once

#include "services/syncdb/local/lanaddress.h"

#include <QList>
#include <QString>

class QObject;

namespace LocalSync {

class IMqttClient;
class IWsServer;
class IWsSocket;

// The network as the LAN sync code reaches it: listening servers, outgoing WebSocket connections,
// broker clients and this terminal's own LAN addresses.
class INetwork
{
public:
    virtual ~INetwork() = default;

    // A new server owned by parent; nothing is bound until listen.
    virtual IWsServer *createServer(QObject *parent) = 0;
    // A new socket owned by parent whose connection to ws://host:port has already started.
    virtual IWsSocket *openSocket(const QString &host, quint16 port, QObject *parent) = 0;
    // A new broker client owned by parent.
    virtual IMqttClient *createMqttClient(QObject *parent) = 0;
    // This terminal's usable IPv4 addresses with their prefix lengths.
    virtual QList<LanAddress> lanAddresses() const = 0;
};

} // namespace LocalSync
