/*
 * Keeps WebSocket links to other nodes and moves each socket through two tables: m_pending until
 * its handshake is settled, then m_peers once acceptPeerHandshake hands it to registerPeer.
 * Incoming sockets enter through onNewConnection, dialled ones through attemptConnect, which
 * ignores every node until setIdentity has set m_node. m_known holds the nodes worth dialling with
 * their back-off state, served by one shared retry timer. A lost link is noticed by a disconnect
 * or by missed pongs, and dropPeer then reports it and plans a redial for a known node.
 * requestPairing stands apart: its socket enters neither table and reports only through the
 * returned future.
 */
#include "services/syncdb/local/wschannel.h"

#include "services/logs/writelog.h"
#include "services/syncdb/local/channelclock.h"
#include "services/syncdb/local/channeltimer.h"
#include "services/syncdb/local/inetwork.h"
#include "services/syncdb/local/iwsserver.h"
#include "services/syncdb/local/iwssocket.h"
#include "services/syncdb/local/lanaddress.h"
#include "services/syncdb/local/syncmessages.h"
#include "shared/exceptions/textexception.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPromise>
#include <QUuid>

#include <memory>

namespace LocalSync {

namespace {

const QString LOG_FILE = QStringLiteral("vl4Core/lib/services/syncdb/local/wschannel");

// Joins the parts without spaces into one log line. QDebug puts QString parts in quotes, while
// plain literals such as "status=ok" stay bare.
template<typename... Parts>
void logWs(int level, const char *function, int line, const Parts &...parts)
{
    QString text;
    {
        // The inner block destroys the stream before text is read, so nothing is left in its
        // buffer.
        QDebug stream(&text);
        stream.nospace();
        (stream << ... << parts);
    }
    writeLog(text, LOG_FILE, QString::fromLatin1(function), line, level);
}

// Malformed JSON and JSON that is not an object both give an empty object, so callers read missing
// fields as empty strings or zero and need no separate error path.
QJsonObject parseObject(const QByteArray &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message);
    return document.isObject() ? document.object() : QJsonObject();
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Both values go into one arg() call, so a percent sign in the host is not expanded again:
// "fe80::1%2" with port 80 gives "fe80::1%2:80".
QString hostAndPort(const QString &host, quint16 port)
{
    return QStringLiteral("%1:%2").arg(host, QString::number(port));
}

} // namespace

// Creates and wires the three timers but starts none: registerPeer starts the pings, armRetryTimer
// the redials and probePeers the recheck.
WsChannel::WsChannel(INetwork *network, QObject *parent, ChannelClock *clock)
    : ILocalChannel(parent)
    , m_network(network)
    , m_clock(clock ? clock : ChannelClock::system())
{
    m_pingTimer = m_clock->createTimer(this);
    m_pingTimer->setSingleShot(false);
    m_pingTimer->setInterval(PING_INTERVAL_MS);
    connect(m_pingTimer, &ChannelTimer::timeout, this, &WsChannel::pingAllPeers);

    m_retryTimer = m_clock->createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &ChannelTimer::timeout, this, &WsChannel::onRetryTimer);

    // Shares its slot with the ping timer: it adds one early ping round after probePeers, which is
    // what closes the links that stayed silent.
    m_recheckTimer = m_clock->createTimer(this);
    m_recheckTimer->setSingleShot(true);
    m_recheckTimer->setInterval(RECHECK_DELAY_MS);
    connect(m_recheckTimer, &ChannelTimer::timeout, this, &WsChannel::pingAllPeers);
}

// Runs while the tables and timers still exist, and cuts the tracked sockets' signals to this
// object before its members go away.
WsChannel::~WsChannel()
{
    stop();
}

// ---- listening and admission ----

quint16 WsChannel::listen(quint16 firstPort)
{
    // A second call keeps the running server and returns its port, even when firstPort differs.
    if (m_server)
        return m_listenPort;
    m_server = m_network->createServer(this);
    // The sum is done in int so it cannot wrap around: from 65530 the loop tries the six ports up
    // to 65535 and stops.
    for (int attempt = 0; attempt < LISTEN_ATTEMPTS && int(firstPort) + attempt <= 65535; ++attempt) {
        const quint16 port = quint16(firstPort + attempt);
        if (m_server->listen(port)) {
            m_listenPort = port;
            break;
        }
        logWs(LogLevel::Debug, "LocalSync::WsChannel::listen", __LINE__, "[SYNC][WS] op=listen port=", port,
              " status=busy");
    }
    if (m_listenPort == 0) {
        logWs(LogLevel::Critical, "LocalSync::WsChannel::listen", __LINE__,
              "[SYNC][WS] op=listen status=error attempts=", LISTEN_ATTEMPTS);
        // Clearing m_server lets a later call try again instead of returning early with port 0.
        m_server->deleteLater();
        m_server = nullptr;
        return 0;
    }
    logWs(LogLevel::Debug, "LocalSync::WsChannel::listen", __LINE__, "[SYNC][WS] op=listen status=ok port=",
          m_listenPort);
    connect(m_server, &IWsServer::newConnection, this, &WsChannel::onNewConnection);
    return m_listenPort;
}

void WsChannel::setPairingHandler(PairingHandler handler)
{
    m_pairingHandler = std::move(handler);
}

void WsChannel::onNewConnection(IWsSocket *socket)
{
    // Only incoming sockets have an empty peerUuid, so this terminal's own dials do not use up the
    // places for incoming ones.
    qsizetype waiting = 0;
    for (const PendingSocket &entry : std::as_const(m_pending)) {
        if (entry.peerUuid.isEmpty())
            ++waiting;
    }
    if (waiting >= PENDING_INCOMING_LIMIT) {
        logWs(LogLevel::Warning, "LocalSync::WsChannel::onNewConnection", __LINE__,
              "[SYNC][WS] op=accept status=rejected reason=pending-limit");
        closeSocket(socket);
        return;
    }
    // A socket that has not passed the handshake may send only small messages; registerPeer raises
    // the limit.
    socket->setMaxAllowedIncomingMessageSize(PENDING_MESSAGE_LIMIT);
    m_pending.insert(socket, PendingSocket{QString(), socket->peerAddress(), QString()});
    connect(socket, &IWsSocket::textReceived, this, &WsChannel::onHandshakeReceived);
    connect(socket, &IWsSocket::disconnected, this, &WsChannel::onSocketDisconnected);
    // A socket that was registered or dropped in the meantime has left m_pending, so the time-out
    // then does nothing.
    m_clock->singleShot(HANDSHAKE_TIMEOUT_MS, socket, [this, socket] {
        if (m_pending.contains(socket))
            dropPending(socket);
    });
}

// The first message decides what the connection is for: pairing, a peer handshake that names its
// sender, or neither, which closes it. The socket comes from sender(), so this works only as a
// slot called by the socket's signal.
void WsChannel::onHandshakeReceived(const QString &message)
{
    auto *socket = qobject_cast<IWsSocket *>(sender());
    if (!socket || !m_pending.contains(socket))
        return;
    const QJsonObject object = parseObject(message.toUtf8());
    const QString type = object.value(QLatin1StringView("type")).toString();
    const QJsonValue from = object.value(QLatin1StringView("from"));
    if (type == QLatin1StringView("pair"))
        answerPairing(socket, object);
    else if (type == QLatin1StringView("handshake") && from.isString() && !from.toString().isEmpty())
        acceptPeerHandshake(socket, object, false);
    else
        dropPending(socket);
}

// Common gate for both directions. Each refusal ends in dropPending, which for a dialled node may
// also plan a redial. The caller must have checked that "from" is not empty.
void WsChannel::acceptPeerHandshake(IWsSocket *socket, const QJsonObject &handshake, bool outgoing)
{
    const QString from = handshake.value(QLatin1StringView("from")).toString();
    if (from == m_node) {
        dropPending(socket);
        return;
    }
    const int proto = handshake.value(QLatin1StringView("proto")).toInt(0);
    if (proto != PROTOCOL) {
        logWs(LogLevel::Warning, "LocalSync::WsChannel::acceptPeerHandshake", __LINE__,
              "[SYNC][WS] op=handshake status=rejected reason=proto id=", from, " proto=", proto);
        dropPending(socket);
        return;
    }
    // Only the accepting side checks the token, and with no token of its own it refuses every
    // incoming handshake. An answer to our dial carries none; onOutgoingHandshakeReceived has
    // already matched its sender to the dialled node.
    if (!outgoing
        && (m_token.isEmpty() || handshake.value(QLatin1StringView("token")).toString() != m_token)) {
        logWs(LogLevel::Warning, "LocalSync::WsChannel::acceptPeerHandshake", __LINE__,
              "[SYNC][WS] op=handshake status=rejected reason=token id=", from);
        dropPending(socket);
        return;
    }
    const QString pointUuid = handshake.value(QLatin1StringView("point_uuid")).toString();
    // The points are compared only when both sides know theirs, so a terminal without a point yet
    // can still connect.
    if (!m_pointUuid.isEmpty() && !pointUuid.isEmpty() && pointUuid != m_pointUuid) {
        logWs(LogLevel::Warning, "LocalSync::WsChannel::acceptPeerHandshake", __LINE__,
              "[SYNC][WS] op=handshake status=rejected reason=point id=", from);
        dropPending(socket);
        return;
    }
    const auto registered = m_peers.constFind(from);
    if (registered != m_peers.cend()) {
        if (!shouldReplace(*registered, handshake, outgoing)) {
            dropPending(socket);
            return;
        }
        logWs(LogLevel::Debug, "LocalSync::WsChannel::acceptPeerHandshake", __LINE__,
              "[SYNC][WS] op=replace_duplicate id=", from, " outgoing=", outgoing);
        // The socket is copied out first because remove() invalidates the iterator. The old link
        // skips dropPeer on purpose of continuity: no peerDown is emitted and no redial planned
        // while the new socket takes its place.
        IWsSocket *old = registered->socket;
        m_peers.remove(from);
        closeSocket(old);
    }
    // Must happen before registerPeer, which drops every socket still pending for the dialled node
    // and would otherwise close this one too.
    m_pending.remove(socket);
    if (!outgoing)
        socket->sendText(compact(makeHandshake(QString(), QString())));
    // Comes after the answer is sent: registerPeer emits peerUp, and an envelope sent from that
    // signal ahead of the handshake would make the dialling side drop the link.
    registerPeer(socket, handshake, outgoing);
}

// Tells a new dial from another address of the same dial. If a node reaches us over two addresses
// with one dial id, the first socket stays and the second is dropped; a later dial has a new id
// and replaces the old link. Our own dial never replaces a registered peer.
bool WsChannel::shouldReplace(const Peer &peer, const QJsonObject &handshake, bool outgoing) const
{
    const QString dialId = handshake.value(QLatin1StringView("dial_id")).toString();
    return !outgoing && !dialId.isEmpty() && dialId != peer.dialId;
}

// ---- pairing ----

void WsChannel::answerPairing(IWsSocket *socket, const QJsonObject &request)
{
    // Only one request is answered per connection, so later messages are no longer listened to.
    // The socket stays in m_pending, where its disconnect or the handshake time-out frees it.
    disconnect(socket, &IWsSocket::textReceived, this, &WsChannel::onHandshakeReceived);
    const QString source = m_pending.value(socket).address;

    // The answer starts as a refusal and only a non-empty pairing object turns it into a success.
    // An empty reason therefore means success below.
    QJsonObject answer{{QStringLiteral("type"), QStringLiteral("pair")}, {QStringLiteral("ok"), false}};
    QString reason;
    if (request.value(QLatin1StringView("proto")).toInt(0) != PROTOCOL) {
        reason = QStringLiteral("proto");
    } else if (m_pairingHandler) {
        const QJsonObject pairing = m_pairingHandler(request.value(QLatin1StringView("code")).toString(), source);
        if (pairing.isEmpty()) {
            reason = QStringLiteral("code");
        } else {
            answer.insert(QStringLiteral("ok"), true);
            answer.insert(QStringLiteral("pairing"), pairing);
        }
    } else {
        reason = QStringLiteral("unsupported");
    }
    if (!reason.isEmpty())
        answer.insert(QStringLiteral("reason"), reason);

    logWs(LogLevel::Debug, "LocalSync::WsChannel::answerPairing", __LINE__, "[SYNC][WS] op=pair-answer ok=",
          reason.isEmpty(), " reason=", reason, " from=", source);
    socket->sendText(compact(answer));
    // close() is used instead of closeSocket(), which would abort the connection right after the
    // answer was queued.
    socket->close();
}

QFuture<QJsonObject> WsChannel::requestPairing(const QString &host, quint16 port, const QString &code)
{
    // QPromise cannot be copied, but several callbacks need it, so they share one through a
    // pointer.
    auto promise = std::make_shared<QPromise<QJsonObject>>();
    promise->start();
    QFuture<QJsonObject> future = promise->future();

    IWsSocket *socket = m_network->openSocket(host, port, this);
    socket->setMaxAllowedIncomingMessageSize(PENDING_MESSAGE_LIMIT);
    const QString target = hostAndPort(host, port);
    const QString request = compact(QJsonObject{{QStringLiteral("type"), QStringLiteral("pair")},
                                                {QStringLiteral("proto"), PROTOCOL},
                                                {QStringLiteral("code"), code.trimmed()}});

    // Whatever comes first (the answer, a failure, the close or the time-out) decides, once.
    auto finished = std::make_shared<bool>(false);
    // The flag is set before anything else so that a signal raised during the outcome cannot run a
    // second one. The outcome stores its result or exception before finish(), after which the
    // promise accepts nothing more.
    auto finish = [promise, finished, socket](const std::function<void()> &outcome) {
        if (*finished)
            return;
        *finished = true;
        outcome();
        promise->finish();
        // Signals are cut before abort(), so closing the socket is not reported as another
        // failure. Deletion is deferred because this usually runs inside one of the socket's own
        // signals.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    };
    auto unreachable = [promise, target, finish] {
        finish([&] {
            logWs(LogLevel::Warning, "LocalSync::WsChannel::requestPairing", __LINE__,
                  "[SYNC][WS] op=pair status=error reason=unreachable target=", target);
            promise->setException(TextException(tr("Касса не отвечает"), tr("Проверьте адрес и порт: %1").arg(target)));
        });
    };

    connect(socket, &IWsSocket::connected, socket, [socket, request] { socket->sendText(request); });
    connect(socket, &IWsSocket::textReceived, socket, [promise, target, finish](const QString &message) {
        finish([&] {
            const PairingAnswer answer = readPairingAnswer(message.toUtf8());
            if (!answer.pairing.isEmpty()) {
                logWs(LogLevel::Debug, "LocalSync::WsChannel::requestPairing", __LINE__,
                      "[SYNC][WS] op=pair status=ok target=", target);
                promise->addResult(answer.pairing);
                return;
            }
            const QString &reason = answer.reason;
            logWs(LogLevel::Warning, "LocalSync::WsChannel::requestPairing", __LINE__,
                  "[SYNC][WS] op=pair status=rejected reason=", reason, " target=", target);
            // A reason counts only when the answer is marked as coming from a hub. "proto" and
            // "code" get their own texts; anything else, including the "unsupported" that
            // answerPairing sends without a handler, is shown as a wrong address.
            const bool isPairAnswer = answer.fromHub;
            if (isPairAnswer && reason == QLatin1StringView("proto"))
                promise->setException(TextException(tr("Версии кассы и официанта несовместимы"),
                                                    tr("Обновите приложения до одной версии")));
            else if (isPairAnswer && reason == QLatin1StringView("code"))
                promise->setException(TextException(tr("Неверный или устаревший код"),
                                                    tr("Откройте окно QR на кассе и введите код с экрана")));
            else
                promise->setException(TextException(tr("По этому адресу не главная касса"),
                                                    tr("Введите адрес и код из окна QR главной кассы")));
        });
    });
    connect(socket, &IWsSocket::failed, socket, unreachable);
    connect(socket, &IWsSocket::disconnected, socket, unreachable);
    m_clock->singleShot(HANDSHAKE_TIMEOUT_MS, socket, unreachable);
    return future;
}

// ---- sockets ----

void WsChannel::closeSocket(IWsSocket *socket)
{
    // Signals to this object are cut before abort(), so closing does not re-enter
    // onSocketDisconnected. Callers take the socket out of m_pending or m_peers first, otherwise a
    // table would keep a pointer to a deleted socket.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// Plans a redial only when the last address of a dial has failed and the node is not connected.
// With three addresses, the first two failures change nothing and the third counts as one attempt.
// Incoming sockets have no peerUuid and are just closed.
void WsChannel::dropPending(IWsSocket *socket)
{
    const PendingSocket entry = m_pending.take(socket);
    closeSocket(socket);
    if (!entry.peerUuid.isEmpty() && !m_peers.contains(entry.peerUuid) && !isDialing(entry.peerUuid))
        scheduleRetry(entry.peerUuid);
}

// m_peers is keyed by node, so this searches it by socket. An empty result means the socket is not
// registered, for example still pending.
QString WsChannel::peerIdOfSocket(const IWsSocket *socket) const
{
    for (auto it = m_peers.cbegin(); it != m_peers.cend(); ++it) {
        if (it->socket == socket)
            return it.key();
    }
    return {};
}

bool WsChannel::isDialing(const QString &node) const
{
    for (const PendingSocket &entry : m_pending) {
        if (entry.peerUuid == node)
            return true;
    }
    return false;
}

// ---- peers ----

bool WsChannel::hasPeer(const QString &peerUuid) const
{
    return m_peers.contains(peerUuid);
}

// False means the envelope was not sent; nothing is queued here for a later connection.
bool WsChannel::send(const QString &peerUuid, const QJsonObject &envelope)
{
    const auto it = m_peers.constFind(peerUuid);
    if (it == m_peers.cend() || !it->socket->isConnected())
        return false;
    return it->socket->sendText(compact(envelope));
}

// Takes an envelope that is already serialised UTF-8 JSON and sends it without parsing it again.
bool WsChannel::sendCompact(const QString &peerUuid, const QByteArray &envelope)
{
    const auto it = m_peers.constFind(peerUuid);
    if (it == m_peers.cend() || !it->socket->isConnected())
        return false;
    return it->socket->sendText(QString::fromUtf8(envelope));
}

void WsChannel::connectToPeer(const PeerPresence &presence)
{
    if (m_node.isEmpty() || presence.uuid.isEmpty() || presence.uuid == m_node)
        return;
    // Fresh presence replaces the stored addresses, port and token and restarts the back-off. If a
    // dial is already under way, attemptConnect leaves it alone and the new addresses serve the
    // next one.
    KnownPeer &known = m_known[presence.uuid];
    known.presence = presence;
    known.attempts = 0;
    known.retryAtMs = 0;
    // The node's planned redial was just cleared, so the shared timer has to be set again for
    // whichever other node is due next.
    armRetryTimer();
    attemptConnect(presence.uuid);
}

void WsChannel::attemptConnect(const QString &node)
{
    // Keeps a node to one link and one dial at a time, so callers may call this freely.
    if (m_node.isEmpty() || m_peers.contains(node) || isDialing(node))
        return;
    const auto known = m_known.constFind(node);
    if (known == m_known.cend())
        return;
    const PeerPresence presence = known->presence;
    // Without a port, token or address there is nothing to dial, and no retry is planned; the node
    // waits for a presence that has them.
    if (presence.ws_port == 0 || presence.ws_token.isEmpty() || presence.lan.isEmpty())
        return;

    // The addresses are ordered with the help of this machine's own ones, then up to
    // MAX_DIAL_TARGETS are dialled in parallel; the first to complete the handshake wins.
    const QStringList targets
        = orderPeerAddresses(presence.lan, m_network->lanAddresses()).mid(0, MAX_DIAL_TARGETS);
    if (targets.isEmpty())
        return;
    // One id for all sockets of this dial lets the other side recognise them as duplicates in
    // shouldReplace.
    const QString dialId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (const QString &host : targets) {
        IWsSocket *socket = m_network->openSocket(host, presence.ws_port, this);
        m_pending.insert(socket, PendingSocket{node, hostAndPort(host, presence.ws_port), dialId});
        connect(socket, &IWsSocket::connected, this, &WsChannel::onOutgoingConnected);
        connect(socket, &IWsSocket::disconnected, this, &WsChannel::onSocketDisconnected);
        connect(socket, &IWsSocket::failed, this, [this, socket] { dropPending(socket); });
        m_clock->singleShot(HANDSHAKE_TIMEOUT_MS, socket, [this, socket] {
            if (m_pending.contains(socket))
                dropPending(socket);
        });
        logWs(LogLevel::Debug, "LocalSync::WsChannel::attemptConnect", __LINE__, "[SYNC][WS] op=connect id=", node,
              " target=", host, ":", presence.ws_port);
    }
}

void WsChannel::onOutgoingConnected()
{
    auto *socket = qobject_cast<IWsSocket *>(sender());
    if (!socket || !m_pending.contains(socket))
        return;
    // A unique connection keeps a repeated connected signal from handling each answer twice.
    connect(socket, &IWsSocket::textReceived, this, &WsChannel::onOutgoingHandshakeReceived, Qt::UniqueConnection);
    const PendingSocket entry = m_pending.value(socket);
    // The token is read now, not when dialling began, so a presence that arrived in between
    // supplies the newer one.
    const QString token = m_known.value(entry.peerUuid).presence.ws_token;
    socket->sendText(compact(makeHandshake(token, entry.dialId)));
}

void WsChannel::onOutgoingHandshakeReceived(const QString &message)
{
    auto *socket = qobject_cast<IWsSocket *>(sender());
    if (!socket || !m_pending.contains(socket))
        return;
    // The answer must come from the node that was dialled. An address now used by another terminal
    // is dropped here, even if that terminal answers with a valid handshake.
    const QJsonObject answer = parseObject(message.toUtf8());
    if (answer.value(QLatin1StringView("type")).toString() == QLatin1StringView("handshake")
        && answer.value(QLatin1StringView("from")).toString() == m_pending.value(socket).peerUuid)
        acceptPeerHandshake(socket, answer, true);
    else
        dropPending(socket);
}

// Serves three uses: a dial carries a token and a dial id, while the answer to a dial and an
// identity update carry neither.
QJsonObject WsChannel::makeHandshake(const QString &token, const QString &dialId) const
{
    QJsonObject handshake{
        {QStringLiteral("type"), QStringLiteral("handshake")},
        {QStringLiteral("proto"), PROTOCOL},
        {QStringLiteral("from"), m_node},
        {QStringLiteral("terminal_user_id"), m_terminalUserId},
        {QStringLiteral("is_master"), m_isMaster},
        {QStringLiteral("ws_port"), int(m_listenPort)},
        {QStringLiteral("point_uuid"), m_pointUuid},
        {QStringLiteral("short_name"), m_shortName},
        {QStringLiteral("long_name"), m_longName},
        {QStringLiteral("terminal_name"), m_terminalName},
        {QStringLiteral("version_name"), m_versionName},
        {QStringLiteral("version_code"), m_versionCode},
    };
    if (!token.isEmpty())
        handshake.insert(QStringLiteral("token"), token);
    if (!dialId.isEmpty())
        handshake.insert(QStringLiteral("dial_id"), dialId);
    return handshake;
}

// Leaves the LAN addresses and the token unset, so the result describes a peer but is not enough
// to dial it. A terminal_user_id that is missing or not a whole number becomes -1.
PeerPresence WsChannel::presenceFromHandshake(const QJsonObject &handshake)
{
    PeerPresence presence;
    presence.uuid = handshake.value(QLatin1StringView("from")).toString();
    const QJsonValue userId = handshake.value(QLatin1StringView("terminal_user_id"));
    presence.terminal_user_id = userId.isDouble() ? userId.toInt(-1) : -1;
    presence.is_master = handshake.value(QLatin1StringView("is_master")).toBool(false);
    presence.name = handshake.value(QLatin1StringView("terminal_name")).toString();
    presence.type = handshake.value(QLatin1StringView("long_name")).toString();
    presence.point_uuid = handshake.value(QLatin1StringView("point_uuid")).toString();
    presence.version_code = handshake.value(QLatin1StringView("version_code")).toString();
    presence.ws_port = quint16(handshake.value(QLatin1StringView("ws_port")).toInt(0));
    return presence;
}

void WsChannel::registerPeer(IWsSocket *socket, const QJsonObject &handshake, bool outgoing)
{
    const QString node = handshake.value(QLatin1StringView("from")).toString();
    // Removes all handshake-stage connections to this object, including the lambda on failed,
    // before the peer-stage ones are made; otherwise messages would still reach the handshake
    // slots.
    socket->disconnect(this);
    socket->setMaxAllowedIncomingMessageSize(PEER_MESSAGE_LIMIT);
    connect(socket, &IWsSocket::textReceived, this, &WsChannel::onPeerMessage);
    connect(socket, &IWsSocket::disconnected, this, &WsChannel::onSocketDisconnected);
    connect(socket, &IWsSocket::pong, this, [this, socket] {
        const QString peer = peerIdOfSocket(socket);
        if (!peer.isEmpty())
            m_peers[peer].missedPongs = 0;
    });

    // Our own dials store no id, so a later incoming handshake with a dial id can replace such a
    // link.
    const QString dialId = outgoing ? QString() : handshake.value(QLatin1StringView("dial_id")).toString();
    // The peer is in the table before any signal is emitted, so a peerUp handler can already call
    // send().
    m_peers.insert(node, Peer{socket, outgoing, 0, dialId});
    const auto known = m_known.find(node);
    if (known != m_known.end()) {
        // Success ends the back-off series. The retry timer may still fire for the cleared entry,
        // but onRetryTimer then finds nothing due for it.
        known->attempts = 0;
        known->retryAtMs = 0;
    }
    // A running timer is left alone, since restarting it for each new peer would keep delaying the
    // pings of the others.
    if (!m_pingTimer->isActive())
        m_pingTimer->start();
    if (outgoing) {
        // The other addresses of the same dial are not needed any more.
        QList<IWsSocket *> others;
        // The sockets are collected first because dropPending changes m_pending. The node is
        // already in m_peers, so dropping them plans no redial.
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (it->peerUuid == node)
                others.append(it.key());
        }
        for (IWsSocket *other : std::as_const(others))
            dropPending(other);
    }
    logWs(LogLevel::Debug, "LocalSync::WsChannel::registerPeer", __LINE__, "[SYNC][WS] op=registered id=", node,
          " outgoing=", outgoing, " total=", m_peers.size());
    // peerInfo comes before peerUp, so listeners know who the peer is by the time it is reported
    // as up.
    emit peerInfo(presenceFromHandshake(handshake));
    emit peerUp(node);
    emit connectedChanged();
}

void WsChannel::onPeerMessage(const QString &message)
{
    const QByteArray text = message.toUtf8();
    // A snapshot's rows stay text until the journal writes them.
    const std::optional<SnapshotPart> snapshotPart = readSnapshotPart(text);
    const QJsonObject object = snapshotPart ? snapshotPart->envelope : parseObject(text);
    if (object.isEmpty())
        return;
    const QString from = object.value(QLatin1StringView("from")).toString();
    if (from == m_node)
        return;
    auto *socket = qobject_cast<IWsSocket *>(sender());
    const QString peer = socket ? peerIdOfSocket(socket) : QString();
    // On a registered link a handshake is an identity update, as sent by setIdentity. It only
    // refreshes the peer's details and does not register the link again.
    if (object.value(QLatin1StringView("type")).toString() == QLatin1StringView("handshake")) {
        if (!peer.isEmpty() && peer == from)
            emit peerInfo(presenceFromHandshake(object));
        return;
    }
    // A peer speaks only in its own name: the hub keys its peers by "from".
    if (peer.isEmpty() || peer != from) {
        logWs(LogLevel::Warning, "LocalSync::WsChannel::onPeerMessage", __LINE__,
              "[SYNC][WS] op=envelope status=rejected reason=from id=", peer, " from=", from);
        return;
    }
    if (snapshotPart)
        emit snapshotPartReceived(*snapshotPart);
    else
        emit envelopeReceived(object);
}

void WsChannel::onSocketDisconnected()
{
    auto *socket = qobject_cast<IWsSocket *>(sender());
    if (!socket)
        return;
    // A pending socket takes its own path: its node was never reported as up, so no peerDown may
    // follow.
    if (m_pending.contains(socket)) {
        dropPending(socket);
        return;
    }
    const QString node = peerIdOfSocket(socket);
    // A socket in neither table has no state left to undo and only needs deleting.
    if (node.isEmpty())
        socket->deleteLater();
    else
        dropPeer(node);
}

void WsChannel::dropPeer(const QString &node)
{
    const auto it = m_peers.find(node);
    if (it == m_peers.end())
        return;
    IWsSocket *socket = it->socket;
    // The entry goes before the signals, so hasPeer() is already false for peerDown handlers, and
    // before closeSocket deletes the socket.
    m_peers.erase(it);
    closeSocket(socket);
    if (m_peers.isEmpty()) {
        m_pingTimer->stop();
        m_recheckTimer->stop();
    }
    logWs(LogLevel::Debug, "LocalSync::WsChannel::dropPeer", __LINE__, "[SYNC][WS] op=disconnected id=", node);
    emit peerDown(node);
    emit connectedChanged();
    // Looked up only after the signals, because a handler may have changed m_known. A peer that
    // only dialled us has no entry and is left to reconnect by itself; a known one starts a new
    // series, first after 5 seconds.
    const auto known = m_known.find(node);
    if (known != m_known.end()) {
        known->attempts = 0;
        scheduleRetry(node);
    }
}

// Each round counts a miss before pinging, and a pong resets the count to zero. A silent peer is
// pinged at counts 1 and 2 and closed at 3, which is 30 seconds after the first unanswered ping at
// the regular interval.
void WsChannel::pingAllPeers()
{
    // Peers are closed after the loop, because dropPeer erases from m_peers and emits signals
    // whose handlers may change it too.
    QStringList closing;
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        ++it->missedPongs;
        if (it->missedPongs < MAX_MISSED_PONGS)
            it->socket->ping();
        else
            closing.append(it.key());
    }
    for (const QString &node : std::as_const(closing)) {
        logWs(LogLevel::Debug, "LocalSync::WsChannel::pingAllPeers", __LINE__, "[SYNC][WS] op=ping id=", node,
              " status=closing");
        dropPeer(node);
    }
}

// ---- redials ----

void WsChannel::scheduleRetry(const QString &node)
{
    const auto known = m_known.find(node);
    if (known == m_known.end())
        return;
    // A hub down for longer than the planned series (an update, a power cut) is still dialled, at the
    // series' last interval: without a broker nothing else would ever start a new series, and the
    // orders written meanwhile would stay on this terminal.
    const bool seriesOver = known->attempts > MAX_RETRY_ATTEMPTS;
    // The counter stops at MAX_RETRY_ATTEMPTS + 1, that is 7. Reaching 7 logs "give-up" once;
    // later redials go on without a log line here.
    if (!seriesOver)
        ++known->attempts;
    // Doubles from the base up to the cap: attempts 1 to 4 wait 5, 10, 20 and 40 seconds, and the
    // fifth would wait 80 but is held at 60. Limiting the shift keeps later attempts at 60 as
    // well.
    const qint64 delay = qMin(qint64(RETRY_BASE_MS) << (qMin(known->attempts, MAX_RETRY_ATTEMPTS) - 1),
                              qint64(RETRY_CAP_MS));
    if (known->attempts <= MAX_RETRY_ATTEMPTS)
        logWs(LogLevel::Debug, "LocalSync::WsChannel::scheduleRetry", __LINE__, "[SYNC][WS] op=reconnect id=", node,
              " attempt=", known->attempts, " delay-ms=", delay);
    else if (!seriesOver)
        logWs(LogLevel::Debug, "LocalSync::WsChannel::scheduleRetry", __LINE__, "[SYNC][WS] op=reconnect id=", node,
              " status=give-up");
    known->retryAtMs = m_clock->nowMs() + delay;
    armRetryTimer();
}

void WsChannel::armRetryTimer()
{
    // One timer serves all nodes and is set to the earliest planned redial. A retryAtMs of 0 means
    // none is planned, so this must run after every change to those times.
    qint64 earliest = 0;
    for (const KnownPeer &known : std::as_const(m_known)) {
        if (known.retryAtMs > 0 && (earliest == 0 || known.retryAtMs < earliest))
            earliest = known.retryAtMs;
    }
    if (earliest == 0) {
        m_retryTimer->stop();
        return;
    }
    // A time already past gives 0, so an overdue redial starts at once instead of passing a
    // negative interval.
    m_retryTimer->start(int(qMax<qint64>(0, earliest - m_clock->nowMs())));
}

void WsChannel::onRetryTimer()
{
    const qint64 now = m_clock->nowMs();
    QStringList due;
    for (auto it = m_known.begin(); it != m_known.end(); ++it) {
        if (it->retryAtMs > 0 && it->retryAtMs <= now) {
            // Cleared before dialling so the node is not due again at once; dropPending plans the
            // next time if this dial fails too.
            it->retryAtMs = 0;
            due.append(it.key());
        }
    }
    for (const QString &node : std::as_const(due))
        attemptConnect(node);
    // Nodes that were not due yet still need the single-shot timer.
    armRetryTimer();
}

void WsChannel::reconnectAll()
{
    // Works on a copy of the keys and looks each one up again, so the loop holds no iterator while
    // attemptConnect runs.
    const QStringList nodes = m_known.keys();
    for (const QString &node : nodes) {
        const auto known = m_known.find(node);
        if (known == m_known.end() || m_peers.contains(node))
            continue;
        // The waiting time is thrown away and the node is dialled now. If a dial is already under
        // way it continues, with its back-off reset.
        known->attempts = 0;
        known->retryAtMs = 0;
        attemptConnect(node);
    }
    armRetryTimer();
}

void WsChannel::probePeers()
{
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        // Leaves each peer one miss from closing. A pong resets it to 0 and the recheck merely
        // raises it to 1; without one the recheck reaches 3 and drops the link after 5 seconds.
        it->missedPongs = PROBE_MISSED_PONGS;
        it->socket->ping();
    }
    if (!m_peers.isEmpty()) {
        // Restarting the regular timer keeps a round that was nearly due from counting the third
        // miss before the peers had time to answer.
        m_pingTimer->start();
        m_recheckTimer->start(RECHECK_DELAY_MS);
    }
    reconnectAll();
}

void WsChannel::setIdentity(const WsIdentity &identity)
{
    // Applies to later handshakes and checks; existing links are neither closed nor checked again.
    m_node = identity.node;
    m_token = identity.token;
    m_pointUuid = identity.pointUuid;
    m_terminalUserId = identity.terminalUserId;
    m_isMaster = identity.isMaster;
    m_terminalName = identity.terminalName;
    m_longName = identity.longName;
    m_shortName = identity.shortName;
    m_versionName = identity.versionName;
    m_versionCode = identity.versionCode;

    if (m_peers.isEmpty())
        return;
    // Connected peers learn the new details from a repeated handshake, without token or dial id.
    // They take it only while "from" is still the id they registered for this link.
    const QString handshake = compact(makeHandshake(QString(), QString()));
    for (const Peer &peer : std::as_const(m_peers))
        peer.socket->sendText(handshake);
}

void WsChannel::stop()
{
    m_pingTimer->stop();
    m_retryTimer->stop();
    m_recheckTimer->stop();
    // Forgetting the known nodes prevents any redial; after a stop, each node needs connectToPeer
    // again.
    m_known.clear();

    QList<IWsSocket *> sockets;
    for (const Peer &peer : std::as_const(m_peers))
        sockets.append(peer.socket);
    // The tables are emptied before the sockets are closed. Neither peerDown nor connectedChanged
    // is emitted for these links.
    m_peers.clear();
    sockets += m_pending.keys();
    m_pending.clear();
    for (IWsSocket *socket : std::as_const(sockets))
        closeSocket(socket);

    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    // With the server and port reset, listen() can start afresh; the identity and the pairing
    // handler are kept.
    m_listenPort = 0;
}

} // namespace LocalSync
