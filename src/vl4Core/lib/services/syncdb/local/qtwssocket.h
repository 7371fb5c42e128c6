#pragma once

#include "services/syncdb/local/iwssocket.h"

class QWebSocket;

namespace LocalSync {

// A LAN channel socket over QWebSocket; owns the socket it wraps.
class QtWsSocket : public IWsSocket
{
    Q_OBJECT
public:
    QtWsSocket(QWebSocket *socket, QObject *parent);

    bool isConnected() const override;
    bool sendText(const QString &message) override;
    void ping() override;
    void close() override;
    void abort() override;
    QString peerAddress() const override;
    void setMaxAllowedIncomingMessageSize(quint64 bytes) override;

private:
    QWebSocket *m_socket = nullptr;
};

} // namespace LocalSync
