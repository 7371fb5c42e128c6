#include "services/syncdb/local/qtwsserver.h"

#include "services/syncdb/local/qtwssocket.h"

#include <QWebSocket>

namespace LocalSync {

QtWsServer::QtWsServer(QObject *parent, const QHostAddress &address)
    : IWsServer(parent)
    , m_server(QStringLiteral("PeerServer"), QWebSocketServer::NonSecureMode)
    , m_address(address)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, &QtWsServer::takePendingConnections);
}

bool QtWsServer::listen(quint16 port)
{
    return m_server.listen(m_address, port);
}

void QtWsServer::close()
{
    m_server.close();
}

void QtWsServer::takePendingConnections()
{
    while (m_server.hasPendingConnections()) {
        QWebSocket *socket = m_server.nextPendingConnection();
        if (socket)
            emit newConnection(new QtWsSocket(socket, this));
    }
}

} // namespace LocalSync
