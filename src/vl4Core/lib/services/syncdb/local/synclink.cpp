/*
 * Keeps this terminal in step with the elected hub, over LAN when that channel has the hub as a
 * peer and over MQTT otherwise. Each session starts with a numbered hello carrying the stored
 * journal position; the hub's welcome either resumes the feed from there or is followed by a
 * snapshot in parts, and then the link becomes live. While live, feed batches go to the journal in
 * sequence order, and own changes and requests go to the hub. Journal calls return later, so their
 * callbacks compare the captured hello number with m_helloSeq and drop what belongs to an earlier
 * session.
 */
#include "services/syncdb/local/synclink.h"

#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/channelclock.h"
#include "services/syncdb/local/ilocalchannel.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/synclog.h"
#include "services/syncdb/local/syncmessages.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace LocalSync {

namespace {

// Environment key under which the elected hub's presence is kept as JSON, so that the next start
// can try its LAN endpoint before any presence has arrived.
const QString kHubKey = QStringLiteral("local-sync-hub");
const QString kSource = QStringLiteral("services/syncdb/local/synclink");
// The ordinary pause before a new hello after a failed or stale apply, and the value the growing
// delay returns to once a snapshot applies without a failing change.
constexpr int kResyncDelayMs = 1000;
// While a change of the hub's keeps failing here, every snapshot fails again on it: the next one is
// asked after a pause that doubles each time, up to this.
constexpr int kResyncMaxDelayMs = 5 * 60 * 1000;

// Changes of these tables are exempt from the hold in isHeld().
bool isTaskTable(const QString &table)
{
    return table == QLatin1String("kkt_task") || table == QLatin1String("printer_task");
}

// An endpoint counts only when port, token and LAN address are all present; setHub() neither
// stores nor dials a hub that lacks one of them.
bool hasWsEndpoint(const PeerPresence &presence)
{
    return presence.ws_port != 0 && !presence.ws_token.isEmpty() && !presence.lan.isEmpty();
}

void log(int level, const char *function, const QString &text)
{
    writeSyncLog(kSource, level, function, text);
}

// A value that is not an array gives an empty list, and an element that is not an integer becomes
// 0.
QList<qint64> readParked(const QJsonValue &value)
{
    QList<qint64> parked;
    for (const QJsonValue &id : value.toArray())
        parked.append(id.toInteger(0));
    return parked;
}

} // namespace

SyncLink::SyncLink(AppEnv *env, SyncJournal *journal, QObject *parent)
    : QObject(parent)
    , m_env(env)
    , m_journal(journal)
    , m_clock(ChannelClock::system())
{
}

SyncLink::~SyncLink() = default;

// Null brings the system clock back, so m_clock can be used without a check.
void SyncLink::setClock(ChannelClock *clock)
{
    m_clock = clock ? clock : ChannelClock::system();
}

void SyncLink::start(const QString &node, const QList<QString> &subscribe, ILocalChannel *lanChannel,
                     ILocalChannel *mqttChannel)
{
    // Starting again begins from a clean state; without this the channels' signals would be
    // connected a second time and each envelope handled twice.
    stop();
    m_node = node;
    // A new value for each start, sent in every hello, lets the receiver tell a restarted link
    // from a repeated hello.
    m_instance = newUuid();
    m_subscribe = subscribe;
    m_lanChannel = lanChannel;
    m_mqttChannel = mqttChannel;
    for (ILocalChannel *channel : {lanChannel, mqttChannel}) {
        if (!channel)
            continue;
        connect(channel, &ILocalChannel::envelopeReceived, this,
                [this, channel](const QJsonObject &envelope) { onEnvelope(envelope, channel); });
        connect(channel, &ILocalChannel::snapshotPartReceived, this,
                [this, channel](const SnapshotPart &part) { onSnapshotPart(part, channel); });
        connect(channel, &ILocalChannel::peerInfo, this, &SyncLink::onPeerInfo);
        connect(channel, &ILocalChannel::peerUp, this, &SyncLink::reevaluate);
        connect(channel, &ILocalChannel::peerDown, this, &SyncLink::reevaluate);
    }
    PeerPresence stored;
    // A hub that cannot be read from the environment is only logged: the link then waits for a
    // presence from one of the channels.
    try {
        stored = PeerPresence::fromJson(QJsonDocument::fromJson(ENVRepo::selectENV(kHubKey).toUtf8()).object());
    } catch (const AppException &failure) {
        log(LogLevel::Warning, "LocalSync::SyncLink::start",
            logText("[SYNC][LINK] op=hub status=error msg=", failure.message()));
    }
    if (!stored.uuid.isEmpty())
        setHub(stored);
    // A channel may already have the hub as a peer, in which case no peerUp would follow to
    // trigger the choice.
    reevaluate();
}

// Ends the session and forgets the hubs, but leaves m_hold and m_pushLimit as they are, so a hold
// outlives a restart of the link. With m_node empty isFromHub() refuses every envelope, and with
// m_live false the outcomes of journal reads still under way send nothing.
void SyncLink::stop()
{
    for (ILocalChannel *channel : {m_lanChannel, m_mqttChannel}) {
        if (channel)
            disconnect(channel, nullptr, this, nullptr);
    }
    m_lanChannel = nullptr;
    m_mqttChannel = nullptr;
    m_node.clear();
    m_hubUuid.clear();
    m_hubs.clear();
    m_live = false;
    m_inFlight.clear();
    m_devices.clear();
    failPending(tr("Синхронизация остановлена"));
    if (m_channelKind != 0) {
        m_channelKind = 0;
        emit channelChanged();
    }
}

// Records a hub and elects one among all those known, the lowest terminal_user_id winning: with
// hubs of users 7 and 3, the hub of user 3 is chosen whichever was heard first. A presence without
// a uuid is ignored.
void SyncLink::setHub(const PeerPresence &presence)
{
    if (presence.uuid.isEmpty())
        return;
    PeerPresence copy = presence;
    const auto known = m_hubs.constFind(copy.uuid);
    // A presence without a full endpoint must not erase one learned earlier, or the LAN channel
    // could no longer be pointed at this hub. Instance and connection are filled in only where the
    // new presence leaves them empty.
    if (known != m_hubs.constEnd() && !hasWsEndpoint(copy)) {
        copy.lan = known->lan;
        copy.ws_port = known->ws_port;
        copy.ws_token = known->ws_token;
        if (copy.instance.isEmpty())
            copy.instance = known->instance;
        if (copy.connection.isEmpty())
            copy.connection = known->connection;
    }
    m_hubs.insert(copy.uuid, copy);

    QString elected;
    int electedUserId = 0;
    for (auto it = m_hubs.constBegin(); it != m_hubs.constEnd(); ++it) {
        if (elected.isEmpty() || it->terminal_user_id < electedUserId) {
            elected = it.key();
            electedUserId = it->terminal_user_id;
        }
    }
    if (m_hubs.size() > 1) {
        log(LogLevel::Warning, "LocalSync::SyncLink::setHub",
            logText("[SYNC][LINK] op=hub status=conflict hubs=", QList<QString>(m_hubs.keys()), " chosen=", elected));
    }
    // Runs after the merge above, so a presence that came without an endpoint still dials the
    // known one. A failed write is logged and does not prevent the connection.
    if (elected == copy.uuid && hasWsEndpoint(copy)) {
        try {
            ENVRepo::insertENV(kHubKey, QString::fromUtf8(QJsonDocument(copy.toJson()).toJson(QJsonDocument::Compact)));
        } catch (const AppException &failure) {
            log(LogLevel::Warning, "LocalSync::SyncLink::setHub",
                logText("[SYNC][LINK] op=hub status=error msg=", failure.message()));
        }
        if (m_lanChannel)
            m_lanChannel->connectToPeer(copy);
    }
    if (m_hubUuid != elected) {
        m_hubUuid = elected;
        reevaluate();
    }
}

// Switching the hold either way goes through release(), so changes already in the journal when the
// newest own id is read still go out; after that, a hold keeps back newer ones other than tasks.
void SyncLink::setHold(bool hold)
{
    m_hold = hold;
    release();
}

// A presence without is_master withdraws that peer as a hub; if it was the chosen one, another is
// elected from those left.
void SyncLink::onPeerInfo(const PeerPresence &presence)
{
    if (presence.is_master) {
        const bool chosen = !presence.uuid.isEmpty() && presence.uuid == m_hubUuid;
        // Compared before setHub() with the values taken at the last hello. A new instance means
        // the hub's process started anew and lost this session, on either channel; a new
        // connection value counts over MQTT (kind 2) only.
        const bool restarted =
            chosen
            && ((!presence.instance.isEmpty() && presence.instance != m_hubInstance && m_channelKind != 0)
                || (m_channelKind == 2 && !presence.connection.isEmpty() && presence.connection != m_hubConnection));
        setHub(presence);
        if (restarted)
            sendHello();
        return;
    }
    if (!m_hubs.remove(presence.uuid) || presence.uuid != m_hubUuid)
        return;
    m_hubUuid.clear();
    // Any remaining entry will do as the argument, since setHub() repeats the election over the
    // whole map.
    if (!m_hubs.isEmpty())
        setHub(m_hubs.constBegin().value());
    reevaluate();
}

// Picks the channel to the elected hub: 1 is LAN, 2 is MQTT, 0 is none, LAN winning when both
// reach it. An unchanged kind ends here, so peerUp and peerDown of other peers cost nothing; a
// change between LAN and MQTT needs a new hello, as the session does not carry over.
void SyncLink::reevaluate()
{
    quint8 kind = 0;
    if (!m_hubUuid.isEmpty()) {
        if (m_lanChannel && m_lanChannel->hasPeer(m_hubUuid))
            kind = 1;
        else if (m_mqttChannel && m_mqttChannel->hasPeer(m_hubUuid))
            kind = 2;
    }
    if (kind == m_channelKind)
        return;
    log(LogLevel::Debug, "LocalSync::SyncLink::reevaluate",
        logText("[SYNC][LINK] op=channel from=", int(m_channelKind), " to=", int(kind), " hub=", m_hubUuid));
    m_channelKind = kind;
    m_live = false;
    if (kind != 0) {
        sendHello();
    } else {
        // Without a channel nobody can answer, so waiting callers get an error now instead of
        // hanging until the hub returns.
        failPending(tr("Нет связи с главной кассой"));
        if (!m_devices.isEmpty()) {
            m_devices.clear();
            emit devicesChanged();
        }
    }
    emit channelChanged();
}

// Opens a new session. Until the matching welcome arrives the link is not live, so feed batches
// and pushes wait.
void SyncLink::sendHello()
{
    JournalPosition position;
    try {
        position = m_journal->position();
    } catch (const AppException &) {
        // An unreadable position does not stop the handshake; the hello goes out with a default
        // one.
        position = JournalPosition();
    }
    m_live = false;
    // Parts and in-flight marks belong to the session that ended. Clearing the marks lets
    // pushOutbox() send again whatever the hub has not confirmed, including pushes lost with the
    // old channel.
    m_pendingSnapshot = PendingSnapshot();
    m_inFlight.clear();
    const PeerPresence hub = m_hubs.value(m_hubUuid);
    m_hubInstance = hub.instance;
    m_hubConnection = hub.connection;

    const TermianlConfig terminal = m_env->terminalConfig.get();
    QJsonObject hello = makeEnvelope(MessageType::Hello, m_node, m_hubUuid);
    hello.insert(QStringLiteral("instance"), m_instance);
    // The welcome has to echo this number, and callbacks capture it to recognise their session.
    hello.insert(QStringLiteral("hello_seq"), ++m_helloSeq);
    hello.insert(QStringLiteral("epoch"), position.epoch);
    hello.insert(QStringLiteral("last_seq"), qMax<qint64>(0, position.seq));
    hello.insert(QStringLiteral("subscribe"), QJsonArray::fromStringList(m_subscribe));
    hello.insert(QStringLiteral("app"), m_env->shortAppName.get());
    hello.insert(QStringLiteral("long_name"), m_env->longAppName.get());
    hello.insert(QStringLiteral("name"), terminal.name);
    hello.insert(QStringLiteral("terminal_user_id"), terminal.user_id);
    send(hello);
}

void SyncLink::onWelcome(const QJsonObject &message)
{
    // A late answer to an earlier hello describes a position that no longer holds.
    if (message.value(QStringLiteral("hello_seq")).toInt(0) != m_helloSeq)
        return;
    JournalPosition position;
    try {
        position = m_journal->position();
    } catch (const AppException &) {
        position = JournalPosition();
    }
    m_epoch = message.value(QStringLiteral("epoch")).toString();
    // Confirmations count only within the epoch they were given in. The reset is queued before the
    // outbox read below, and the journal runs its work in submission order, so that read already
    // sees the reopened changes. An empty stored epoch means there is nothing to compare with.
    if (m_epoch != position.epoch && !position.epoch.isEmpty())
        m_journal->resetConfirmations();
    readUploaded(message.value(QStringLiteral("uploaded")).toObject());
    // In any other mode the link stays not live and takeSnapshotPart() completes the start. The
    // epoch and upload report read above are already in place for it.
    if (message.value(QStringLiteral("mode")).toString() != QLatin1String("feed"))
        return;
    // With a stored position of 41 the next feed sequence expected is 42; a negative position
    // counts as 0, giving 1.
    m_expectedSeq = qMax<qint64>(0, position.seq) + 1;
    m_live = true;
    emit synced();
    applyUploaded();
    pushOutbox();
    resendRequests();
}

// Accepts an envelope only from the elected hub, addressed to this node, in this protocol version
// and over the channel in use. Late messages from the channel left behind would otherwise mix into
// the new session.
bool SyncLink::isFromHub(const QJsonObject &envelope, ILocalChannel *channel) const
{
    return envelope.value(QStringLiteral("v")).toInt(0) == ProtocolVersion && !m_node.isEmpty()
           && envelope.value(QStringLiteral("to")).toString() == m_node
           && envelope.value(QStringLiteral("from")).toString() == m_hubUuid && channel != nullptr
           && channel == currentChannel();
}

void SyncLink::onEnvelope(const QJsonObject &envelope, ILocalChannel *channel)
{
    if (!isFromHub(envelope, channel))
        return;
    const QString type = envelope.value(QStringLiteral("type")).toString();
    if (type == MessageType::Welcome)
        onWelcome(envelope);
    else if (type == MessageType::Snapshot)
        onSnapshot(envelope);
    else if (type == MessageType::Feed)
        onFeed(envelope);
    else if (type == MessageType::Uploaded)
        onUploaded(envelope);
    else if (type == MessageType::PushResult)
        onPushResult(envelope);
    else if (type == MessageType::Response)
        onResponse(envelope);
    else if (type == MessageType::Roster)
        onRoster(envelope);
}

ILocalChannel *SyncLink::currentChannel() const
{
    switch (m_channelKind) {
    case 1:
        return m_lanChannel;
    case 2:
        return m_mqttChannel;
    default:
        return nullptr;
    }
}

bool SyncLink::send(const QJsonObject &envelope)
{
    ILocalChannel *channel = currentChannel();
    return channel && channel->send(m_hubUuid, envelope);
}

// Requests, roster and upload progress

QFuture<QJsonObject> SyncLink::request(const QString &cmd, const QJsonObject &args)
{
    auto promise = std::make_shared<QPromise<QJsonObject>>();
    promise->start();
    QFuture<QJsonObject> future = promise->future();
    if (m_channelKind == 0) {
        promise->setException(TextException(tr("Нет связи с главной кассой"), QString()));
        promise->finish();
        return future;
    }
    // The id stays the same when the request is sent again, so an answer to either sending finds
    // it.
    const QString requestId = newUuid();
    // When the journal cannot tell "after", the promise is let go unfinished: the caller sees
    // a cancelled future.
    thenWhileAlive(m_journal->lastUnconfirmed(afterLimit()), this, [this, promise, requestId, cmd, args](const QString &after) {
        // The channel may have gone while the journal was being read; failPending() has already
        // run then and would miss an entry added now.
        if (m_channelKind == 0) {
            promise->setException(TextException(tr("Нет связи с главной кассой"), QString()));
            promise->finish();
            return;
        }
        m_pendingRequests.insert(requestId, PendingRequest{cmd, args, after, promise});
        sendRequest(requestId);
    });
    return future;
}

// Does nothing while the link is not live: the request stays in the map and resendRequests() sends
// it once the session is ready.
void SyncLink::sendRequest(const QString &requestId)
{
    const auto entry = m_pendingRequests.constFind(requestId);
    if (entry == m_pendingRequests.constEnd() || !m_live)
        return;
    QJsonObject message = makeEnvelope(MessageType::Request, m_node, m_hubUuid);
    message.insert(QStringLiteral("request_id"), requestId);
    message.insert(QStringLiteral("cmd"), entry->cmd);
    message.insert(QStringLiteral("args"), entry->args);
    message.insert(QStringLiteral("after"), entry->after);
    send(message);
}

// Called when a session becomes live. It also repeats requests sent earlier but still unanswered,
// with "after" read anew because the outbox may have changed since.
void SyncLink::resendRequests()
{
    if (m_pendingRequests.isEmpty())
        return;
    const int hello = m_helloSeq;
    thenWhileAlive(m_journal->lastUnconfirmed(afterLimit()), this, [this, hello](const QString &after) {
        if (hello != m_helloSeq || !m_live)
            return;
        const QList<QString> ids = m_pendingRequests.keys();
        for (const QString &id : ids) {
            m_pendingRequests[id].after = after;
            sendRequest(id);
        }
    });
}

void SyncLink::failPending(const QString &message)
{
    // The member is emptied first, so a caller that reacts to its failure cannot alter the map
    // being walked.
    const QHash<QString, PendingRequest> pending = std::exchange(m_pendingRequests, {});
    for (const PendingRequest &entry : pending) {
        if (entry.promise->future().isFinished())
            continue;
        entry.promise->setException(TextException(message, QString()));
        entry.promise->finish();
    }
}

// Under a hold, a request must not name a held change as its "after", because that change is not
// being pushed; -1 means no limit.
qint64 SyncLink::afterLimit() const
{
    return m_hold ? m_pushLimit : -1;
}

void SyncLink::onResponse(const QJsonObject &message)
{
    // A second answer to a repeated request finds no entry and is dropped.
    const auto entry = m_pendingRequests.find(message.value(QStringLiteral("request_id")).toString());
    if (entry == m_pendingRequests.end())
        return;
    const std::shared_ptr<QPromise<QJsonObject>> promise = entry->promise;
    m_pendingRequests.erase(entry);
    if (promise->future().isCanceled() || promise->future().isFinished())
        return;
    promise->addResult(message);
    promise->finish();
}

// Replaces the whole device list. Heartbeats are stamped with this terminal's clock in seconds,
// and a missing real_terminal_user_id falls back to terminal_user_id, itself -1 when absent.
void SyncLink::onRoster(const QJsonObject &message)
{
    m_devices.clear();
    const qint64 now = m_clock->nowMs() / 1000;
    for (const QJsonValue &value : message.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject object = value.toObject();
        LocalDevice device;
        device.name = object.value(QStringLiteral("name")).toString();
        device.uuid = object.value(QStringLiteral("uuid")).toString();
        device.type = object.value(QStringLiteral("type")).toString();
        device.terminalUserId = object.value(QStringLiteral("terminal_user_id")).toInt(-1);
        device.realTerminalUserId = object.value(QStringLiteral("real_terminal_user_id")).toInt(device.terminalUserId);
        device.lastHeartbeat = now;
        device.isMaster = object.value(QStringLiteral("is_master")).toBool(false);
        device.online = true;
        m_devices.append(device);
    }
    emit devicesChanged();
}

void SyncLink::onUploaded(const QJsonObject &message)
{
    // Sequence numbers of another epoch would settle the wrong changes.
    if (message.value(QStringLiteral("epoch")).toString() != m_epoch)
        return;
    readUploaded(message.value(QStringLiteral("uploaded")).toObject());
    applyUploaded();
}

// The report is kept in members because it is applied again whenever further own changes become
// confirmed.
void SyncLink::readUploaded(const QJsonObject &uploaded)
{
    m_upToSeq = uploaded.value(QStringLiteral("up_to_seq")).toInteger(0);
    m_parked = readParked(uploaded.value(QStringLiteral("parked")));
}

void SyncLink::applyUploaded()
{
    thenWhileAlive(m_journal->markUploaded(m_upToSeq, m_parked), this, [this] { emit uploadedChanged(); });
}

// Snapshot and feed

void SyncLink::onSnapshot(const QJsonObject &message)
{
    takeSnapshotPart(SnapshotPart::fromObjects(message, message.value(QStringLiteral("tables")).toObject()));
}

void SyncLink::onSnapshotPart(const SnapshotPart &part, ILocalChannel *channel)
{
    if (isFromHub(part.envelope, channel)
        && part.envelope.value(QStringLiteral("type")).toString() == MessageType::Snapshot)
        takeSnapshotPart(part);
}

// Collects parts until the number announced in "total" is there, then applies them as one
// snapshot. Parts are refused while the link is live or when their epoch is not the one from the
// welcome.
void SyncLink::takeSnapshotPart(const SnapshotPart &part)
{
    const QJsonObject &message = part.envelope;
    if (m_live || message.value(QStringLiteral("epoch")).toString() != m_epoch)
        return;
    const QString snapshotId = message.value(QStringLiteral("snapshot_id")).toString();
    // A part of another snapshot discards what was collected, since parts of two snapshots
    // describe different moments.
    if (snapshotId != m_pendingSnapshot.id) {
        m_pendingSnapshot = PendingSnapshot();
        m_pendingSnapshot.id = snapshotId;
        m_pendingSnapshot.seq = message.value(QStringLiteral("seq")).toInteger(0);
        m_pendingSnapshot.total = message.value(QStringLiteral("total")).toInt(0);
    }
    // Keyed by part number, so a repeated part does not count twice: with a total of 3, parts 0, 1
    // and 1 still leave one to wait for.
    m_pendingSnapshot.parts.insert(message.value(QStringLiteral("part")).toInt(0), part);
    if (m_pendingSnapshot.parts.size() < m_pendingSnapshot.total)
        return;

    const QList<SnapshotPart> parts = m_pendingSnapshot.parts.values();
    qsizetype rows = 0;
    for (const SnapshotPart &received : parts)
        rows += received.rowCount();
    const qint64 seq = m_pendingSnapshot.seq;
    m_pendingSnapshot = PendingSnapshot();
    // The link goes live before the journal has applied the rows. A feed batch arriving meanwhile
    // is queued behind the snapshot on the journal's single thread; after a snapshot at seq 500
    // the feed is expected from 501.
    m_expectedSeq = seq + 1;
    m_live = true;
    log(LogLevel::Debug, "LocalSync::SyncLink::onSnapshot",
        logText("[SYNC][LINK] op=snapshot epoch=", m_epoch, " seq=", seq, " rows=", rows));

    const int hello = m_helloSeq;
    onFailedWhileAlive(thenWhileAlive(m_journal->applySnapshot(parts, JournalPosition{m_epoch, seq}), this,
              [this](const ApplyResult &result) {
                  m_changeFailing = result.changeFailed;
                  if (!result.changeFailed)
                      m_resyncDelayMs = kResyncDelayMs;
                  emit synced();
              }), this, [this, hello](const AppException &failure) {
            log(LogLevel::Warning, "LocalSync::SyncLink::onSnapshot",
                logText("[SYNC][LINK] op=snapshot status=error msg=", failure.message(),
                        " desc=", failure.description()));
            resync(hello);
        });
    applyUploaded();
    pushOutbox();
    resendRequests();
}

void SyncLink::onFeed(const QJsonObject &message)
{
    if (!m_live || message.value(QStringLiteral("epoch")).toString() != m_epoch)
        return;
    const qint64 fromSeq = message.value(QStringLiteral("from_seq")).toInteger(0);
    const qint64 toSeq = message.value(QStringLiteral("to_seq")).toInteger(0);
    // Something between was missed, and a new hello lets the hub decide how to fill it. Example:
    // 11 is expected and a batch starts at 13.
    if (fromSeq > m_expectedSeq) {
        log(LogLevel::Warning, "LocalSync::SyncLink::onFeed",
            logText("[SYNC][LINK] op=feed status=gap expected=", m_expectedSeq, " from=", fromSeq));
        sendHello();
        return;
    }
    if (toSeq < m_expectedSeq)
        return;
    QList<Change> changes;
    for (const QJsonValue &entry : message.value(QStringLiteral("entries")).toArray()) {
        const Change change = Change::fromJson(entry.toObject());
        // A batch may overlap what was already taken: with 11 expected, a batch of 9 to 14 keeps
        // 11 to 14, continues after 10 and moves the expectation to 15.
        if (change.seq >= m_expectedSeq)
            changes.append(change);
    }
    const qint64 after = m_expectedSeq - 1;
    // Moved on before the apply finishes, so the next batch can be queued right behind. If this
    // one fails or comes back stale, resync() starts over from the stored position.
    m_expectedSeq = toSeq + 1;
    const int hello = m_helloSeq;
    onFailedWhileAlive(thenWhileAlive(m_journal->apply(changes, Source::HubFeed, JournalPosition{m_epoch, toSeq}, after), this,
              [this, hello, after](const ApplyResult &result) {
                  if (result.stale) {
                      log(LogLevel::Warning, "LocalSync::SyncLink::onFeed",
                          logText("[SYNC][LINK] op=feed status=gap after=", after));
                      resync(hello);
                      return;
                  }
                  if (result.changeFailed)
                      m_changeFailing = true;
                  // An own change is confirmed by coming back in the feed, which frees its mark
                  // and makes room for the next outbox rows.
                  for (const QString &uuid : result.confirmed)
                      m_inFlight.remove(uuid);
                  // Only a change confirmed now can be settled by the upload report already applied.
                  if (!result.confirmed.isEmpty())
                      applyUploaded();
                  pushOutbox();
              }), this, [this, hello](const AppException &failure) {
            log(LogLevel::Warning, "LocalSync::SyncLink::onFeed",
                logText("[SYNC][LINK] op=feed status=error msg=", failure.message(), " desc=", failure.description()));
            resync(hello);
        });
}

// Several batches of one session can fail in a row; the first call clears m_live, so the rest
// return here and one hello is scheduled.
void SyncLink::resync(int hello)
{
    if (hello != m_helloSeq || !m_live)
        return;
    m_live = false;
    int delay = kResyncDelayMs;
    if (m_changeFailing) {
        delay = m_resyncDelayMs;
        // Starting from 1000 ms the pauses run 1, 2, 4 and so on up to 256 seconds, then stay at
        // 300.
        m_resyncDelayMs = qMin(2 * m_resyncDelayMs, kResyncMaxDelayMs);
        log(LogLevel::Warning, "LocalSync::SyncLink::resync",
            logText("[SYNC][LINK] op=resync status=failing-change delay_ms=", delay));
    }
    m_clock->singleShot(delay, this, [this, hello] {
        // Another hello may have gone out during the pause, or the channel may be lost; either
        // makes this one needless.
        if (hello == m_helloSeq && m_channelKind != 0)
            sendHello();
    });
}

// Push outbox and push results

void SyncLink::pushNow()
{
    pushOutbox();
}

void SyncLink::releaseAll()
{
    release();
}

// Sends the oldest unconfirmed changes, at most JournalBatchRows per read. One read runs at a
// time, since two could pick the same rows before either marks them; a call made meanwhile sets
// m_pushAgain.
void SyncLink::pushOutbox()
{
    if (!m_live || m_channelKind == 0)
        return;
    if (m_pushing) {
        m_pushAgain = true;
        return;
    }
    m_pushing = true;
    m_pushAgain = false;
    const int hello = m_helloSeq;
    onFailedWhileAlive(onFailedWhileAlive(thenWhileAlive(m_journal->unconfirmed(JournalBatchRows), this,
              [this, hello](const QList<Sync> &rows) {
                  m_pushing = false;
                  if (hello != m_helloSeq || !m_live)
                      return;
                  QJsonArray entries;
                  for (const Sync &row : rows) {
                      // Rows stay in the outbox until confirmed, so each read returns those
                      // already sent as well; the in-flight marks keep them from going out twice
                      // in a session.
                      if (m_inFlight.contains(row.uuid) || isHeld(row))
                          continue;
                      entries.append(changeToJson(row, m_node));
                      m_inFlight.insert(row.uuid);
                  }
                  for (const QJsonArray &piece : splitBySize(entries)) {
                      QJsonObject push = makeEnvelope(MessageType::Push, m_node, m_hubUuid);
                      push.insert(QStringLiteral("changes"), piece);
                      send(push);
                  }
                  if (m_pushAgain)
                      pushOutbox();
              }), this,
                  [this](const AppException &failure) {
                      m_pushing = false;
                      log(LogLevel::Warning, "LocalSync::SyncLink::pushOutbox",
                          logText("[SYNC][LINK] op=push status=error msg=", failure.message()));
                  }), this, [this] {
            // Whatever went wrong, the next call must be able to read the outbox again.
            m_pushing = false;
            log(LogLevel::Warning, "LocalSync::SyncLink::pushOutbox", logText("[SYNC][LINK] op=push status=error"));
        });
}

// With a limit of 120 under a hold, an order change with id 121 waits while a print task with id
// 122 goes out at once.
bool SyncLink::isHeld(const Sync &row) const
{
    return m_hold && !isTaskTable(row.name) && row.id > m_pushLimit;
}

void SyncLink::release()
{
    thenWhileAlive(m_journal->lastOwnId(), this, [this](qint64 id) {
        // The limit only grows, so a change once released is not held again.
        m_pushLimit = qMax(m_pushLimit, id);
        pushOutbox();
    });
}

// Only refusals matter here; accepted changes are confirmed through the feed.
void SyncLink::onPushResult(const QJsonObject &message)
{
    QList<QString> rejected;
    for (const QJsonValue &uuid : message.value(QStringLiteral("rejected")).toArray()) {
        rejected.append(uuid.toString());
        m_inFlight.remove(rejected.last());
    }
    if (rejected.isEmpty())
        return;
    log(LogLevel::Warning, "LocalSync::SyncLink::onPushResult",
        logText("[SYNC][LINK] op=push status=rejected uuids=", rejected));
    thenWhileAlive(m_journal->markRejected(rejected), this, [this](const QList<Change> &refused) {
        for (const Change &change : refused) {
            // The waiter's edit will not reach the other terminals: say so instead of losing it quietly.
            emit error(tr("Изменение не принято главной кассой"),
                       tr("Главная касса не приняла изменение записи %1 (таблица «%2»): "
                          "на другие кассы оно не попадёт.")
                           .arg(change.entity_uuid, change.table));
            refetchRefused(change.table, change.entity_uuid);
        }
    });
}

// Asks the hub for its own row in place of the refused one and applies it as snapshot data. Both
// -1 values leave the stored feed position unchecked and unchanged; an empty answer changes
// nothing.
void SyncLink::refetchRefused(const QString &table, const QString &entityUuid)
{
    thenWhileAlive(request(QStringLiteral("entity"), QJsonObject{{QStringLiteral("table"), table}, {QStringLiteral("key"), entityUuid}}), this, [this, table](const QJsonObject &response) {
            const QJsonObject row = response.value(QStringLiteral("row")).toObject();
            if (row.isEmpty())
                return;
            Change change;
            change.table = table;
            change.body = row;
            m_journal->apply({change}, Source::HubSnapshot, JournalPosition{QString(), -1}, -1);
        });
}

} // namespace LocalSync
