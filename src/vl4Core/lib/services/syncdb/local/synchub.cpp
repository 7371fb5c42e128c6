/*
 * Serves the point's terminals from the hub's journal over the LAN and MQTT channels. A hello
 * registers a peer and is answered with a welcome, then with either a snapshot or the journal rows
 * after the peer's last id. Pushes are queued and applied one at a time, and their rows go on to
 * the peers; requests may wait for a change to reach the journal before they run. Journal work
 * ends in continuations, so each peer's busy flag, hello number and position decide whether a
 * finished read still concerns it.
 */
#include "services/syncdb/local/synchub.h"

#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/local/channelclock.h"
#include "services/syncdb/local/ilocalchannel.h"
#include "services/syncdb/local/journalsql.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/synclog.h"
#include "services/syncdb/local/syncmessages.h"
#include "services/syncdb/local/synctables.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QJsonArray>
#include <QMap>
#include <QJsonDocument>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace LocalSync {

namespace {

const QString kSource = QStringLiteral("services/syncdb/local/synchub");
const QString kLan = QStringLiteral("lan");
const QString kMqtt = QStringLiteral("mqtt");
const QString kEpochKey = QStringLiteral("local-sync-epoch");

void log(int level, const char *function, const QString &text)
{
    writeSyncLog(kSource, level, function, text);
}

// Size in bytes of the object's compact UTF-8 JSON. feed() adds these up to keep a message near
// its budget; the commas between entries and the envelope are not counted.
qsizetype compactSize(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).size();
}

// The keys match those of a finished flow's answer in execute(), so a terminal reads a refusal and
// a failed flow in the same way.
QJsonObject failure(const QString &message, const QString &description)
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("error_message"), message},
            {QStringLiteral("error_description"), description}};
}

// A peer is answered whatever the work threw: an unanswered request would stay marked as running and
// every repeat of it would be ignored, so the terminal that asked would wait for ever.
QJsonObject failureOf(const std::exception_ptr &error)
{
    // The error is rethrown to sort it by type: an AppException brings its own message and
    // description, another standard exception gives a general message with its text as the
    // description, and anything else leaves the description empty.
    try {
        std::rethrow_exception(error);
    } catch (const AppException &exception) {
        return failure(exception.message(), exception.description());
    } catch (const std::exception &exception) {
        return failure(SyncHub::tr("Главная касса не смогла выполнить запрос"), QString::fromUtf8(exception.what()));
    } catch (...) {
        return failure(SyncHub::tr("Главная касса не смогла выполнить запрос"), QString());
    }
}

} // namespace

SyncHub::SyncHub(AppEnv *env, SyncJournal *journal, OrderNumberService *orderNumbers, QObject *parent)
    : QObject(parent)
    , m_env(env)
    , m_journal(journal)
    , m_orderNumbers(orderNumbers)
    , m_clock(ChannelClock::system())
{
}

SyncHub::~SyncHub() = default;

void SyncHub::setClock(ChannelClock *clock)
{
    // Null brings back the system clock, so callers can undo a replaced clock without knowing the
    // default.
    m_clock = clock ? clock : ChannelClock::system();
}

const QStringList &SyncHub::remoteFlows()
{
    // The flows a terminal may start here. execute() refuses any other name before runFlow is
    // emitted, so a flow missing from this list cannot be run by request.
    static const QStringList flows{QStringLiteral("print_precheck"), QStringLiteral("print_labels"),
                                   QStringLiteral("print_x_report"), QStringLiteral("change_receipt_item_in_work")};
    return flows;
}

// Begins serving as the given node; either channel may be null when it is not in use. The peer
// table starts empty, so terminals have to greet the hub again before their pushes and requests
// are taken.
void SyncHub::start(const QString &node, ILocalChannel *lan, ILocalChannel *mqtt)
{
    // Without this a second start would connect the same signals twice and handle each envelope
    // twice.
    stop();
    m_node = node;
    // The instance is new with each start, while the epoch below is stored and outlives it. A
    // terminal that sees a new instance with a known epoch can still go on from its last journal
    // id.
    m_instance = newUuid();
    m_lanChannel = lan;
    m_mqttChannel = mqtt;

    // The epoch tells which journal the ids belong to: sendWelcome() continues a feed just for a
    // terminal that names this same epoch. It is made once and read back on later starts.
    m_epoch = ENVRepo::selectENV(kEpochKey);
    if (m_epoch.isEmpty()) {
        m_epoch = newUuid();
        ENVRepo::insertENV(kEpochKey, m_epoch);
    }

    for (ILocalChannel *channel : {lan, mqtt}) {
        if (!channel)
            continue;
        // The label travels with each envelope, because onEnvelope() and onPeerDown() must know
        // which channel it came by and compare it with the one the peer greeted on.
        const QString label = channel == m_lanChannel ? kLan : kMqtt;
        connect(channel, &ILocalChannel::envelopeReceived, this,
                [this, label](const QJsonObject &envelope) { onEnvelope(envelope, label); });
        connect(channel, &ILocalChannel::peerDown, this,
                [this, label](const QString &peer) { onPeerDown(peer, label); });
    }
    connect(m_journal, &SyncJournal::appended, this, &SyncHub::onJournalAppended);
    // The receiver here is the order number service and not the hub, so stop() does not undo this
    // connection. The unique connection keeps a restart from adding a second one.
    if (m_orderNumbers)
        connect(m_journal, &SyncJournal::ordersNumbered, m_orderNumbers, &OrderNumberService::onOrdersNumbered,
                Qt::UniqueConnection);

    log(LogLevel::Debug, "LocalSync::SyncHub::start", logText("[SYNC][HUB] op=start node=", m_node, " epoch=", m_epoch));
    emit devicesChanged();
}

// Drops the connections and everything tied to the present peers. A push already handed to the
// journal is not called back: m_applying stays set until its result or error arrives, and that
// clears it.
void SyncHub::stop()
{
    if (m_lanChannel)
        disconnect(m_lanChannel, nullptr, this, nullptr);
    if (m_mqttChannel)
        disconnect(m_mqttChannel, nullptr, this, nullptr);
    disconnect(m_journal, nullptr, this, nullptr);
    m_lanChannel = nullptr;
    m_mqttChannel = nullptr;
    m_peers.clear();
    m_pushQueue.clear();
    m_waitingRequests.clear();
    m_pairingCodes.clear();
    // An empty node marks a stopped hub: devices() then lists nothing, and retryPushLater() drops
    // a failed push instead of queueing it.
    m_node.clear();
}

// The hub itself comes first, as the master, followed by the peers that have greeted it. Before
// start() and after stop() the list is empty.
QList<LocalDevice> SyncHub::devices() const
{
    QList<LocalDevice> list;
    if (m_node.isEmpty())
        return list;
    const auto config = m_env->terminalConfig.get();
    LocalDevice own;
    own.name = config.name;
    own.uuid = m_node;
    own.type = m_env->longAppName.get();
    own.terminalUserId = config.user_id;
    own.realTerminalUserId = config.user_id;
    own.isMaster = true;
    own.online = true;
    list.append(own);
    for (const HubPeer &peer : m_peers)
        list.append(peer.device);
    return list;
}

void SyncHub::setUploaded(qint64 upToSeq, const QList<qint64> &parked)
{
    // Kept as well as sent, so a terminal that greets the hub later receives the same state in its
    // welcome.
    m_upToSeq = upToSeq;
    m_parked = parked;
    // The loop walks a copy of the keys, since a failed send may let a peer go and change m_peers
    // meanwhile.
    for (const QString &peer : m_peers.keys()) {
        QJsonObject envelope = makeEnvelope(MessageType::Uploaded, m_node, peer);
        envelope.insert(QStringLiteral("epoch"), m_epoch);
        envelope.insert(QStringLiteral("uploaded"), uploadedJson());
        sendTo(peer, envelope);
    }
}

// Routes by the channel of the peer's latest hello. False means the peer is unknown, its channel
// is absent or the channel refused the message; feed() relies on this to know what has to be read
// again.
bool SyncHub::sendTo(const QString &peer, const QJsonObject &envelope)
{
    const auto found = m_peers.constFind(peer);
    if (found == m_peers.constEnd())
        return false;
    ILocalChannel *channel = found->channel == kLan ? m_lanChannel : m_mqttChannel;
    return channel && channel->send(peer, envelope);
}

// The same route as sendTo(), for an envelope already written as JSON text, such as a snapshot
// part with its rows joined in.
bool SyncHub::sendCompactTo(const QString &peer, const QByteArray &envelope)
{
    const auto found = m_peers.constFind(peer);
    if (found == m_peers.constEnd())
        return false;
    ILocalChannel *channel = found->channel == kLan ? m_lanChannel : m_mqttChannel;
    return channel && channel->sendCompact(peer, envelope);
}

QJsonObject SyncHub::uploadedJson() const
{
    QJsonArray parked;
    for (qint64 id : m_parked)
        parked.append(id);
    return {{QStringLiteral("up_to_seq"), m_upToSeq}, {QStringLiteral("parked"), parked}};
}

// Entry point for both channels. Envelopes of another protocol version, for another node or of a
// type the hub does not handle are dropped without an answer; a missing version reads as 0.
void SyncHub::onEnvelope(const QJsonObject &envelope, const QString &channel)
{
    if (envelope.value(QStringLiteral("v")).toInt(0) != ProtocolVersion)
        return;
    if (envelope.value(QStringLiteral("to")).toString() != m_node)
        return;
    const QString type = envelope.value(QStringLiteral("type")).toString();
    // A hello is let through before the peer check below, as it is what creates the peer.
    if (type == MessageType::Hello) {
        onHello(envelope, channel);
        return;
    }
    if (type != MessageType::Push && type != MessageType::Request)
        return;
    // Changes and requests are taken only from a terminal that greeted the hub on this very channel:
    // anybody else on the broker or the network could otherwise write rows or run work here.
    const auto peer = m_peers.constFind(envelope.value(QStringLiteral("from")).toString());
    if (peer == m_peers.constEnd() || peer->channel != channel)
        return;
    if (type == MessageType::Push)
        onPush(envelope);
    else
        onRequest(envelope);
}

// Registers a terminal or refreshes its record, then asks the journal for its range. The peer
// stays busy until sendWelcome() or the snapshot gives it a position.
void SyncHub::onHello(const QJsonObject &envelope, const QString &channel)
{
    const QString from = envelope.value(QStringLiteral("from")).toString();
    if (from.isEmpty())
        return;
    HubPeer &peer = m_peers[from];
    const QString instance = envelope.value(QStringLiteral("instance")).toString();
    const int helloSeq = envelope.value(QStringLiteral("hello_seq")).toInt(-1);
    // A repeated or late hello is ignored: after hello 4, hello 3 or another 4 of the same
    // instance changes nothing. A restarted terminal has a new instance, so its count may begin
    // again from a low number.
    if (instance == peer.instance && helloSeq <= peer.helloSeq)
        return;

    peer.instance = instance;
    peer.helloSeq = helloSeq;
    peer.channel = channel;
    // Only synchronised tables are served: a peer naming the journal or a local table gets nothing of it.
    const QStringList &synced = syncedTables();
    // The subscription is rebuilt from this hello, so tables named in an earlier one but not now
    // are no longer sent. Repeated names are kept once.
    peer.tables.clear();
    for (const QJsonValue &table : envelope.value(QStringLiteral("subscribe")).toArray()) {
        const QString name = table.toString();
        if (synced.contains(name) && !peer.tables.contains(name))
            peer.tables.append(name);
    }
    // No feed may start before the peer's position is known. A pump that comes meanwhile just sets
    // pumpAgain.
    peer.busy = true;
    peer.device.uuid = from;
    peer.device.name = envelope.value(QStringLiteral("name")).toString();
    peer.device.type = envelope.value(QStringLiteral("long_name")).toString();
    peer.device.terminalUserId = envelope.value(QStringLiteral("terminal_user_id")).toInt(-1);
    peer.device.realTerminalUserId = peer.device.terminalUserId;
    peer.device.isMaster = false;
    peer.device.online = true;
    peer.device.lastHeartbeat = m_clock->nowMs() / 1000;

    const QString helloEpoch = envelope.value(QStringLiteral("epoch")).toString();
    const qint64 lastSeq = envelope.value(QStringLiteral("last_seq")).toInteger(0);
    // The hello number is captured so that a range arriving after a newer hello is dropped in
    // sendWelcome(). The pair holds the newest id first, then the watermark.
    thenWhileAlive(m_journal->journalRange(), this, [this, from, helloSeq, helloEpoch, lastSeq](QPair<qint64, qint64> range) {
        sendWelcome(from, helloSeq, helloEpoch, lastSeq, range.first, range.second);
    });
}

// Chooses between continuing the feed and sending a snapshot, and tells the terminal which before
// any rows follow.
void SyncHub::sendWelcome(const QString &from, int helloSeq, const QString &helloEpoch, qint64 lastSeq,
                          qint64 maxId, qint64 watermark)
{
    const auto found = m_peers.find(from);
    if (found == m_peers.end() || found->helloSeq != helloSeq)
        return;
    // With a watermark of 100 and a newest id of 500, a terminal at 300 is fed from 301. At 99 it
    // is behind the watermark, and at 501 it claims an id this journal does not have, so both get
    // a snapshot, as does any other epoch.
    const bool feed = helloEpoch == m_epoch && watermark <= lastSeq && lastSeq <= maxId;
    QJsonObject welcome = makeEnvelope(MessageType::Welcome, m_node, from);
    welcome.insert(QStringLiteral("hello_seq"), helloSeq);
    welcome.insert(QStringLiteral("instance"), m_instance);
    welcome.insert(QStringLiteral("epoch"), m_epoch);
    welcome.insert(QStringLiteral("mode"), feed ? QStringLiteral("feed") : QStringLiteral("snapshot"));
    welcome.insert(QStringLiteral("uploaded"), uploadedJson());
    sendTo(from, welcome);
    broadcastRoster();

    if (!feed) {
        sendSnapshot(from);
        return;
    }
    // Looked up again because the welcome and the roster were sent in between, and a failed send
    // may have removed the peer.
    const auto peer = m_peers.find(from);
    if (peer == m_peers.end())
        return;
    // The two places differ later: position is how far the journal was read for the peer, sentSeq
    // how far messages delivered to it reach. Both start at what the terminal says it holds.
    peer->position = lastSeq;
    peer->sentSeq = lastSeq;
    peer->busy = false;
    pump(from);
}

void SyncHub::onPeerDown(const QString &peer, const QString &channel)
{
    const auto found = m_peers.constFind(peer);
    // A terminal that has moved from one channel to the other is kept when the old channel reports
    // it gone: just the channel of its latest hello may remove it.
    if (found == m_peers.constEnd() || found->channel != channel)
        return;
    m_peers.erase(found);
    log(LogLevel::Debug, "LocalSync::SyncHub::onPeerDown",
        logText("[SYNC][HUB] op=peer-down peer=", peer, " channel=", channel));
    broadcastRoster();
}

// New rows may be what a waiting request asks for, so those are tried first; then the peers are
// fed.
void SyncHub::onJournalAppended()
{
    retryWaitingRequests();
    if (m_fedFromPush.isEmpty()) {
        pumpAll();
        return;
    }
    // Peers already fed by feedFollowing() are left out once, which saves them a second read of
    // the same rows. The set is then emptied, so the next notice reaches everyone.
    QStringList peers;
    for (auto peer = m_peers.cbegin(); peer != m_peers.cend(); ++peer) {
        if (!m_fedFromPush.contains(peer.key()))
            peers.append(peer.key());
    }
    m_fedFromPush.clear();
    pumpPeers(peers);
}

// Sends each peer the full list of devices, the hub included, and tells local listeners too. It is
// called whenever a peer is welcomed or goes.
void SyncHub::broadcastRoster()
{
    QJsonArray devices;
    for (const LocalDevice &device : this->devices()) {
        devices.append(QJsonObject{{QStringLiteral("uuid"), device.uuid},
                                   {QStringLiteral("name"), device.name},
                                   {QStringLiteral("type"), device.type},
                                   {QStringLiteral("terminal_user_id"), device.terminalUserId},
                                   {QStringLiteral("real_terminal_user_id"), device.realTerminalUserId},
                                   {QStringLiteral("is_master"), device.isMaster}});
    }
    for (const QString &peer : m_peers.keys()) {
        QJsonObject roster = makeEnvelope(MessageType::Roster, m_node, peer);
        roster.insert(QStringLiteral("devices"), devices);
        sendTo(peer, roster);
    }
    emit devicesChanged();
}

// Snapshot and feed

void SyncHub::sendSnapshot(const QString &peerId)
{
    const auto found = m_peers.find(peerId);
    if (found == m_peers.end())
        return;
    // Feeds are held back while the snapshot is read, since the journal id they must continue from
    // is known just when it ends.
    found->busy = true;
    const int helloSeq = found->helloSeq;
    // One id for all parts of this snapshot, so the terminal can tell them from parts of another
    // one.
    const QString snapshotId = newUuid();
    // Each part goes out as soon as the journal has written it, while it writes the next one.
    QPointer<SyncHub> self(this);
    // The part callback is called by the journal and not through thenWhileAlive(), so it checks
    // for itself that the hub still exists.
    onFailedWhileAlive(thenWhileAlive(m_journal
        ->snapshot(found->tables,
                   [self, peerId, helloSeq, snapshotId](const SnapshotPartText &part) {
                       if (self)
                           self->sendSnapshotPart(peerId, helloSeq, snapshotId, part);
                   }), this,
              [this, peerId, helloSeq](const QPair<qint64, qsizetype> &read) {
                  const auto peer = m_peers.find(peerId);
                  // A newer hello has started its own welcome, and the position of this older
                  // snapshot must not overwrite what that one sets.
                  if (peer == m_peers.end() || peer->helloSeq != helloSeq)
                      return;
                  log(LogLevel::Debug, "LocalSync::SyncHub::sendSnapshot",
                      logText("[SYNC][HUB] op=snapshot peer=", peerId, " seq=", read.first, " parts=", read.second));
                  // The feed goes on right behind the snapshot: with rows read at id 500, the next
                  // message starts at 501. Changes written during the snapshot are picked up by
                  // the pump below.
                  peer->position = read.first;
                  peer->sentSeq = read.first;
                  peer->busy = false;
                  pump(peerId);
              }), this, [this, peerId]() {
            const std::exception_ptr error = std::current_exception();
            const QJsonObject reason = failureOf(error);
            log(LogLevel::Warning, "LocalSync::SyncHub::sendSnapshot",
                logText("[SYNC][HUB] op=snapshot status=error peer=", peerId, " msg=",
                        reason.value(QStringLiteral("error_message")).toString(), " desc=",
                        reason.value(QStringLiteral("error_description")).toString()));
            const auto peer = m_peers.find(peerId);
            if (peer != m_peers.end())
                peer->busy = false;
        });
}

// Builds one snapshot message around rows that are already JSON text, so they need not be parsed
// into objects and written out again.
void SyncHub::sendSnapshotPart(const QString &peerId, int helloSeq, const QString &snapshotId,
                               const SnapshotPartText &part)
{
    // A peer gone or greeting again gets the snapshot of its new hello instead.
    const auto peer = m_peers.constFind(peerId);
    if (peer == m_peers.constEnd() || peer->helloSeq != helloSeq)
        return;
    QJsonObject message = makeEnvelope(MessageType::Snapshot, m_node, peerId);
    message.insert(QStringLiteral("epoch"), m_epoch);
    message.insert(QStringLiteral("snapshot_id"), snapshotId);
    message.insert(QStringLiteral("seq"), part.seq);
    message.insert(QStringLiteral("part"), part.index);
    message.insert(QStringLiteral("total"), part.total);
    // The envelope is written with a stand-in for "tables", in whose place the part's text is joined.
    const QString standIn = newUuid();
    message.insert(QStringLiteral("tables"), standIn);
    const QByteArray envelope = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The id was made for this message, so its quoted form is found at the "tables" value and not
    // in another field.
    const qsizetype at = envelope.indexOf('"' + standIn.toUtf8() + '"');
    // Skips the id and its two quotes, so the object text takes the place of the whole JSON
    // string. The id is plain ASCII, which makes its length in characters its length in bytes.
    const qsizetype after = at + standIn.size() + 2;
    QByteArray text;
    text.reserve(envelope.size() + part.tables.size());
    text += QByteArrayView(envelope).first(at);
    text += part.tables;
    text += QByteArrayView(envelope).sliced(after);
    sendCompactTo(peerId, text);
}

void SyncHub::pump(const QString &peerId)
{
    pumpPeers({peerId});
}

// Starts one journal read per distinct position and leaves the sending to feed(). The busy flag
// allows a peer one read at a time, which keeps its messages in journal order.
void SyncHub::pumpPeers(const QStringList &peerIds)
{
    // Peers at the same place in the journal are fed from one read of it: with every terminal caught
    // up, a change reaches the last of them without a read of the journal for each one before it.
    QMap<qint64, QList<QPair<QString, int>>> byPosition;
    for (const QString &peerId : peerIds) {
        const auto found = m_peers.find(peerId);
        if (found == m_peers.end())
            continue;
        // The wish is remembered instead of lost: feed() pumps the peer again once the running
        // read has been sent.
        if (found->busy) {
            found->pumpAgain = true;
            continue;
        }
        found->busy = true;
        found->pumpAgain = false;
        // With two peers at 120 and one at 90 this gives two reads, one from each place. The hello
        // number goes along so that feed() can tell whether the peer greeted again during the
        // read.
        byPosition[found->position].append({peerId, found->helloSeq});
    }
    for (auto group = byPosition.cbegin(); group != byPosition.cend(); ++group) {
        const qint64 position = group.key();
        const QList<QPair<QString, int>> readers = group.value();
        onFailedWhileAlive(thenWhileAlive(m_journal->readAfter(position, JournalBatchRows), this,
                  [this, readers, position](const QList<Sync> &rows) {
                      for (const auto &[peerId, helloSeq] : readers)
                          feed(peerId, helloSeq, position, rows);
                  }), this, [this, readers]() {
                const std::exception_ptr error = std::current_exception();
                for (const auto &reader : readers) {
                    log(LogLevel::Warning, "LocalSync::SyncHub::pump",
                        logText("[SYNC][HUB] op=feed status=error peer=", reader.first, " msg=",
                                failureOf(error).value(QStringLiteral("error_message")).toString()));
                    // The position has not moved, so the next pump reads the same rows again.
                    // Releasing the flag is what makes that pump possible.
                    const auto peer = m_peers.find(reader.first);
                    if (peer != m_peers.end())
                        peer->busy = false;
                }
            });
    }
}

// Sends the peer those of the given rows that concern it, split into messages by size. The rows
// must follow the given position in ascending id order, whether they come from pumpPeers() or
// feedFollowing().
void SyncHub::feed(const QString &peerId, int helloSeq, qint64 position, const QList<Sync> &rows)
{
    auto peer = m_peers.find(peerId);
    // Rows read for an older hello or from another position would leave a gap or repeat a range.
    // The busy flag is left alone here, as it may belong to the newer hello.
    if (peer == m_peers.end() || peer->helloSeq != helloSeq || peer->position != position)
        return;
    peer->busy = false;
    QJsonArray entries;
    qsizetype bytes = 0;
    qint64 toSeq = position;
    bool failed = false;
    // Every message covers the ids from the last one delivered up to the last id read, so the
    // peer sees the ranges join without a gap even where it received no row.
    const auto flush = [&] {
        // On success sentSeq moves to toSeq, so the next message starts one id later. The
        // collected entries are dropped even when sending fails; the caller then goes back to
        // sentSeq and they are read again.
        QJsonObject feed = makeEnvelope(MessageType::Feed, m_node, peerId);
        feed.insert(QStringLiteral("epoch"), m_epoch);
        feed.insert(QStringLiteral("from_seq"), peer->sentSeq + 1);
        feed.insert(QStringLiteral("to_seq"), toSeq);
        feed.insert(QStringLiteral("entries"), entries);
        const bool sent = sendTo(peerId, feed);
        if (sent)
            peer->sentSeq = toSeq;
        entries = QJsonArray();
        bytes = 0;
        return sent;
    };
    for (const Sync &row : rows) {
        // Rows without an origin were made on the hub, so its own node stands in for it.
        const QString origin = row.origin.isEmpty() ? m_node : row.origin;
        // A terminal's own changes are returned even from tables it did not subscribe to, which
        // lets it see that they have reached the journal.
        if (peer->tables.contains(row.name) || origin == peerId) {
            const QJsonObject entry = changeToJson(row, origin);
            const qsizetype size = compactSize(entry);
            // The message is closed before the row that would exceed the budget. With sentSeq 10
            // and rows 11 to 14, if 12 fits and 13 does not, the message covers 11 to 12 and the
            // next starts at 13. A row larger than the budget still goes out, alone, as an empty
            // message is not flushed.
            if (!entries.isEmpty() && bytes + size > MessageByteBudget && !flush()) {
                failed = true;
                break;
            }
            entries.append(entry);
            bytes += size;
        }
        // Moved on after the flush above, so a flushed range ends before this row. Skipped rows
        // count as well, which is how they end up inside a range.
        toSeq = row.id;
    }
    // When no row concerned the peer, nothing is sent and sentSeq stays behind. If it is 10 and
    // the read reached 14, the next message begins at 11 and covers the skipped ids.
    if (!failed && !entries.isEmpty() && !flush())
        failed = true;
    if (failed) {
        // Going back to the last delivered id makes the next pump read the undelivered rows again.
        // No pump is started here, so a dead channel does not cause a tight loop.
        peer->position = peer->sentSeq;
        return;
    }
    peer->position = toSeq;
    // A full batch suggests that more rows follow, and pumpAgain says that a pump was asked for
    // during the read. Otherwise the peer rests until the next notice.
    if (rows.size() == JournalBatchRows || peer->pumpAgain)
        pump(peerId);
}

void SyncHub::pumpAll()
{
    pumpPeers(m_peers.keys());
}

// Pushes

void SyncHub::onPush(const QJsonObject &envelope)
{
    PendingPush push;
    push.from = envelope.value(QStringLiteral("from")).toString();
    for (const QJsonValue &entry : envelope.value(QStringLiteral("changes")).toArray()) {
        Change change = Change::fromJson(entry.toObject());
        // The origin is the terminal that sent the push, whatever the change itself says. feed()
        // goes by it when it decides which rows are the peer's own.
        change.origin = push.from;
        push.changes.append(change);
    }
    // An empty push would gain nothing from a journal transaction, so it ends here.
    if (push.changes.isEmpty())
        return;
    m_pushQueue.append(push);
    applyPushes();
}

// Takes the next push if none is being applied and no retry is due. afterApply() and the retry
// timer call it again, so the queue drains in the order of arrival.
void SyncHub::applyPushes()
{
    if (m_applying || m_pushRetryPending || m_pushQueue.isEmpty())
        return;
    m_applying = true;
    const PendingPush push = m_pushQueue.takeFirst();
    // The peers not reading the journal now are fed the push from a read the journal makes right
    // after its commit, from the lowest place among them, instead of from reads of their own.
    qint64 readFrom = -1;
    // With idle peers at 120 and 118 and a busy one at 90, the read starts after 118. It stays -1
    // when there is no idle peer to feed.
    for (const HubPeer &peer : std::as_const(m_peers)) {
        if (!peer.busy && (readFrom < 0 || peer.position < readFrom))
            readFrom = peer.position;
    }
    QPointer<SyncHub> self(this);
    onFailedWhileAlive(thenWhileAlive(m_journal
        ->applyPush(push.changes, readFrom,
                    [self, readFrom](const QList<Sync> &following) {
                        if (self)
                            self->feedFollowing(readFrom, following);
                    }), this, [this, from = push.from](const ApplyResult &result) { afterApply(from, result); }), this, [this, push]() {
            const std::exception_ptr error = std::current_exception();
            try {
                std::rethrow_exception(error);
            } catch (const AppException &exception) {
                log(LogLevel::Warning, "LocalSync::SyncHub::applyPushes",
                    logText("[SYNC][HUB] op=push status=error peer=", push.from, " msg=", exception.message(),
                            " desc=", exception.description()));
            } catch (...) {
                log(LogLevel::Warning, "LocalSync::SyncHub::applyPushes",
                    logText("[SYNC][HUB] op=push status=error peer=", push.from));
            }
            // The whole push is kept for another try, whatever the error was; dropping it would
            // lose the terminal's changes.
            retryPushLater(push);
        });
}

// Feeds the idle peers from the one read made after a push was committed, and notes them in
// m_fedFromPush so that onJournalAppended() passes them over.
void SyncHub::feedFollowing(qint64 readFrom, const QList<Sync> &following)
{
    // The batch's hooks follow at once: their notice of new rows reads the journal only for the peers
    // not fed here.
    m_fedFromPush.clear();
    // A read as long as the limit may have left rows behind it.
    const bool cut = following.size() == JournalBatchRows;
    // By key: a feed that fails may let a peer go. The peers that get another terminal's changes go
    // first; a pushing terminal's own changes coming back only confirm what it already holds.
    QList<QString> peerIds = m_peers.keys();
    // True for peers that get at least one row of another origin from a table they subscribed to.
    // The partition is stable, so the order of the keys is kept inside both groups.
    std::stable_partition(peerIds.begin(), peerIds.end(), [this, &following](const QString &peerId) {
        const auto peer = m_peers.constFind(peerId);
        return std::any_of(following.cbegin(), following.cend(), [&](const Sync &row) {
            return row.id > peer->position && row.origin != peerId && peer->tables.contains(row.name);
        });
    });
    for (const QString &peerId : peerIds) {
        const auto peer = m_peers.constFind(peerId);
        // A peer may have become idle since readFrom was chosen. If its place is lower, this read
        // lacks the rows between the two, and feeding it would skip them; the usual pump serves it
        // instead.
        if (peer == m_peers.cend() || peer->busy || peer->position < readFrom)
            continue;
        const qint64 position = peer->position;
        // Each peer gets just the rows behind its own place: with readFrom 118 and rows 119 to
        // 125, a peer at 120 is given 121 onwards.
        const auto after = std::find_if(following.cbegin(), following.cend(),
                                        [position](const Sync &row) { return row.id > position; });
        if (after == following.cend())
            continue;
        m_fedFromPush.insert(peerId);
        feed(peerId, peer->helloSeq, position, QList<Sync>(after, following.cend()));
        // The read stopped at its limit: the rest is read as after any feed of a full batch.
        const auto fed = m_peers.find(peerId);
        // feed() pumps by itself only after a full batch or a remembered pump, and a peer ahead of
        // readFrom got a shorter slice. If feed() has already started a read, the peer is busy and
        // is left to it.
        if (cut && fed != m_peers.end() && !fed->busy)
            pump(peerId);
    }
}

// Ends one push: the next is started first, then the refused changes are recorded and reported to
// the sender.
void SyncHub::afterApply(const QString &from, const ApplyResult &result)
{
    m_fedFromPush.clear();
    m_applying = false;
    applyPushes();
    if (result.rejected.isEmpty())
        return;
    // A refused change will not appear in the journal, so a request waiting for it would wait for
    // ever. Remembering its id lets retryWaitingRequests() run that request.
    for (const QString &uuid : result.rejected)
        m_recentRejected.append(uuid);
    // The oldest ids go first, which bounds the list on a hub that runs for long.
    while (m_recentRejected.size() > RecentRejectedLimit)
        m_recentRejected.removeFirst();
    retryWaitingRequests();
    if (!m_peers.contains(from))
        return;
    QJsonObject message = makeEnvelope(MessageType::PushResult, m_node, from);
    message.insert(QStringLiteral("rejected"), QJsonArray::fromStringList(result.rejected));
    sendTo(from, message);
}

void SyncHub::retryPushLater(const PendingPush &push)
{
    m_applying = false;
    // The hub was stopped while the push was being applied, and its queue was emptied for the same
    // reason.
    if (m_node.isEmpty())
        return;
    // Back to the front, because later changes of the same terminal may build on these.
    m_pushQueue.prepend(push);
    // Holds applyPushes() until the timer fires. A push arriving meanwhile is queued but must
    // neither overtake this one nor cut the pause short.
    m_pushRetryPending = true;
    m_clock->singleShot(PushRetryMs, this, [this] {
        m_pushRetryPending = false;
        applyPushes();
    });
}

// Requests

// Request ids are chosen by each terminal: two terminals may well use the same one, and neither may
// ever be answered with what the other asked for.
QString SyncHub::requestKey(const QJsonObject &message)
{
    // The line break keeps the two parts apart: sender "a" with id "bc" and sender "ab" with id
    // "c" would otherwise give the same key.
    return message.value(QStringLiteral("from")).toString() + QLatin1Char('\n')
           + message.value(QStringLiteral("request_id")).toString();
}

// Makes a repeated request harmless: the work is started for the first one, and the entry in
// m_requestCache answers for the rest.
void SyncHub::onRequest(const QJsonObject &message)
{
    // An answer is matched by its id, so without one it could not be used.
    if (message.value(QStringLiteral("request_id")).toString().isEmpty())
        return;
    const QString id = requestKey(message);
    const auto cached = m_requestCache.constFind(id);
    if (cached != m_requestCache.constEnd()) {
        // A finished request is answered again from the cache, in case the first answer was lost.
        // One still waiting or running stays silent, as its answer is yet to come.
        if (cached->done)
            respond(message, cached->result);
        return;
    }
    m_requestCache.insert(id, RequestCacheEntry());
    m_requestCacheOrder.append(id);
    // Trimming stops at the oldest entry that is not done, since forgetting it would let a repeat
    // run the work twice. Until that one is answered the cache may grow past its limit.
    while (m_requestCacheOrder.size() > RequestCacheLimit && m_requestCache.value(m_requestCacheOrder.first()).done)
        m_requestCache.remove(m_requestCacheOrder.takeFirst());
    m_waitingRequests.append(message);
    retryWaitingRequests();
}

// One pass over the waiting requests, made for a new request, new journal rows or refused changes.
// Those whose condition is not met return to the list for the next pass.
void SyncHub::retryWaitingRequests()
{
    // The list is emptied first, so a request whose check is still running is not in it, and a
    // pass started meanwhile cannot execute it a second time.
    const QList<QJsonObject> waiting = std::exchange(m_waitingRequests, {});
    for (const QJsonObject &request : waiting) {
        const QString after = request.value(QStringLiteral("after")).toString();
        // No condition, or one that was refused: in both cases there is nothing left to wait for.
        if (after.isEmpty() || m_recentRejected.contains(after)) {
            execute(request);
            continue;
        }
        onFailedWhileAlive(thenWhileAlive(m_journal->holds(after), this,
                  [this, request](bool held) {
                      if (held)
                          execute(request);
                      else
                          m_waitingRequests.append(request);
                  }), this, [this, request] {
                // The check could not be made: the request waits for the next pass rather than being lost.
                m_waitingRequests.append(request);
            });
    }
}

// Runs one command and answers through respond(), at once or from a continuation. A branch that
// left a request unanswered would keep its cache entry unfinished, and repeats would be ignored.
void SyncHub::execute(const QJsonObject &request)
{
    const QString cmd = request.value(QStringLiteral("cmd")).toString();
    const QJsonObject args = request.value(QStringLiteral("args")).toObject();
    const auto answerFailure = [this, request]() {
        // Runs inside the handler's catch block, where the failure is the current exception.
        respond(request, failureOf(std::current_exception()));
    };

    if (cmd == QLatin1String("runFlow")) {
        const QString flowName = args.value(QStringLiteral("flow_name")).toString();
        if (!remoteFlows().contains(flowName)) {
            // Answered as an unknown flow is answered on this terminal: the flow key is no text for a waiter.
            respond(request, failure(tr("Неизвестное действие"), QString()));
            return;
        }
        // Shared with whoever handles runFlow, as the outcome comes later. If all holders let it
        // go unfinished, QPromise cancels the future and the cancel branch answers.
        auto promise = QSharedPointer<QPromise<FlowResult>>::create();
        promise->start();
        onFailedWhileAlive(onCanceledWhileAlive(thenWhileAlive(promise->future(), this,
                  [this, request](const FlowResult &result) {
                      const QList<QJSValue> &values = result.result();
                      QJsonObject answer;
                      // An empty result, or one whose first value is false in the JavaScript
                      // sense, is a success. A result of "No paper" and "Load a roll" gives ok
                      // false, with the first as the message and the second as the description.
                      answer.insert(QStringLiteral("ok"), values.isEmpty() || !values.first().toBool());
                      answer.insert(QStringLiteral("error_message"), values.isEmpty() ? QString() : values.at(0).toString());
                      answer.insert(QStringLiteral("error_description"),
                                    values.size() < 2 ? QString() : values.at(1).toString());
                      respond(request, answer);
                  }), this, [this, request] {
                // The flow was given up without an outcome.
                respond(request, failure(tr("Главная касса не смогла выполнить запрос"), QString()));
            }), this, answerFailure);
        // Emitted after the continuations are attached, because a directly connected handler may
        // finish the promise before the emit returns.
        emit runFlow(flowName, args.value(QStringLiteral("args")).toObject(), promise);
        return;
    }
    if (cmd == QLatin1String("order_number")) {
        const QString orderUuid = args.value(QStringLiteral("order_uuid")).toString();
        const QString shiftUuid = args.value(QStringLiteral("shift_uuid")).toString();
        // A local copy for the pool job below, which then does not touch the hub and can finish
        // even if the hub is gone.
        OrderNumberService *numbers = m_orderNumbers;
        if (!numbers) {
            // A hub without the service issues no numbers: the terminal shows the refusal to the waiter.
            respond(request, failure(tr("Главная касса не выдаёт номера заказов"), QString()));
            return;
        }
        // The answer is attached before the work may end: a future that a pool thread finishes while a
        // continuation is being attached to it may run that continuation twice.
        auto number = std::make_shared<QPromise<QString>>();
        number->start();
        onFailedWhileAlive(thenWhileAlive(number->future(), this,
                  [this, request](const QString &issued) {
                      respond(request, {{QStringLiteral("ok"), true}, {QStringLiteral("number"), issued}});
                  }), this, answerFailure);
        QThreadPool::globalInstance()->start([number, numbers, orderUuid, shiftUuid] {
            try {
                number->addResult(numbers->orderNumber(orderUuid, shiftUuid));
            } catch (...) {
                // An exception must not leave the pool job; carried by the promise, it reaches
                // answerFailure like any other failure.
                number->setException(std::current_exception());
            }
            number->finish();
        });
        return;
    }
    if (cmd == QLatin1String("take_task")) {
        // A task that was not granted is still a proper answer: ok is true, and "taken" and "row"
        // carry the decision. ok is false just when the arbiter fails.
        onFailedWhileAlive(thenWhileAlive(static_cast<ITaskArbiter *>(m_journal)
            ->takeTask(args.value(QStringLiteral("table")).toString(), args.value(QStringLiteral("change")).toObject()), this,
                  [this, request](const TaskDecision &decision) {
                      respond(request, {{QStringLiteral("ok"), true},
                                        {QStringLiteral("taken"), decision.taken},
                                        {QStringLiteral("row"), decision.row}});
                  }), this, answerFailure);
        return;
    }
    if (cmd == QLatin1String("pairing_code")) {
        const QJsonValue userId = args.value(QStringLiteral("user_id"));
        // Accepts whole numbers of the int range: 7 gives 7, while 7.5, the text "7" and a missing
        // value give 0 and are refused below.
        const int id = userId.isDouble() && userId.toDouble() == double(userId.toInt(0)) ? userId.toInt(0) : 0;
        if (id > 0)
            respond(request, {{QStringLiteral("ok"), true}, {QStringLiteral("code"), m_pairingCodes.issue(id)}});
        else
            respond(request, {{QStringLiteral("ok"), false}, {QStringLiteral("error_message"), tr("Не указан пользователь")}});
        return;
    }
    if (cmd == QLatin1String("entity")) {
        const QString table = args.value(QStringLiteral("table")).toString();
        // An empty row means nothing was found, and ok is false then.
        const auto answer = [this, request](const QJsonObject &row) {
            respond(request, {{QStringLiteral("ok"), !row.isEmpty()}, {QStringLiteral("row"), row}});
        };
        // Only what a snapshot would carry is served: no local table, no key of the terminal's own config.
        if (!syncedTables().contains(table)) {
            answer(QJsonObject());
            return;
        }
        onFailedWhileAlive(thenWhileAlive(m_journal->row(table, args.value(QStringLiteral("key"))), this,
                  [answer, table](const QJsonObject &row) {
                      // A config row is judged after it was read, by the key it holds. A local key
                      // is answered like a missing row, so the terminal does not learn that it
                      // exists.
                      const bool localKey = table == QLatin1String("config")
                                            && !isSyncedConfigKey(row.value(QStringLiteral("key")).toString());
                      answer(localKey ? QJsonObject() : row);
                  }), this, answerFailure);
        return;
    }
    // An unknown command is answered as well, so that a terminal with other commands than this hub
    // gets a refusal and does not wait.
    respond(request, {{QStringLiteral("ok"), false},
                      {QStringLiteral("error_message"), tr("Неизвестная команда: %1").arg(cmd)}});
}

// The single way out for answers: it closes the cache entry and sends the response to the terminal
// that asked.
void SyncHub::respond(const QJsonObject &request, const QJsonObject &result)
{
    const QString id = request.value(QStringLiteral("request_id")).toString();
    const QString from = request.value(QStringLiteral("from")).toString();
    // Stored before sending, and whatever the send returns: if the peer is away, it can repeat the
    // request and get this result without the work being done again.
    m_requestCache.insert(requestKey(request), RequestCacheEntry{true, result});
    QJsonObject response = makeEnvelope(MessageType::Response, m_node, from);
    response.insert(QStringLiteral("request_id"), id);
    // The result's keys are placed beside the envelope's own, so a result must not use a name the
    // envelope needs: the insert would replace it.
    for (auto key = result.constBegin(); key != result.constEnd(); ++key)
        response.insert(key.key(), key.value());
    sendTo(from, response);
}

} // namespace LocalSync
