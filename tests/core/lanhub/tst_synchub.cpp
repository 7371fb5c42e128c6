/*
 * Runs a real SyncHub on a fresh journal database between two recording channels, one for the LAN
 * and one for the broker. A test plays a terminal by emitting envelopeReceived on a channel, then
 * reads what the hub sent from that channel's list. A terminal first has to say hello and be
 * welcomed, which greet() does; after that it can push changes and make requests on the same
 * channel. Some answers come during the emit, others after background database work, so tests
 * either look at once or wait with waitFor(). The absence of a message is checked after a short
 * pause.
 */
#include "../syncjournal/journaltestkit.h"
#include "progresswait.h"

#include "services/syncdb/local/channelclock.h"
#include "services/syncdb/local/ilocalchannel.h"
#include "services/syncdb/local/synchub.h"
#include "services/syncdb/local/syncmessages.h"

#include <QJsonArray>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <stdexcept>

using namespace LocalSync;

namespace {

// A channel that keeps what the hub sends and lets the test play the terminals.
class RecordingChannel : public ILocalChannel
{
public:
    using ILocalChannel::ILocalChannel;
    // Each peer counts as connected and each send succeeds, so what is missing from the lists was
    // held back by the hub and not by the channel.
    bool hasPeer(const QString &) const override { return true; }
    bool send(const QString &peer, const QJsonObject &envelope) override
    {
        sent.append({peer, envelope});
        return true;
    }
    // What the hub writes as text itself is kept as written, besides being recorded as an object.
    bool sendCompact(const QString &peer, const QByteArray &envelope) override
    {
        texts.append({peer, envelope});
        // The base class passes the message on to send(). Without this call snapshots would be
        // missing from the sent list, which to() searches.
        return ILocalChannel::sendCompact(peer, envelope);
    }
    // The messages of one type sent to one peer, oldest first.
    QList<QJsonObject> to(const QString &peer, const QString &type) const
    {
        QList<QJsonObject> found;
        for (const auto &[who, envelope] : sent) {
            if (who == peer && envelope.value("type").toString() == type)
                found.append(envelope);
        }
        return found;
    }
    // Kept in sending order across all peers; the test of who is fed first compares positions in
    // this list.
    QList<QPair<QString, QJsonObject>> sent;
    QList<QPair<QString, QByteArray>> texts;
};

const QString kHub = QStringLiteral("tr-hub");

QJsonObject envelope(const QString &type, const QString &from, const QJsonObject &keys)
{
    // The extra keys go in last, so a key that the envelope already has is overwritten by the
    // test's value.
    QJsonObject message = makeEnvelope(type, from, kHub);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        message.insert(it.key(), it.value());
    return message;
}

// The epoch and last_seq tell the hub which history the terminal knows and how far it has read. By
// default it subscribes to both orders and halls; tests of filtering pass a narrower list.
QJsonObject hello(const QString &from, const QString &epoch, qint64 lastSeq, int helloSeq = 1,
                  const QJsonArray &subscribe = {"order", "hall"})
{
    return envelope(MessageType::Hello, from,
                    {{"instance", from + "-run"}, {"hello_seq", helloSeq}, {"epoch", epoch}, {"last_seq", lastSeq},
                     {"subscribe", subscribe}, {"long_name", "waiter"}, {"name", from}, {"terminal_user_id", 7}});
}

// The seq and origin are deliberately of no use: each change claims seq 1 and a foreign origin.
// The hub has to number the changes itself and put the pushing peer in as origin.
QJsonObject orderChange(const QString &uuid, const QString &orderUuid)
{
    return QJsonObject{{"seq", 1},          {"uuid", uuid},  {"origin", "someone-else"},
                       {"table", "order"},  {"entity_uuid", orderUuid},
                       {"body", QJsonObject{{"uuid", orderUuid}, {"shift_uuid", "s1"}}},
                       {"updated_by", 1},   {"updated_at", "2026-01-01T00:00:00.000Z"}, {"age_ms", 0}};
}

// A filled after names the uuid of a change that has to be in the journal before the request is
// answered; empty means it need not wait.
QJsonObject request(const QString &from, const QString &id, const QString &cmd, const QJsonObject &args,
                    const QString &after = QString())
{
    return envelope(MessageType::Request, from, {{"request_id", id}, {"cmd", cmd}, {"args", args}, {"after", after}});
}

} // namespace

class TestSyncHub : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void welcomeModeFollowsEpochAndJournalRange_data();
    void welcomeModeFollowsEpochAndJournalRange();
    void snapshotServesOnlySynchronisedTablesAndSharedConfig();
    void snapshotTextIsTheDocumentsCompactText();
    void pushesAndRequestsOnlyFromGreetedPeersOnTheirChannel();
    void pushIsFedBackToItsPeerAndToSubscribers();
    void peersFedFromWhereEachStands();
    void pushLargerThanOneReadReachesEveryPeerOnceOthersFirst();
    void pushesReachOnlySharedTablesAndKeys_data();
    void pushesReachOnlySharedTablesAndKeys();
    void requestIdsAreKeptApartPerPeer();
    void requestsAnswerOnceFromTheirCache();
    void requestWaitsForItsAfterChange();
    void failingWorkIsAnsweredNotForgotten();
    void runFlowOnlyForRemoteFlows();
    void orderNumberWithoutTheServiceIsRefused();
    void entityServesOnlySharedRows();
    void hubGoneWithWorkInFlightTouchesNothing();

private:
    void greet(const QString &peer, RecordingChannel *channel);
    QJsonObject waitFor(const QString &peer, const QString &type, int count = 1);

    // The hub is declared last and so destroyed first, before the channels and the kit whose raw
    // pointers it was given.
    std::unique_ptr<JournalTestKit> m_kit;
    std::unique_ptr<RecordingChannel> m_lan;
    std::unique_ptr<RecordingChannel> m_mqtt;
    std::unique_ptr<SyncHub> m_hub;
};

void TestSyncHub::init()
{
    m_kit = std::make_unique<JournalTestKit>();
    QVERIFY(m_kit->isValid());
    m_lan = std::make_unique<RecordingChannel>();
    m_mqtt = std::make_unique<RecordingChannel>();
    // The null argument is the order-number service, so in these tests the hub has none and must
    // refuse such requests.
    m_hub = std::make_unique<SyncHub>(m_kit->env.get(), m_kit->journal.get(), nullptr);
    m_hub->start(kHub, m_lan.get(), m_mqtt.get());
}

void TestSyncHub::cleanup()
{
    // The hub goes before the channels it sends through and the database it reads. In the test
    // that has already dropped the hub this first reset does nothing.
    m_hub.reset();
    m_lan.reset();
    m_mqtt.reset();
    m_kit.reset();
}

// Returns the count-th message of a type, counted from 1 and from the oldest, not the newest. A
// second feed therefore needs count 2, even if the first was read long ago. On timeout the result
// is an empty object, so a caller's comparison with a real value fails.
QJsonObject TestSyncHub::waitFor(const QString &peer, const QString &type, int count)
{
    QList<QJsonObject> found;
    const bool arrived = QTest::qWaitFor(
        [&] {
            // LAN messages come before broker messages here whatever their order in time, so
            // counting is meaningful for a peer that uses one channel.
            found = m_lan->to(peer, type) + m_mqtt->to(peer, type);
            return found.size() >= count;
        },
        10000);
    if (!arrived)
        return {};
    return found.at(count - 1);
}

void TestSyncHub::greet(const QString &peer, RecordingChannel *channel)
{
    // The hub's own epoch with last_seq 0 asks for everything from the start of the same history,
    // which must give "feed" and not a snapshot. The channel used here is the one the hub then
    // accepts the peer on.
    const QString epoch = JournalTestKit::scalar("SELECT value FROM config WHERE key = 'local-sync-epoch'").toString();
    emit channel->envelopeReceived(hello(peer, epoch, 0));
    QCOMPARE(waitFor(peer, MessageType::Welcome).value("mode").toString(), QStringLiteral("feed"));
}

void TestSyncHub::welcomeModeFollowsEpochAndJournalRange_data()
{
    QTest::addColumn<bool>("sameEpoch");
    QTest::addColumn<qint64>("lastSeq");
    QTest::addColumn<QString>("mode");
    // The journal holds ids 1..3 and retention has removed up to 1.
    QTest::newRow("at the watermark") << true << qint64(1) << "feed";
    // With nothing newer than id 3 the mode is still "feed": the terminal is up to date and simply
    // waits for later changes.
    QTest::newRow("at the newest id") << true << qint64(3) << "feed";
    // A terminal at 0 still needs change 1, which retention may have removed, so only a full
    // snapshot can close the gap.
    QTest::newRow("before the watermark") << true << qint64(0) << "snapshot";
    // Position 4 does not exist yet, so the terminal's idea of the journal cannot be right
    // although the epoch matches.
    QTest::newRow("beyond the journal") << true << qint64(4) << "snapshot";
    // Position 2 lies inside the range, but it was counted in a different journal, so the number
    // means nothing here.
    QTest::newRow("another history") << false << qint64(2) << "snapshot";
}

void TestSyncHub::welcomeModeFollowsEpochAndJournalRange()
{
    QFETCH(bool, sameEpoch);
    QFETCH(qint64, lastSeq);
    QFETCH(QString, mode);
    for (int i = 1; i <= 3; ++i)
        JournalTestKit::ownChange(QString("c%1").arg(i), "hall", QString("h%1").arg(i), {{"uuid", QString("h%1").arg(i)}});
    // The three rows are all still in the journal; the watermark alone says that 1 is gone. The
    // decision has to follow it and not the smallest id present.
    JournalTestKit::exec("INSERT INTO config (key, value) VALUES ('local-sync-watermark', '1')");
    const QString epoch = JournalTestKit::scalar("SELECT value FROM config WHERE key = 'local-sync-epoch'").toString();
    QVERIFY(!epoch.isEmpty());

    emit m_lan->envelopeReceived(hello("wt-a", sameEpoch ? epoch : "elsewhere", lastSeq));
    const QJsonObject welcome = waitFor("wt-a", MessageType::Welcome);
    QCOMPARE(welcome.value("mode").toString(), mode);
    // The welcome names the hub's epoch in both modes, so a terminal that came with another one
    // learns the history it now belongs to.
    QCOMPARE(welcome.value("epoch").toString(), epoch);
    QCOMPARE(welcome.value("hello_seq").toInt(), 1);
    const QJsonArray devices = waitFor("wt-a", MessageType::Roster).value("devices").toArray();
    // The hub lists itself first, as the master, and the greeted terminal second.
    QCOMPARE(devices.size(), 2);
    QVERIFY(devices.at(0).toObject().value("is_master").toBool());
    QCOMPARE(devices.at(1).toObject().value("uuid").toString(), QStringLiteral("wt-a"));
}

void TestSyncHub::snapshotServesOnlySynchronisedTablesAndSharedConfig()
{
    JournalTestKit::exec("INSERT INTO hall (uuid, name) VALUES ('h1', 'Main')");
    JournalTestKit::exec("INSERT INTO config (key, value) VALUES ('local-sync-ws-token', 'secret')");
    // A peer naming the journal itself and a config table gets neither the journal nor local keys.
    emit m_lan->envelopeReceived(hello("wt-a", "elsewhere", 0, 1, {"hall", "sync", "config", "no_such"}));
    const QJsonObject first = waitFor("wt-a", MessageType::Snapshot);
    const int total = first.value("total").toInt();
    QJsonObject tables;
    // Each part is a message of its own, so the part number serves as the count for waitFor(), and
    // the tables of all parts are gathered into one object.
    for (int part = 1; part <= total; ++part) {
        const QJsonObject message = waitFor("wt-a", MessageType::Snapshot, part);
        const QJsonObject partTables = message.value("tables").toObject();
        for (auto it = partTables.begin(); it != partTables.end(); ++it)
            tables.insert(it.key(), it.value());
    }
    QVERIFY(tables.contains("hall"));
    QVERIFY(!tables.contains("sync"));
    QVERIFY(!tables.contains("no_such"));
    // The config table may be served, but without keys that start with "local-sync". The token
    // inserted above would show up here if the filter failed.
    for (const QJsonValue &row : tables.value("config").toArray())
        QVERIFY(!row.toObject().value("key").toString().startsWith("local-sync"));
}

// Terminals read a snapshot as the compact text QJsonDocument writes for the message: the rows, written
// by the hub straight from SQLite, stay byte for byte that text, whatever their values hold.
void TestSyncHub::snapshotTextIsTheDocumentsCompactText()
{
    // The name gathers what JSON text treats specially: quotes, a backslash, a tab, a control
    // character, a slash that stays unescaped, and characters of several UTF-8 bytes. The row also
    // has a fraction and a NULL.
    JournalTestKit::exec("INSERT INTO hall (id, uuid, name, created_at, updated_at, deleted_at) VALUES "
                         "(1, 'h1', 'Зал \"Летний\" \\ ' || char(9) || char(1) || '/€🍽', 1700000000, 2.5, NULL)");
    // This id is one past what a double can hold exactly; taken through one it would end in 992.
    // The negative zero and the very large number check how reals are written.
    JournalTestKit::exec("INSERT INTO hall (id, uuid, name, created_at, updated_at) VALUES (-9007199254740993, 'h2', '', -0.0, 1e300)");
    emit m_lan->envelopeReceived(hello("wt-a", "elsewhere", 0, 1, {"hall"}));
    const int total = waitFor("wt-a", MessageType::Snapshot).value("total").toInt();
    // The last part has to be there before the texts are searched, or the halls might not have
    // been sent yet.
    QVERIFY(!waitFor("wt-a", MessageType::Snapshot, total).isEmpty());

    QByteArray hallRows;
    for (const auto &[peer, text] : std::as_const(m_lan->texts)) {
        const QJsonObject message = QJsonDocument::fromJson(text).object();
        if (message.value("type").toString() != MessageType::Snapshot)
            continue;
        // Parsing the text and writing it again must give the same bytes. This covers key order,
        // escapes and number formats of the whole message, not just the rows.
        QCOMPARE(text, QJsonDocument(message).toJson(QJsonDocument::Compact));
        const qsizetype at = text.indexOf(R"("tables":{"hall":)");
        // Cuts from the start of the key to the end of the first "]}" after it, both characters
        // included. With the start at 40 and the end mark at 300 the length is 300 + 2 - 40 = 262.
        if (at >= 0)
            hallRows = text.mid(at, text.indexOf("]}", at) + 2 - at);
    }
    QCOMPARE(hallRows, QByteArray(R"("tables":{"hall":[)"
                                  R"({"created_at":1700000000,"deleted_at":null,"id":1,)"
                                  "\"name\":\"Зал \\\"Летний\\\" \\\\ \\t\\u0001/€🍽\","
                                  R"("updated_at":2.5,"uuid":"h1"},)"
                                  R"({"created_at":0,"deleted_at":null,"id":-9007199254740993,"name":"",)"
                                  R"("updated_at":1e+300,"uuid":"h2"}]})"));
}

void TestSyncHub::pushesAndRequestsOnlyFromGreetedPeersOnTheirChannel()
{
    // The same two messages are sent each time, so what changes the outcome is the greeting and
    // the channel, not their content.
    const QJsonObject push = envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p1", "o1")}}});
    const QJsonObject ask = request("wt-a", "r1", "pairing_code", {{"user_id", 7}});
    // Not greeted at all.
    emit m_lan->envelopeReceived(push);
    emit m_lan->envelopeReceived(ask);
    // Greeted over the broker, speaking over the LAN.
    greet("wt-a", m_mqtt.get());
    emit m_lan->envelopeReceived(push);
    emit m_lan->envelopeReceived(ask);
    // Nothing is expected to arrive, so there is no condition to wait for; the pause gives a
    // wrongly accepted push time to reach the journal.
    QTest::qWait(200);
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM sync WHERE uuid = 'p1'").toInt(), 0);
    QVERIFY(m_mqtt->to("wt-a", MessageType::Response).isEmpty());

    emit m_mqtt->envelopeReceived(ask);
    QVERIFY(waitFor("wt-a", MessageType::Response).value("ok").toBool());
    emit m_mqtt->envelopeReceived(push);
    // Applying a push is background work, so the row is polled for in the database.
    QVERIFY(QTest::qWaitFor([] { return JournalTestKit::scalar("SELECT COUNT(*) FROM sync WHERE uuid = 'p1'").toInt() == 1; }, 10000));
}

void TestSyncHub::pushIsFedBackToItsPeerAndToSubscribers()
{
    greet("wt-a", m_lan.get());
    const QString epoch = JournalTestKit::scalar("SELECT value FROM config WHERE key = 'local-sync-epoch'").toString();
    emit m_lan->envelopeReceived(hello("wt-b", epoch, 0, 1, {"hall"}));
    emit m_lan->envelopeReceived(hello("wt-c", epoch, 0, 1, {"order"}));
    // Waiting for the last hello's welcome before the push makes sure the peers take part as
    // greeted ones; otherwise a missing feed would prove nothing.
    QVERIFY(!waitFor("wt-c", MessageType::Welcome).isEmpty());

    // Two good changes and one for an unknown table: the bad one is rejected by its uuid, while
    // the others are stored and fed.
    const QJsonArray changes{orderChange("p1", "o1"), orderChange("p2", "o2"),
                             QJsonObject{{"uuid", "bad"}, {"table", "no_such_table"}, {"body", QJsonObject{{"uuid", "x"}}}}};
    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", changes}}));

    const QJsonObject echo = waitFor("wt-a", MessageType::Feed);
    // The number comes from the hub's journal, where the first change of a fresh database has id
    // 1.
    QCOMPARE(echo.value("from_seq").toInteger(), 1);
    const QJsonArray entries = echo.value("entries").toArray();
    QCOMPARE(entries.size(), 2);
    // The pushed change claimed another origin; the hub has replaced it with the peer that sent
    // it.
    QCOMPARE(entries.at(0).toObject().value("origin").toString(), QStringLiteral("wt-a"));
    QCOMPARE(waitFor("wt-a", MessageType::PushResult).value("rejected").toArray(), QJsonArray{"bad"});
    QCOMPARE(waitFor("wt-c", MessageType::Feed).value("entries").toArray().size(), 2);
    QTest::qWait(100);
    // This peer asked for halls alone, so two order changes give it no feed at all, not even an
    // empty one.
    QVERIFY(m_lan->to("wt-b", MessageType::Feed).isEmpty());

    // The same push again changes nothing and is not answered.
    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{changes.at(0)}}}));
    QTest::qWait(200);
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM sync").toInt(), 2);
    // The count stays at 1, from the first push. The repeated change is recognised by its uuid,
    // since the journal still holds two rows.
    QCOMPARE(m_lan->to("wt-a", MessageType::PushResult).size(), 1);
}

// Peers that stand at the same place in the journal are fed together, each still from where it stands:
// a peer greeted later with less of the journal gets what it lacks, and every peer gets each change once.
void TestSyncHub::peersFedFromWhereEachStands()
{
    greet("wt-a", m_lan.get());
    greet("wt-c", m_lan.get());
    emit m_lan->envelopeReceived(
        envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p1", "o1"), orderChange("p2", "o2")}}}));
    QCOMPARE(waitFor("wt-c", MessageType::Feed).value("to_seq").toInteger(), 2);
    QCOMPARE(waitFor("wt-a", MessageType::Feed).value("to_seq").toInteger(), 2);

    const QString epoch = JournalTestKit::scalar("SELECT value FROM config WHERE key = 'local-sync-epoch'").toString();
    // The journal ends at 2. This peer has both changes and needs nothing, while the next one has
    // read up to 1 and lacks the second.
    emit m_lan->envelopeReceived(hello("wt-b", epoch, 2));
    emit m_lan->envelopeReceived(hello("wt-d", epoch, 1));
    QCOMPARE(waitFor("wt-b", MessageType::Welcome).value("mode").toString(), QStringLiteral("feed"));
    QCOMPARE(waitFor("wt-d", MessageType::Welcome).value("mode").toString(), QStringLiteral("feed"));
    // The one who stood behind is brought up to the others first.
    const QJsonObject catchUp = waitFor("wt-d", MessageType::Feed);
    // A feed starts right after the position given in the hello: last_seq 1 leads to a range from
    // 2 to 2.
    QCOMPARE(catchUp.value("from_seq").toInteger(), 2);
    QCOMPARE(catchUp.value("to_seq").toInteger(), 2);

    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p3", "o3")}}}));
    const QStringList peers{"wt-a", "wt-b", "wt-c", "wt-d"};
    // Feeds each peer has had so far: one from the first push for wt-a and wt-c, none for wt-b,
    // and the catch-up for wt-d. The new change must add exactly one to each, which is why the
    // waited count is this number plus 1.
    const QList<int> feedsBefore{1, 0, 1, 1};
    for (int i = 0; i < peers.size(); ++i) {
        const QJsonObject last = waitFor(peers.at(i), MessageType::Feed, feedsBefore.at(i) + 1);
        // An empty object means the feed did not come in time; the message names the peer, which
        // the loop would otherwise hide.
        QVERIFY2(!last.isEmpty(), qPrintable(peers.at(i)));
        QCOMPARE(last.value("from_seq").toInteger(), 3);
        QCOMPARE(last.value("to_seq").toInteger(), 3);
        const QJsonArray entries = last.value("entries").toArray();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).toObject().value("uuid").toString(), QStringLiteral("p3"));
    }
    // The loop above proves that the feed came, this one that it came once: the pause lets a
    // duplicate show up before the exact count.
    QTest::qWait(100);
    for (int i = 0; i < peers.size(); ++i)
        QCOMPARE(m_lan->to(peers.at(i), MessageType::Feed).size(), feedsBefore.at(i) + 1);
}

// A push is fed from the journal read right after its commit; one that holds more than one read's
// rows still reaches every peer whole, each row once and the ranges joined, and the terminals that get
// another terminal's changes are fed before the pushing one gets its own back.
void TestSyncHub::pushLargerThanOneReadReachesEveryPeerOnceOthersFirst()
{
    const QStringList peers{"wt-a", "wt-b", "wt-c", "wt-d"};
    for (const QString &peer : peers)
        greet(peer, m_lan.get());
    // Derived from the batch size so that the push stays larger than one read if that constant
    // changes; seven rows are left for a further read.
    const int count = JournalBatchRows + 7;
    QJsonArray changes;
    for (int i = 0; i < count; ++i)
        changes.append(orderChange(QStringLiteral("p%1").arg(i), QStringLiteral("o%1").arg(i)));
    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", changes}}));

    // 507 rows for four peers: waited for while the rows fed keep growing, not for a fixed time.
    const auto fedUpTo = [&](const QString &peer) {
        // The end of the latest feed tells how far a peer has got; 0 stands for one that has not
        // been fed yet.
        const QList<QJsonObject> feeds = m_lan->to(peer, MessageType::Feed);
        return feeds.isEmpty() ? qint64(0) : feeds.last().value("to_seq").toInteger();
    };
    // The first function says when to stop, the second measures progress as the sum of the four
    // positions. It grows up to 4 * 507 = 2028, so a slow machine that still advances is not
    // failed.
    const bool fed = TestSupport::ProgressWait{}.until(
        [&] { return std::all_of(peers.begin(), peers.end(), [&](const QString &peer) { return fedUpTo(peer) == count; }); },
        [&] { return std::accumulate(peers.begin(), peers.end(), qint64(0), [&](qint64 sum, const QString &peer) { return sum + fedUpTo(peer); }); });
    for (const QString &peer : peers)
        QVERIFY2(fed || fedUpTo(peer) == count, qPrintable(peer));
    QTest::qWait(100);
    for (const QString &peer : peers) {
        // Follows the ranges without assuming how they are cut. With feeds 1 to 500 and 501 to
        // 507, next goes 1, 501, 508 and ends at count + 1; a gap or an overlap fails the
        // comparison.
        qint64 next = 1;
        QStringList uuids;
        for (const QJsonObject &feed : m_lan->to(peer, MessageType::Feed)) {
            QCOMPARE(feed.value("from_seq").toInteger(), next);
            next = feed.value("to_seq").toInteger() + 1;
            for (const QJsonValue &entry : feed.value("entries").toArray())
                uuids.append(entry.toObject().value("uuid").toString());
        }
        QCOMPARE(next, count + 1);
        QCOMPARE(uuids.size(), count);
        // The list and the set having the same size rules out a repeated row that makes up for a
        // missing one.
        QCOMPARE(QSet<QString>(uuids.cbegin(), uuids.cend()).size(), count);
    }
    // Positions in the sent list, with -1 for not seen. If the pushing peer were not fed at all,
    // -1 would make the last check fail.
    qsizetype firstToOrigin = -1;
    qsizetype lastFirstToOthers = -1;
    for (qsizetype i = 0; i < m_lan->sent.size(); ++i) {
        const auto &[peer, message] = m_lan->sent.at(i);
        if (message.value("type").toString() != MessageType::Feed)
            continue;
        if (peer == QLatin1String("wt-a")) {
            if (firstToOrigin < 0)
                firstToOrigin = i;
        } else if (m_lan->to(peer, MessageType::Feed).first() == message) {
            // Takes the latest among the first feeds of the other three. With those at 8, 9 and 10
            // the pushing peer's first feed must come at 11 or later. Later feeds are not
            // compared, so further batches may mix.
            lastFirstToOthers = qMax(lastFirstToOthers, i);
        }
    }
    QVERIFY(firstToOrigin > lastFirstToOthers);
}

void TestSyncHub::pushesReachOnlySharedTablesAndKeys_data()
{
    QTest::addColumn<QJsonObject>("change");
    // All these changes share one uuid, by which the test recognises the rejection. The entity is
    // left empty unless a row is about a mismatch between it and the body.
    const auto change = [](const QString &table, const QJsonObject &body, const QString &entity = QString()) {
        return QJsonObject{{"uuid", "hostile"}, {"table", table}, {"entity_uuid", entity}, {"body", body},
                           {"updated_at", "2026-01-01T00:00:00.000Z"}};
    };
    // A forged journal row would go to every terminal as the hub's own change.
    QTest::newRow("journal") << change("sync", {{"id", 900}, {"uuid", "forged"}, {"name", "order"},
                                                {"body", "{\"uuid\":\"o9\"}"}, {"is_sync", 0}});
    // The watermark would force a snapshot on every hello; the token would lock every terminal out.
    QTest::newRow("watermark") << change("config", {{"key", "local-sync-watermark"}, {"value", "999999"}});
    QTest::newRow("token") << change("config", {{"key", "local-sync-ws-token"}, {"value", "stolen"}});
    QTest::newRow("terminal") << change("config", {{"key", "terminal"}, {"value", "{}"}});
    // In this row and the next the entity and the key in the body name different settings, once
    // each way round. Both must be refused, so neither name may be checked alone.
    QTest::newRow("key named apart") << change("config", {{"key", "terminal"}, {"value", "{}"}}, "point-config");
    QTest::newRow("entity of a local key") << change("config", {{"key", "point-config"}, {"value", "{}"}},
                                                     "local-sync-epoch");
    QTest::newRow("local table") << change("http_sync", {{"id", 5}, {"uuid", "d1"}});
    QTest::newRow("bookkeeping table") << change("migrations", {{"id", 99}, {"name", "fake"}});
    QTest::newRow("unknown table") << change("no_such_table", {{"uuid", "x"}});
}

void TestSyncHub::pushesReachOnlySharedTablesAndKeys()
{
    QFETCH(QJsonObject, change);
    JournalTestKit::exec("INSERT INTO config (key, value) VALUES ('local-sync-ws-token', 'secret')");
    // A watermark of 0 keeps greet() valid, because its last_seq 0 is then still inside the range.
    // The stored values differ from the pushed ones, so an overwrite would be seen.
    JournalTestKit::exec("INSERT OR REPLACE INTO config (key, value) VALUES ('local-sync-watermark', '0')");
    JournalTestKit::exec("INSERT OR REPLACE INTO config (key, value) VALUES ('terminal', 'mine')");
    greet("wt-a", m_lan.get());
    // Joins the whole config table into one string, read in key order, so that a changed, added or
    // removed key shows up in a single comparison. It is taken after the greeting, so what the hub
    // may store then is already included.
    const QString config = "SELECT group_concat(key || '=' || value, ';') FROM (SELECT * FROM config ORDER BY key)";
    const QVariant before = JournalTestKit::scalar(config);

    emit m_lan->envelopeReceived(
        envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p1", "o1"), change}}}));
    // A good change travels in the same push: the bad one must be rejected alone, and p1 must
    // still be the one journal row.
    QCOMPARE(waitFor("wt-a", MessageType::PushResult).value("rejected").toArray(), QJsonArray{"hostile"});
    QCOMPARE(JournalTestKit::scalar("SELECT group_concat(uuid) FROM sync").toString(), QStringLiteral("p1"));
    QCOMPARE(JournalTestKit::scalar(config), before);
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM http_sync").toInt(), 0);
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM migrations WHERE name = 'fake'").toInt(), 0);
}

void TestSyncHub::requestIdsAreKeptApartPerPeer()
{
    greet("wt-a", m_lan.get());
    greet("wt-b", m_lan.get());
    // Two terminals happen to pick the same request id: each gets the answer to its own question.
    emit m_lan->envelopeReceived(request("wt-a", "r1", "pairing_code", {{"user_id", 7}}));
    // User id 0 is refused while 7 is accepted. If answers were cached by request id alone, wt-b
    // would be given the code meant for wt-a.
    emit m_lan->envelopeReceived(request("wt-b", "r1", "pairing_code", {{"user_id", 0}}));
    const QJsonObject first = waitFor("wt-a", MessageType::Response);
    const QJsonObject second = waitFor("wt-b", MessageType::Response);
    QVERIFY(first.value("ok").toBool());
    QCOMPARE(first.value("code").toString().size(), 6);
    // The default of true makes a missing "ok" fail as well; the answer has to say false
    // explicitly.
    QVERIFY(!second.value("ok").toBool(true));
    QVERIFY(!second.contains("code"));
    QCOMPARE(second.value("error_message").toString(), QStringLiteral("Не указан пользователь"));
}

void TestSyncHub::requestsAnswerOnceFromTheirCache()
{
    greet("wt-a", m_lan.get());
    emit m_lan->envelopeReceived(request("wt-a", "r1", "pairing_code", {{"user_id", 7}}));
    emit m_lan->envelopeReceived(request("wt-a", "r1", "pairing_code", {{"user_id", 7}}));
    // Read without waiting: a pairing code is answered during the emit.
    const QList<QJsonObject> answers = m_lan->to("wt-a", MessageType::Response);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers.at(0).value("code").toString().size(), 6);
    // The repeated request gets the same code back, not a new one, but in a message with an id of
    // its own.
    QCOMPARE(answers.at(1).value("code"), answers.at(0).value("code"));
    QVERIFY(answers.at(1).value("id") != answers.at(0).value("id"));

    // Three malformed requests: a user id given as text is not converted, a command's case
    // matters, and a request without an id gets no answer. That makes 4 answers in all and not 5.
    emit m_lan->envelopeReceived(request("wt-a", "r2", "pairing_code", {{"user_id", "7"}}));
    emit m_lan->envelopeReceived(request("wt-a", "r3", "Pairing_code", {}));
    emit m_lan->envelopeReceived(request("wt-a", "", "pairing_code", {{"user_id", 7}}));
    const QList<QJsonObject> more = m_lan->to("wt-a", MessageType::Response);
    QCOMPARE(more.size(), 4);
    QCOMPARE(more.at(2).value("error_message").toString(), QStringLiteral("Не указан пользователь"));
    QCOMPARE(more.at(3).value("error_message").toString(), QStringLiteral("Неизвестная команда: Pairing_code"));
}

void TestSyncHub::requestWaitsForItsAfterChange()
{
    greet("wt-a", m_lan.get());
    // The first request names a change that never comes; its quote is part of the uuid and must
    // not make it match p1. The second waits for p1 itself.
    emit m_lan->envelopeReceived(request("wt-a", "r1", "pairing_code", {{"user_id", 7}}, "p'1"));
    emit m_lan->envelopeReceived(request("wt-a", "r2", "pairing_code", {{"user_id", 8}}, "p1"));
    QTest::qWait(200);
    QVERIFY(m_lan->to("wt-a", MessageType::Response).isEmpty());
    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p1", "o1")}}}));
    const QJsonObject answer = waitFor("wt-a", MessageType::Response);
    // The push releases r2 although r1 was asked earlier, so a waiting request does not hold up
    // those behind it.
    QCOMPARE(answer.value("request_id").toString(), QStringLiteral("r2"));
    QTest::qWait(100);
    QCOMPARE(m_lan->to("wt-a", MessageType::Response).size(), 1);
}

void TestSyncHub::failingWorkIsAnsweredNotForgotten()
{
    greet("wt-a", m_lan.get());
    // The test stands in for whoever runs flows. The hub hands over a promise, and its outcome
    // becomes the answer to the terminal.
    connect(m_hub.get(), &SyncHub::runFlow, this,
            [](const QString &, const QJsonObject &args, QSharedPointer<QPromise<FlowResult>> promise) {
                // Three ways to fail: a standard exception, a promise let go without finish(), and
                // a result that carries an error text and description. When the last reference to
                // an unfinished promise goes, Qt cancels its future, and the hub has to answer
                // that too.
                if (args.value("fail").toString() == "std")
                    promise->setException(std::make_exception_ptr(std::runtime_error("broken printer")));
                else if (args.value("fail").toString() == "drop")
                    return; // given up unfinished
                else
                    promise->addResult(FlowResult({QJSValue("Нет бумаги"), QJSValue("Принтер")}));
                promise->finish();
            });
    emit m_lan->envelopeReceived(request("wt-a", "r1", "runFlow", {{"flow_name", "print_precheck"}, {"args", QJsonObject{{"fail", "std"}}}}));
    emit m_lan->envelopeReceived(request("wt-a", "r2", "runFlow", {{"flow_name", "print_precheck"}, {"args", QJsonObject{{"fail", "drop"}}}}));
    emit m_lan->envelopeReceived(request("wt-a", "r3", "runFlow", {{"flow_name", "print_precheck"}, {"args", QJsonObject{}}}));
    waitFor("wt-a", MessageType::Response, 3);
    QMap<QString, QJsonObject> byId;
    for (const QJsonObject &answer : m_lan->to("wt-a", MessageType::Response))
        byId.insert(answer.value("request_id").toString(), answer);
    // Answers may come in any order. The map sorts its keys, so the joined text also proves that
    // each request was answered.
    QCOMPARE(QStringList(byId.keys()).join(","), QStringLiteral("r1,r2,r3"));
    for (const QString &id : {"r1", "r2", "r3"})
        QVERIFY2(!byId.value(id).value("ok").toBool(true), qPrintable(id));
    // The text of the exception reaches the terminal as the description.
    QCOMPARE(byId.value("r1").value("error_description").toString(), QStringLiteral("broken printer"));
    QCOMPARE(byId.value("r3").value("error_message").toString(), QStringLiteral("Нет бумаги"));
    QCOMPARE(byId.value("r3").value("error_description").toString(), QStringLiteral("Принтер"));
}

void TestSyncHub::runFlowOnlyForRemoteFlows()
{
    greet("wt-a", m_lan.get());
    int ran = 0;
    connect(m_hub.get(), &SyncHub::runFlow, this,
            [&ran](const QString &, const QJsonObject &, QSharedPointer<QPromise<FlowResult>> promise) {
                ++ran;
                // An empty result stands for success, so the permitted flow is answered with ok
                // true.
                promise->addResult(FlowResult());
                promise->finish();
            });
    emit m_lan->envelopeReceived(request("wt-a", "r1", "runFlow", {{"flow_name", "remove_db"}}));
    emit m_lan->envelopeReceived(request("wt-a", "r2", "runFlow", {{"flow_name", "print_x_report"}}));
    const QJsonObject refused = waitFor("wt-a", MessageType::Response);
    // The refusal comes first, as r1 was sent first and needs no flow to run.
    QCOMPARE(refused.value("request_id").toString(), QStringLiteral("r1"));
    QVERIFY(!refused.value("ok").toBool(true));
    // Answered as the unknown flow is answered on the terminal itself: the flow key is no text for the waiter.
    QCOMPARE(refused.value("error_message").toString(), QStringLiteral("Неизвестное действие"));
    QCOMPARE(refused.value("error_description").toString(), QString());
    QVERIFY(waitFor("wt-a", MessageType::Response, 2).value("ok").toBool());
    // One run for two requests: the refused flow was stopped inside the hub and did not reach the
    // signal.
    QCOMPARE(ran, 1);
}

void TestSyncHub::orderNumberWithoutTheServiceIsRefused()
{
    // The hub under test has no order-number service: the terminal gets a refusal it can show, twice
    // for a repeated request, and the hub goes on serving.
    greet("wt-a", m_lan.get());
    const QJsonObject args{{"order_uuid", "o1"}, {"shift_uuid", "s1"}};
    emit m_lan->envelopeReceived(request("wt-a", "r1", "order_number", args));
    emit m_lan->envelopeReceived(request("wt-a", "r1", "order_number", args));
    emit m_lan->envelopeReceived(request("wt-a", "r2", "pairing_code", {{"user_id", 7}}));
    // Answers are then read by position: the two for r1 come first, in the order asked, and the
    // pairing code of r2 shows that the hub still serves.
    waitFor("wt-a", MessageType::Response, 3);
    const QList<QJsonObject> answers = m_lan->to("wt-a", MessageType::Response);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(answers.at(i).value("request_id").toString(), QStringLiteral("r1"));
        QVERIFY(!answers.at(i).value("ok").toBool(true));
        QVERIFY(!answers.at(i).contains("number"));
        QCOMPARE(answers.at(i).value("error_message").toString(), QStringLiteral("Главная касса не выдаёт номера заказов"));
    }
    QVERIFY(answers.at(2).value("ok").toBool());
}

void TestSyncHub::entityServesOnlySharedRows()
{
    greet("wt-a", m_lan.get());
    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p1", "o1")}}}));
    // The request below reads the order table, so the row has to be written before it is asked
    // for.
    QVERIFY(QTest::qWaitFor([] { return JournalTestKit::scalar("SELECT COUNT(*) FROM `order`").toInt() == 1; }, 10000));
    JournalTestKit::exec("INSERT INTO config (key, value) VALUES ('local-sync-ws-token', 'secret')");
    emit m_lan->envelopeReceived(request("wt-a", "r1", "entity", {{"table", "order"}, {"key", "o1"}}));
    emit m_lan->envelopeReceived(request("wt-a", "r2", "entity", {{"table", "config"}, {"key", "local-sync-ws-token"}}));
    // The push has put a row into the journal and the token exists in config, so both refusals are
    // due to what was asked for and not to a missing row.
    emit m_lan->envelopeReceived(request("wt-a", "r3", "entity", {{"table", "sync"}, {"key", 1}}));
    waitFor("wt-a", MessageType::Response, 3);
    QHash<QString, QJsonObject> byId;
    for (const QJsonObject &answer : m_lan->to("wt-a", MessageType::Response))
        byId.insert(answer.value("request_id").toString(), answer);
    // The value comes from the body of the pushed change, so the hub has returned the row as
    // stored.
    QCOMPARE(byId.value("r1").value("row").toObject().value("shift_uuid").toString(), QStringLiteral("s1"));
    QVERIFY(byId.value("r1").value("ok").toBool());
    for (const QString &id : {"r2", "r3"}) {
        QVERIFY(!byId.value(id).value("ok").toBool(true));
        QVERIFY(byId.value(id).value("row").toObject().isEmpty());
    }
}

// The hub goes while a flow runs for a terminal, a push is being applied and a row is being read:
// the work ends on its own and its outcome finds no hub to call.
void TestSyncHub::hubGoneWithWorkInFlightTouchesNothing()
{
    greet("wt-a", m_lan.get());
    QSharedPointer<QPromise<FlowResult>> running;
    connect(m_hub.get(), &SyncHub::runFlow, this,
            [&running](const QString &, const QJsonObject &, QSharedPointer<QPromise<FlowResult>> promise) {
                // Keeping the promise holds the flow open after the hub is gone; otherwise it
                // would be cancelled as soon as the slot returned.
                running = promise;
            });
    emit m_lan->envelopeReceived(request("wt-a", "r1", "runFlow", {{"flow_name", "print_precheck"}}));
    // The signal is emitted while the request is being received, so the promise is already here
    // without waiting.
    QVERIFY(running);
    emit m_lan->envelopeReceived(envelope(MessageType::Push, "wt-a", {{"changes", QJsonArray{orderChange("p1", "o1")}}}));
    emit m_lan->envelopeReceived(request("wt-a", "r2", "entity", {{"table", "hall"}, {"key", 1}}));
    // No event loop has run since the push and the read were started, so their outcomes cannot
    // have been delivered to the hub yet.
    const qsizetype sent = m_lan->sent.size();

    m_hub.reset();

    // The flow ends now, with its requester gone. Whatever the hub attached to the future must
    // notice that and not use the hub.
    running->addResult(FlowResult());
    running->finish();
    // The push started earlier is still carried through to the database; losing the hub does not
    // undo it.
    QVERIFY(QTest::qWaitFor([] { return JournalTestKit::scalar("SELECT COUNT(*) FROM `order`").toInt() == 1; }, 10000));
    QTest::qWait(100);
    // The same number as before the reset: neither the flow, the push nor the read led to another
    // message. The channel outlives the hub, so a late send would have been recorded.
    QCOMPARE(m_lan->sent.size(), sent);
}

QTEST_GUILESS_MAIN(TestSyncHub)
#include "tst_synchub.moc"
