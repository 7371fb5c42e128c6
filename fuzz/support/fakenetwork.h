#pragma once

#include "services/syncdb/local/imqttclient.h"
#include "services/syncdb/local/inetwork.h"
#include "services/syncdb/local/iwsserver.h"
#include "services/syncdb/local/iwssocket.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace Fuzz {

// A WebSocket connection whose other end is the fuzz input: it opens, delivers texts and closes at the
// target's word, and keeps what the program sent. Nothing leaves the process.
class FakeWsSocket : public LocalSync::IWsSocket
{
    Q_OBJECT
public:
    FakeWsSocket(const QString &address, QObject *parent);

    bool isConnected() const override { return m_connected; }
    bool sendText(const QString &message) override;
    void ping() override {}
    void close() override;
    void abort() override;
    QString peerAddress() const override { return m_address; }
    void setMaxAllowedIncomingMessageSize(quint64 bytes) override { m_limit = bytes; }

    // The other end accepted the dial.
    void open();
    // The dial could not get through.
    void fail();
    // One text message from the other end; a message over the size limit ends the connection, as a
    // real socket does.
    void deliver(const QString &message);

    QStringList sent;

private:
    void drop();

    QString m_address;
    quint64 m_limit = 0;
    bool m_connected = false;
};

class FakeWsServer : public LocalSync::IWsServer
{
    Q_OBJECT
public:
    using IWsServer::IWsServer;

    bool listen(quint16 port) override;
    void close() override { m_listening = false; }
    bool isListening() const { return m_listening; }
    // A peer connects; the socket is already open.
    FakeWsSocket *accept(const QString &address);

private:
    bool m_listening = false;
};

// A client of the point's broker whose broker is the fuzz input.
class FakeMqttClient : public LocalSync::IMqttClient
{
    Q_OBJECT
public:
    using IMqttClient::IMqttClient;

    void connectToHost(const Options &options) override;
    void disconnectFromHost() override;
    void abort() override;
    State state() const override { return m_state; }
    bool publish(const QString &topic, const QByteArray &payload, quint8 qos, bool retain) override;
    void subscribe(const QString &filter, quint8 qos) override;

    // The broker accepts the connection and grants every subscription asked for.
    void acceptConnection();
    // One message from the broker.
    void deliver(const QString &topic, const QByteArray &payload);

    QStringList subscriptions;
    QList<QPair<QString, QByteArray>> published;

private:
    void setState(State state);

    State m_state = Disconnected;
};

// The network of one run: sockets that open only at the target's word, one broker client, one
// loopback address.
class FakeNetwork : public LocalSync::INetwork
{
public:
    LocalSync::IWsServer *createServer(QObject *parent) override;
    LocalSync::IWsSocket *openSocket(const QString &host, quint16 port, QObject *parent) override;
    LocalSync::IMqttClient *createMqttClient(QObject *parent) override;
    QList<LocalSync::LanAddress> lanAddresses() const override;

    // The dials in order (those the program already closed are null).
    QList<QPointer<FakeWsSocket>> dials;
    QPointer<FakeWsServer> server;
    QPointer<FakeMqttClient> broker;
};

} // namespace Fuzz
