#pragma once

#include "services/syncdb/local/ilocalchannel.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/wsidentity.h"

#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace LocalSync {

class ChannelClock;
class ChannelTimer;
class INetwork;
class IWsServer;
class IWsSocket;

// The direct transport between the terminals of a point: the hub listens for WebSocket connections,
// terminals dial the peers they learn about, and a connection becomes a peer after a verified handshake.
// A connection may instead carry one pairing request, answered once and closed.
class WsChannel : public ILocalChannel
{
    Q_OBJECT
public:
    // Answers a pairing request: the pairing code as received and the address of the requesting host;
    // an empty object refuses the code.
    using PairingHandler = std::function<QJsonObject(const QString &code, const QString &source)>;

    static constexpr int PROTOCOL = 2;
    static constexpr int LISTEN_ATTEMPTS = 10;
    static constexpr int PENDING_INCOMING_LIMIT = 16;
    static constexpr int HANDSHAKE_TIMEOUT_MS = 5000;
    static constexpr quint64 PENDING_MESSAGE_LIMIT = 65536;
    static constexpr quint64 PEER_MESSAGE_LIMIT = 67108864;
    static constexpr int PING_INTERVAL_MS = 15000;
    static constexpr int RECHECK_DELAY_MS = 5000;
    static constexpr int MAX_DIAL_TARGETS = 4;
    static constexpr int MAX_MISSED_PONGS = 3;
    static constexpr int PROBE_MISSED_PONGS = 2;
    static constexpr int RETRY_BASE_MS = 5000;
    static constexpr int RETRY_CAP_MS = 60000;
    static constexpr int MAX_RETRY_ATTEMPTS = 6;

    // clock: the time source of every handshake, ping and redial delay; the wall clock when null.
    explicit WsChannel(INetwork *network, QObject *parent = nullptr, ChannelClock *clock = nullptr);
    ~WsChannel() override;

    bool hasPeer(const QString &peerUuid) const override;
    bool send(const QString &peerUuid, const QJsonObject &envelope) override;
    bool sendCompact(const QString &peerUuid, const QByteArray &envelope) override;
    void connectToPeer(const LocalSync::PeerPresence &presence) override;

    // Listens on the first free port of firstPort and the nine after it; the port, or 0 when none was free.
    quint16 listen(quint16 firstPort);
    quint16 listenPort() const { return m_listenPort; }
    int peerCount() const { return int(m_peers.size()); }
    void setPairingHandler(PairingHandler handler);
    // Sends a pairing code to a hub's address; resolves with the hub's pairing object or fails with
    // a TextException carrying the user's texts.
    QFuture<QJsonObject> requestPairing(const QString &host, quint16 port, const QString &code);

    void setIdentity(const LocalSync::WsIdentity &identity);
    void reconnectAll();
    void probePeers();
    void stop();

signals:
    void connectedChanged();

private slots:
    void onNewConnection(LocalSync::IWsSocket *socket);
    void onHandshakeReceived(const QString &message);
    void onOutgoingConnected();
    void onOutgoingHandshakeReceived(const QString &message);
    void onSocketDisconnected();
    void onPeerMessage(const QString &message);
    void pingAllPeers();
    void onRetryTimer();

private:
    struct Peer
    {
        IWsSocket *socket = nullptr;
        bool outgoing = false;
        int missedPongs = 0;
        QString dialId;
    };

    struct PendingSocket
    {
        QString peerUuid; // empty for an incoming socket
        QString address;
        QString dialId;
    };

    struct KnownPeer
    {
        PeerPresence presence;
        int attempts = 0;
        qint64 retryAtMs = 0;
    };

    void acceptPeerHandshake(IWsSocket *socket, const QJsonObject &handshake, bool outgoing);
    void answerPairing(IWsSocket *socket, const QJsonObject &request);
    bool shouldReplace(const Peer &peer, const QJsonObject &handshake, bool outgoing) const;
    void closeSocket(IWsSocket *socket);
    void dropPending(IWsSocket *socket);
    void attemptConnect(const QString &node);
    QJsonObject makeHandshake(const QString &token, const QString &dialId) const;
    void registerPeer(IWsSocket *socket, const QJsonObject &handshake, bool outgoing);
    static PeerPresence presenceFromHandshake(const QJsonObject &handshake);
    void dropPeer(const QString &node);
    void scheduleRetry(const QString &node);
    void armRetryTimer();
    QString peerIdOfSocket(const IWsSocket *socket) const;
    bool isDialing(const QString &node) const;

    INetwork *m_network = nullptr;
    ChannelClock *m_clock = nullptr;
    QString m_node;
    QString m_token;
    QString m_pointUuid;
    int m_terminalUserId = -1;
    bool m_isMaster = false;
    QString m_terminalName;
    QString m_longName;
    QString m_shortName;
    QString m_versionName;
    QString m_versionCode;
    quint16 m_listenPort = 0;
    IWsServer *m_server = nullptr;
    PairingHandler m_pairingHandler;
    QHash<QString, Peer> m_peers;
    QHash<IWsSocket *, PendingSocket> m_pending;
    QHash<QString, KnownPeer> m_known;
    ChannelTimer *m_pingTimer = nullptr;
    ChannelTimer *m_retryTimer = nullptr;
    ChannelTimer *m_recheckTimer = nullptr;
};

} // namespace LocalSync
