#pragma once

#include <QObject>
#include <QString>

namespace LocalSync {

// One WebSocket connection of the LAN channel, dialled or accepted.
class IWsSocket : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isConnected() const = 0;
    // True when the message was taken for sending.
    virtual bool sendText(const QString &message) = 0;
    // A ping with an empty payload; the answer arrives as pong().
    virtual void ping() = 0;
    // Normal closure (1000) with an empty reason.
    virtual void close() = 0;
    // Drops the connection at once.
    virtual void abort() = 0;
    virtual QString peerAddress() const = 0;
    // A larger incoming message is refused and ends the connection.
    virtual void setMaxAllowedIncomingMessageSize(quint64 bytes) = 0;

signals:
    void connected();
    void disconnected();
    // A dial that could not connect.
    void failed();
    void textReceived(const QString &message);
    void pong();
};

} // namespace LocalSync
