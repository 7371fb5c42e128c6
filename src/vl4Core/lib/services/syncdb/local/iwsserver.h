#pragma once

#include <QObject>

namespace LocalSync {

class IWsSocket;

// The listening side of the LAN WebSocket channel.
class IWsServer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts accepting on that port; false when the port cannot be bound.
    virtual bool listen(quint16 port) = 0;
    virtual void close() = 0;

signals:
    // Once for every accepted connection, already open.
    void newConnection(LocalSync::IWsSocket *socket);
};

} // namespace LocalSync
