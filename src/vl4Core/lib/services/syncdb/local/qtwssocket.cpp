#include "services/syncdb/local/qtwssocket.h"

#include <QWebSocket>

namespace LocalSync {

QtWsSocket::QtWsSocket(QWebSocket *socket, QObject *parent)
    : IWsSocket(parent)
    , m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QWebSocket::connected, this, &IWsSocket::connected);
    connect(m_socket, &QWebSocket::disconnected, this, &IWsSocket::disconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &IWsSocket::textReceived);
    connect(m_socket, &QWebSocket::pong, this, [this] { emit pong(); });
    // Only a dial that never got through is a failure; errors of an open socket end in disconnected().
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            emit failed();
    });
}

bool QtWsSocket::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool QtWsSocket::sendText(const QString &message)
{
    const bool taken = m_socket->sendTextMessage(message) > 0;
    // Written out now rather than on the next turn of the event loop: a snapshot's parts go out one
    // after another while the event loop is busy handing over the next ones, and a change reaches its
    // peer without waiting for the loop.
    m_socket->flush();
    return taken;
}

void QtWsSocket::ping()
{
    m_socket->ping();
}

void QtWsSocket::close()
{
    m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void QtWsSocket::abort()
{
    m_socket->abort();
}

QString QtWsSocket::peerAddress() const
{
    return m_socket->peerAddress().toString();
}

void QtWsSocket::setMaxAllowedIncomingMessageSize(quint64 bytes)
{
    m_socket->setMaxAllowedIncomingMessageSize(bytes);
}

} // namespace LocalSync
