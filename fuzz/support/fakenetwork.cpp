/*
 * Stands in for the network in memory: FakeNetwork hands out sockets, a server and a broker
 * client, and keeps pointers to them through which a target plays the other end. A socket or
 * client first has to be opened or accepted; until then sends are refused and deliveries are
 * dropped. Incoming data and state changes reach the program as signals, emitted at once except
 * for a socket's close() and a subscription's confirmation, which need the event loop to run.
 */
#include "fakenetwork.h"

#include <QMetaObject>

namespace Fuzz {

FakeWsSocket::FakeWsSocket(const QString &address, QObject *parent)
    : IWsSocket(parent)
    , m_address(address)
{
}

bool FakeWsSocket::sendText(const QString &message)
{
    if (!m_connected)
        return false;
    sent.append(message);
    return true;
}

// The closing handshake ends later, as the other end answers it.
void FakeWsSocket::close()
{
    if (!m_connected)
        return;
    // Until the queued call runs the socket still counts as connected, so texts can still be sent
    // and delivered. A second close() in that time queues another drop(), which finds the socket
    // closed and does nothing.
    QMetaObject::invokeMethod(this, [this] { drop(); }, Qt::QueuedConnection);
}

// An aborted connection reports its end at once, as Qt's socket does.
void FakeWsSocket::abort()
{
    drop();
}

void FakeWsSocket::drop()
{
    if (!m_connected)
        return;
    // The flag is cleared before the signal, so a slot that calls back into the socket finds it
    // closed and cannot cause a second disconnected().
    m_connected = false;
    emit disconnected();
}

void FakeWsSocket::open()
{
    if (m_connected)
        return;
    m_connected = true;
    emit connected();
}

void FakeWsSocket::fail()
{
    if (!m_connected)
        emit failed();
}

void FakeWsSocket::deliver(const QString &message)
{
    if (!m_connected)
        return;
    // The size is counted in UTF-8 bytes, not characters: with a limit of 5, three Cyrillic
    // letters make 6 bytes and end the connection. A message of exactly the limit passes, and a
    // limit of 0 means none.
    if (m_limit > 0 && quint64(message.toUtf8().size()) > m_limit) {
        drop();
        return;
    }
    emit textReceived(message);
}

bool FakeWsServer::listen(quint16)
{
    m_listening = true;
    return true;
}

FakeWsSocket *FakeWsServer::accept(const QString &address)
{
    if (!m_listening)
        return nullptr;
    auto *socket = new FakeWsSocket(address, this);
    // The socket opens before it is announced, so its connected() signal is over by the time
    // newConnection() hands it out.
    socket->open();
    emit newConnection(socket);
    return socket;
}

void FakeMqttClient::connectToHost(const Options &)
{
    if (m_state == Disconnected)
        setState(Connecting);
}

void FakeMqttClient::disconnectFromHost()
{
    if (m_state != Disconnected)
        setState(Disconnected);
}

void FakeMqttClient::abort()
{
    disconnectFromHost();
}

bool FakeMqttClient::publish(const QString &topic, const QByteArray &payload, quint8, bool)
{
    if (m_state != Connected)
        return false;
    published.append({topic, payload});
    return true;
}

void FakeMqttClient::subscribe(const QString &filter, quint8)
{
    if (m_state != Connected)
        return;
    subscriptions.append(filter);
    QMetaObject::invokeMethod(this, [this, filter] {
        // The connection may have ended since the request was queued, so the state is checked
        // again.
        if (m_state == Connected)
            emit subscribed(filter);
    }, Qt::QueuedConnection);
}

void FakeMqttClient::acceptConnection()
{
    if (m_state == Connecting)
        setState(Connected);
}

void FakeMqttClient::deliver(const QString &topic, const QByteArray &payload)
{
    // The topic is not matched against the subscriptions, so a message on any topic gets through.
    if (m_state == Connected)
        emit messageReceived(payload, topic);
}

void FakeMqttClient::setState(State state)
{
    m_state = state;
    emit stateChanged(state);
}

LocalSync::IWsServer *FakeNetwork::createServer(QObject *parent)
{
    auto *created = new FakeWsServer(parent);
    server = created;
    return created;
}

LocalSync::IWsSocket *FakeNetwork::openSocket(const QString &host, quint16 port, QObject *parent)
{
    auto *socket = new FakeWsSocket(QStringLiteral("%1:%2").arg(host).arg(port), parent);
    // The socket is recorded still unopened; the dial stays pending until open() or fail() is
    // called on it.
    dials.append(socket);
    return socket;
}

LocalSync::IMqttClient *FakeNetwork::createMqttClient(QObject *parent)
{
    auto *client = new FakeMqttClient(parent);
    broker = client;
    return client;
}

QList<LocalSync::LanAddress> FakeNetwork::lanAddresses() const
{
    return {LocalSync::LanAddress{QStringLiteral("127.0.0.1"), 8}};
}

} // namespace Fuzz
