#include "lansyncharness.h"
#include "recordedlog.h"

#include "logic/logicservice.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/synclink.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/syncmessages.h"
#include "shared/exceptions/textexception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

using namespace LocalSync;
using TestSupport::LanSyncHarness;
using TestSupport::waitUntil;

namespace {

QJsonObject orderRow(const QString &uuid, const QString &comment)
{
    return QJsonObject{{"uuid", uuid}, {"shift_uuid", "s1"}, {"comment", comment}};
}

QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

QString comment(const QSqlDatabase &db, const QString &order)
{
    return scalar(db, QStringLiteral("SELECT comment FROM \"order\" WHERE uuid = '%1'").arg(order)).toString();
}

QJsonObject storedPosition()
{
    return QJsonDocument::fromJson(ENVRepo::selectENV(QStringLiteral("local-sync-position")).toUtf8()).object();
}

void storePosition(const QString &epoch, qint64 seq)
{
    ENVRepo::insertENV(QStringLiteral("local-sync-position"),
                       QString::fromUtf8(QJsonDocument(QJsonObject{{"epoch", epoch}, {"seq", seq}}).toJson(QJsonDocument::Compact)));
}

// The hub of the harness running one order-number request and answering it as the test says.
template<typename Answer>
QString numberThroughHub(LanSyncHarness &h, OrderNumberService &service, Answer answer, QString *failure,
                         bool reachesHub = true)
{
    const int before = h.hub->received(MessageType::Request).size();
    QFuture<QString> number = QtConcurrent::run([&service] {
        return service.orderNumber(QStringLiteral("new-order"), QStringLiteral("s1"));
    });
    if (reachesHub && h.hub->waitFor(MessageType::Request, before + 1))
        answer(h.hub->last(MessageType::Request));
    if (!waitUntil([&] { return number.isFinished(); }))
        return QStringLiteral("<no answer>");
    try {
        return number.result();
    } catch (const TextException &refusal) {
        *failure = refusal.message();
        return QString();
    }
}

} // namespace

class TestSyncLink : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LanSyncHarness> h;

    // Started and welcomed in feed mode from the stored position.
    void goLive(qint64 seq = 0)
    {
        storePosition(h->hub->epoch(), seq);
        h->startLink();
        QVERIFY(h->hub->waitFor(MessageType::Hello));
        QSignalSpy synced(h->link.get(), &SyncLink::synced);
        h->hub->sendWelcome(QStringLiteral("feed"));
        QVERIFY(synced.wait());
    }

private slots:
    void init()
    {
        h = std::make_unique<LanSyncHarness>();
        QVERIFY(h->isValid());
    }

    void cleanup() { h.reset(); }

    void helloAndWelcome_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("feed") << "feed";
        QTest::newRow("snapshot") << "snapshot";
    }

    void helloAndWelcome()
    {
        QFETCH(QString, mode);
        h->startLink();
        QCOMPARE(h->link->channelKind(), quint8(1));
        QVERIFY(h->hub->waitFor(MessageType::Hello));
        const QJsonObject hello = h->hub->last(MessageType::Hello);
        QCOMPARE(hello.value("from").toString(), LanSyncHarness::LinkNode);
        QCOMPARE(hello.value("hello_seq").toInt(), 1);
        QCOMPARE(hello.value("last_seq").toInteger(-1), 0);
        QCOMPARE(hello.value("subscribe").toArray(), (QJsonArray{"hall", "order"}));
        QCOMPARE(hello.value("instance").toString().size(), 36);
        QVERIFY(h->hub->received(MessageType::Hello).size() == 1);

        QSignalSpy synced(h->link.get(), &SyncLink::synced);
        h->hub->sendWelcome(mode, 0); // the answer to an older hello is ignored
        h->hub->sendWelcome(mode);
        if (mode == QLatin1String("feed")) {
            QVERIFY(synced.wait());
        } else {
            // Nothing is live until the snapshot has come: a request waits instead of going out.
            QVERIFY(!synced.wait(50));
            h->link->request(QStringLiteral("pairing_code"), {{"user_id", 3}});
            h->hub->sendSnapshotPart(QStringLiteral("s"), 0, 0, 1, {});
            QVERIFY(synced.wait());
            QCOMPARE(storedPosition().value("epoch").toString(), h->hub->epoch());
            QVERIFY(h->hub->waitFor(MessageType::Request));
        }
        QCOMPARE(synced.size(), 1);

        // The same hub reached only over MQTT: a new hello on the other channel.
        h->lan.setConnected(false);
        QCOMPARE(h->link->channelKind(), quint8(2));
        QVERIFY(h->hub->waitFor(MessageType::Hello, 2));
        QCOMPARE(h->hub->last(MessageType::Hello).value("hello_seq").toInt(), 2);
    }

    void snapshotInSeveralParts()
    {
        for (int i = 1; i <= 3; ++i)
            h->hub->recordChange("order", QStringLiteral("o%1").arg(i), orderRow(QStringLiteral("o%1").arg(i), "hub"));
        h->startLink();
        QVERIFY(h->hub->waitFor(MessageType::Hello));
        h->hub->sendWelcome(QStringLiteral("snapshot"));
        QSignalSpy synced(h->link.get(), &SyncLink::synced);

        h->hub->sendSnapshotPart("old", 9, 0, 2, QJsonObject{{"order", QJsonArray{orderRow("o9", "dropped")}}});
        h->hub->sendSnapshotPart("snap", 3, 2, 3, QJsonObject{{"order", QJsonArray{orderRow("o3", "third")}}});
        h->hub->sendSnapshotPart("snap", 3, 0, 3, QJsonObject{{"order", QJsonArray{orderRow("o1", "early")}}});
        h->hub->sendSnapshotPart("snap", 3, 0, 3, QJsonObject{{"order", QJsonArray{orderRow("o1", "first")}}});
        QVERIFY(!synced.wait(50));
        h->hub->sendSnapshotPart("snap", 3, 1, 3, QJsonObject{{"order", QJsonArray{orderRow("o2", "second")}}});
        QVERIFY(synced.wait());

        const QSqlDatabase db = h->db.database();
        QCOMPARE(comment(db, "o1"), QStringLiteral("first"));
        QCOMPARE(comment(db, "o2"), QStringLiteral("second"));
        QCOMPARE(comment(db, "o3"), QStringLiteral("third"));
        QVERIFY(comment(db, "o9").isEmpty());
        QCOMPARE(storedPosition(), (QJsonObject{{"epoch", h->hub->epoch()}, {"seq", 3}}));

        // Late parts change nothing; the feed continues after the snapshot's seq.
        h->hub->sendSnapshotPart("snap", 3, 0, 3, QJsonObject{{"order", QJsonArray{orderRow("o1", "late")}}});
        const qint64 next = h->hub->recordChange("order", "o1", orderRow("o1", "fed"));
        h->hub->sendFeed(4, next, h->hub->entries(4, next));
        QVERIFY(waitUntil([&] { return comment(db, "o1") == QLatin1String("fed"); }));
    }

    void feedWithOverlapAndGap()
    {
        goLive();
        for (int i = 1; i <= 3; ++i)
            h->hub->recordChange("order", QStringLiteral("o%1").arg(i), orderRow(QStringLiteral("o%1").arg(i), "hub"));
        const QSqlDatabase db = h->db.database();
        h->hub->sendFeed(1, 2, h->hub->entries(1, 2));
        QVERIFY(waitUntil([&] { return storedPosition().value("seq").toInteger() == 2; }));

        // An overlap: the entries already handed over are dropped, the rest applied.
        QJsonArray overlap = h->hub->entries(2, 3);
        QJsonObject repeated = overlap.at(0).toObject();
        repeated.insert("body", orderRow("o2", "applied twice"));
        overlap.replace(0, repeated);
        h->hub->sendFeed(2, 3, overlap);
        QVERIFY(waitUntil([&] { return storedPosition().value("seq").toInteger() == 3; }));
        QCOMPARE(comment(db, "o2"), QStringLiteral("hub"));
        QCOMPARE(comment(db, "o3"), QStringLiteral("hub"));

        // Already applied: ignored without a word. A gap: a new hello at once.
        RecordedLog log;
        h->hub->sendFeed(1, 3, h->hub->entries(1, 3));
        h->hub->sendFeed(6, 7, QJsonArray{});
        QVERIFY(h->hub->waitFor(MessageType::Hello, 2));
        QCOMPARE(log.count("[SYNC][LINK] op=feed status=gap expected=4 from=6"), 1);
        QCOMPARE(h->hub->last(MessageType::Hello).value("last_seq").toInteger(), 3);
    }

    void positionsPastWhatADoubleHolds_data()
    {
        QTest::addColumn<qint64>("seq");
        QTest::newRow("2^53 + 3") << (Q_INT64_C(1) << 53) + 3;
        QTest::newRow("near 2^63") << Q_INT64_C(9223372036854774809);
    }

    // The hub's journal ids travel, are stored and are read back as the 64-bit integers they are: the
    // feed goes on after them without a gap, and a new hello starts where the terminal stopped. An id
    // of the same size in a row lands as it is, and a change of it by one is a change.
    void positionsPastWhatADoubleHolds()
    {
        QFETCH(qint64, seq);
        RecordedLog log;
        goLive(seq - 1);
        QCOMPARE(h->hub->last(MessageType::Hello).value("last_seq").toInteger(), seq - 1);

        QJsonObject row = orderRow("o1", "at the id");
        row.insert("discount_id", seq);
        const qint64 recorded = h->hub->recordChange("order", "o1", row);
        QSqlQuery(h->hub->database()).exec(QStringLiteral("UPDATE sync SET id = %1 WHERE id = %2").arg(seq).arg(recorded));
        h->hub->sendFeed(seq, seq, h->hub->entries(seq, seq));
        const QSqlDatabase db = h->db.database();
        const auto discountId = [&] { return scalar(db, "SELECT discount_id FROM \"order\" WHERE uuid = 'o1'").toLongLong(); };
        QVERIFY(waitUntil([&] { return comment(db, "o1") == QLatin1String("at the id"); }));
        QCOMPARE(ENVRepo::selectENV(QStringLiteral("local-sync-position")),
                 QStringLiteral(R"({"epoch":"%1","seq":%2})").arg(h->hub->epoch()).arg(seq));
        QCOMPARE(h->journal->position().seq, seq);
        QCOMPARE(discountId(), seq);

        row.insert("comment", "after it");
        row.insert("discount_id", seq + 1);
        const qint64 next = h->hub->recordChange("order", "o1", row);
        QCOMPARE(next, seq + 1);
        h->hub->sendFeed(next, next, h->hub->entries(next, next));
        QVERIFY(waitUntil([&] { return comment(db, "o1") == QLatin1String("after it"); }));
        QCOMPARE(discountId(), seq + 1);
        QCOMPARE(log.count("status=gap"), 0);
        QCOMPARE(h->hub->received(MessageType::Hello).size(), 1);

        h->lan.setConnected(false);
        QVERIFY(h->hub->waitFor(MessageType::Hello, 2));
        QCOMPARE(h->hub->last(MessageType::Hello).value("last_seq").toInteger(), next);
    }

    void journalGapRetriesAfterDelay()
    {
        // Position of another epoch: the journal refuses the feed and the link greets again a second later.
        storePosition(QStringLiteral("old-epoch"), 0);
        h->startLink();
        QVERIFY(h->hub->waitFor(MessageType::Hello));
        h->hub->sendWelcome(QStringLiteral("feed"));
        RecordedLog log;
        const qint64 seq = h->hub->recordChange("order", "o1", orderRow("o1", "hub"));
        h->hub->sendFeed(1, seq, h->hub->entries(1, seq));
        QVERIFY(waitUntil([&] { return log.contains("[SYNC][LINK] op=feed status=gap after=0"); }));
        QCOMPARE(h->clock.activeTimers(), 1);
        h->clock.advance(999);
        QTest::qWait(20);
        QCOMPARE(h->hub->received(MessageType::Hello).size(), 1);
        h->clock.advance(1);
        QVERIFY(h->hub->waitFor(MessageType::Hello, 2));
    }

    void failingChangeSpacesOutTheSnapshots()
    {
        // A row of the hub's that this terminal can never store: every snapshot fails on it again.
        const QSqlDatabase db = h->db.database();
        QVERIFY(QSqlQuery(db).exec("CREATE TRIGGER poison BEFORE INSERT ON `order` WHEN NEW.comment = 'poison' "
                                   "BEGIN SELECT RAISE(ABORT, 'poisoned row'); END"));
        RecordedLog log;
        const auto snapshotRound = [&](const QString &id, const QString &comment) {
            QSignalSpy synced(h->link.get(), &SyncLink::synced);
            h->hub->sendWelcome(QStringLiteral("snapshot"));
            h->hub->sendSnapshotPart(id, 0, 0, 1,
                                     QJsonObject{{"order", QJsonArray{orderRow("o1", comment), orderRow("o2", "Main")}}});
            return synced.wait();
        };
        const qint64 seq = h->hub->recordChange("order", "o9", orderRow("o9", "hub"));

        h->startLink();
        const QList<qint64> pauses{1000, 2000, 4000, 8000};
        for (int round = 0; round < pauses.size(); ++round) {
            QVERIFY(h->hub->waitFor(MessageType::Hello, round + 1));
            QVERIFY(snapshotRound(QStringLiteral("s%1").arg(round), QStringLiteral("poison")));
            QCOMPARE(log.count("[SYNC][JOURNAL] op=apply status=error table=\"order\" key=\"o1\"", LogLevel::Critical),
                     round + 1);
            QCOMPARE(comment(db, "o2"), QStringLiteral("Main"));
            // The feed finds the position dropped; the next snapshot is asked only after a longer pause.
            h->hub->sendFeed(1, seq, h->hub->entries(1, seq));
            QVERIFY(waitUntil([&] { return h->clock.activeTimers() == 1; }));
            QCOMPARE(h->clock.nextDueIn(), pauses.at(round));
            h->clock.advance(pauses.at(round) - 1);
            QTest::qWait(10);
            QCOMPARE(h->hub->received(MessageType::Hello).size(), round + 1);
            h->clock.advance(1);
        }

        // Mended: the snapshot applies clean, and a later gap is retried after the usual second.
        QVERIFY(h->hub->waitFor(MessageType::Hello, pauses.size() + 1));
        QVERIFY(snapshotRound(QStringLiteral("clean"), QStringLiteral("Bar")));
        QCOMPARE(comment(db, "o1"), QStringLiteral("Bar"));
        QVERIFY(QSqlQuery(db).exec("DELETE FROM config WHERE key = 'local-sync-position'"));
        h->hub->sendFeed(1, seq, h->hub->entries(1, seq));
        QVERIFY(waitUntil([&] { return h->clock.activeTimers() == 1; }));
        QCOMPARE(h->clock.nextDueIn(), 1000);
    }

    void pushWithRejectedChange()
    {
        h->ownChange("c1", "order", "o1", orderRow("o1", "mine"));
        h->ownChange("c2", "order", "o2", orderRow("o2", "mine too"));
        QSignalSpy refused(h->link.get(), &SyncLink::error);
        goLive();

        QVERIFY(h->hub->waitFor(MessageType::Push));
        const QJsonObject push = h->hub->last(MessageType::Push);
        const QJsonArray changes = push.value("changes").toArray();
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).toObject().value("origin").toString(), LanSyncHarness::LinkNode);

        // c1 is taken and echoed back; c2 is refused and the hub's row replaces the local one.
        h->hub->recordPush(QJsonObject{{"from", push.value("from")}, {"changes", QJsonArray{changes.at(0)}}});
        h->hub->sendFeed(1, 1, h->hub->entries(1, 1));
        h->hub->sendPushResult({"c2"});
        QVERIFY(h->hub->waitFor(MessageType::Request));
        const QJsonObject fetch = h->hub->last(MessageType::Request);
        QCOMPARE(fetch.value("cmd").toString(), QStringLiteral("entity"));
        QCOMPARE(fetch.value("args").toObject(), (QJsonObject{{"table", "order"}, {"key", "o2"}}));
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused.at(0).at(1).toString().contains("o2"));

        const QSqlDatabase db = h->db.database();
        QCOMPARE(scalar(db, "SELECT upload_error FROM sync WHERE uuid = 'c2'").toString(), QStringLiteral("rejected"));
        QCOMPARE(scalar(db, "SELECT master_seq FROM sync WHERE uuid = 'c1'").toLongLong(), 1);
        h->hub->respond(fetch, {{"ok", true}, {"row", orderRow("o2", "hub's version")}});
        QVERIFY(waitUntil([&] { return comment(db, "o2") == QLatin1String("hub's version"); }));

        // Neither change goes out again.
        h->link->pushNow();
        QTest::qWait(50);
        QCOMPARE(h->hub->received(MessageType::Push).size(), 1);
    }

    void rosterAndUploadProgress()
    {
        h->ownChange("c1", "order", "o1", orderRow("o1", "mine"));
        goLive();
        QSignalSpy devicesChanged(h->link.get(), &SyncLink::devicesChanged);
        h->hub->sendRoster(QJsonArray{
            QJsonObject{{"uuid", "hub-node"}, {"name", "Main desk"}, {"terminal_user_id", 1},
                        {"real_terminal_user_id", 9}, {"is_master", true}},
            QJsonObject{{"uuid", "link-node"}, {"type", "waiter"}, {"terminal_user_id", 4}},
        });
        QVERIFY(devicesChanged.wait());
        const QList<LocalDevice> devices = h->link->devices();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).realTerminalUserId, 9);
        QVERIFY(devices.at(0).isMaster && !devices.at(1).isMaster);
        QCOMPARE(devices.at(1).realTerminalUserId, 4);
        QCOMPARE(devices.at(1).lastHeartbeat, h->clock.nowMs() / 1000);
        QVERIFY(devices.at(1).online);

        // The hub confirms c1 through its feed, then reports it uploaded to the cloud.
        QVERIFY(h->hub->waitFor(MessageType::Push));
        h->hub->recordPush(h->hub->last(MessageType::Push));
        h->hub->sendFeed(1, 1, h->hub->entries(1, 1));
        const QSqlDatabase db = h->db.database();
        QVERIFY(waitUntil([&] { return scalar(db, "SELECT master_seq FROM sync WHERE uuid = 'c1'").toLongLong() == 1; }));
        QSignalSpy uploaded(h->link.get(), &SyncLink::uploadedChanged);
        QJsonObject progress = makeEnvelope(MessageType::Uploaded, LanSyncHarness::HubNode, LanSyncHarness::LinkNode);
        progress.insert("uploaded", QJsonObject{{"up_to_seq", 1}, {"parked", QJsonArray()}});
        progress.insert("epoch", "another epoch");
        h->hub->send(progress);
        progress.insert("epoch", h->hub->epoch());
        h->hub->send(progress);
        QVERIFY(waitUntil([&] { return scalar(db, "SELECT is_sync FROM sync WHERE uuid = 'c1'").toInt() == 1; }));
        QVERIFY(waitUntil([&] { return !uploaded.isEmpty(); }));

        // Losing the hub empties the device list.
        h->lan.setConnected(false);
        h->mqtt.setConnected(false);
        QVERIFY(h->link->devices().isEmpty());
    }

    void requestOutcomes()
    {
        goLive();
        QFuture<QJsonObject> answered = h->link->request("pairing_code", {{"user_id", 3}});
        QFuture<QJsonObject> refused = h->link->request("pairing_code", {{"user_id", 0}});
        QFuture<QJsonObject> unanswered = h->link->request("take_task", {});
        QVERIFY(h->hub->waitFor(MessageType::Request, 3));
        const QList<QJsonObject> requests = h->hub->received(MessageType::Request);
        h->hub->respond(requests.at(0), {{"ok", true}, {"code", "123456"}});
        h->hub->respond(requests.at(1), {{"ok", false}, {"error_message", "Не указан пользователь"}});
        h->hub->respond(requests.at(0), {{"ok", false}}); // a second answer is ignored
        QVERIFY(waitUntil([&] { return answered.isFinished() && refused.isFinished(); }));
        QCOMPARE(answered.result().value("code").toString(), QStringLiteral("123456"));
        QCOMPARE(refused.result().value("error_message").toString(), QStringLiteral("Не указан пользователь"));

        QVERIFY(!unanswered.isFinished());
        h->lan.setConnected(false);
        h->mqtt.setConnected(false);
        QVERIFY(unanswered.isFinished());
        try {
            unanswered.result();
            QFAIL("a request outlived the channel");
        } catch (const TextException &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Нет связи с главной кассой"));
        }
        QFuture<QJsonObject> offline = h->link->request("pairing_code", {{"user_id", 3}});
        QVERIFY(offline.isFinished());
    }

    // The link goes while the hub holds one request and the journal reads for another and for a
    // push: what comes back afterwards finds no link to call, and the callers' futures end rather
    // than wait for ever.
    void linkGoneWithWorkInFlightTouchesNothing()
    {
        goLive();
        h->ownChange("c1", "order", "o1", orderRow("o1", "mine"));
        QFuture<QJsonObject> held = h->link->request("take_task", {});
        QVERIFY(h->hub->waitFor(MessageType::Request));
        QFuture<QJsonObject> reading = h->link->request("pairing_code", {{"user_id", 3}});
        h->link->pushNow();
        const qsizetype pushes = h->hub->received(MessageType::Push).size();

        h->link.reset();

        h->hub->respond(h->hub->last(MessageType::Request), {{"ok", true}, {"taken", true}});
        QVERIFY(waitUntil([&] { return held.isFinished() && reading.isFinished(); }));
        QVERIFY(held.isCanceled());
        QVERIFY(reading.isCanceled());
        QTest::qWait(50);
        QCOMPARE(h->hub->received(MessageType::Request).size(), 1);
        QCOMPARE(h->hub->received(MessageType::Push).size(), pushes);
    }

    // A re-hello waiting on the clock goes with the link.
    void linkGoneWithRehelloPendingTouchesNothing()
    {
        storePosition(QStringLiteral("old-epoch"), 0);
        h->startLink();
        QVERIFY(h->hub->waitFor(MessageType::Hello));
        h->hub->sendWelcome(QStringLiteral("feed"));
        const qint64 seq = h->hub->recordChange("order", "o1", orderRow("o1", "hub"));
        h->hub->sendFeed(1, seq, h->hub->entries(1, seq));
        QVERIFY(waitUntil([&] { return h->clock.activeTimers() == 1; }));

        h->link.reset();

        QCOMPARE(h->clock.activeTimers(), 0);
        h->clock.advance(60000);
        QTest::qWait(20);
        QCOMPARE(h->hub->received(MessageType::Hello).size(), 1);
    }

    void orderNumbersFromHubAndLocally()
    {
        PointConfig point;
        point.type_numbering_orders = QStringLiteral("point_without_deleted");
        h->env->pointConfig.set(point);
        LogicService logic(h->env.get());
        OrderNumberService service(h->env.get(), &logic);
        QString failure;

        // Without a link the terminal numbers its orders itself.
        QCOMPARE(service.orderNumber("a", "s1"), QStringLiteral("1"));
        QCOMPARE(service.orderNumber("b", "s1"), QStringLiteral("2"));
        const QString issued = ENVRepo::selectENV("order-numbers");

        goLive();
        service.setLink(h->link.get());
        QCOMPARE(numberThroughHub(*h, service, [&](const QJsonObject &request) {
                     QCOMPARE(request.value("args").toObject(),
                              (QJsonObject{{"order_uuid", "new-order"}, {"shift_uuid", "s1"}}));
                     h->hub->respond(request, {{"ok", true}, {"number", "41"}});
                 }, &failure),
                 QStringLiteral("41"));
        QCOMPARE(numberThroughHub(*h, service, [&](const QJsonObject &request) {
                     h->hub->respond(request, {{"ok", false},
                                               {"error_message", "Смена уже закрыта"},
                                               {"error_description", "Заказ нельзя создать в закрытой смене"}});
                 }, &failure),
                 QString());
        QCOMPARE(failure, QStringLiteral("Смена уже закрыта"));

        // A hub that never answers does not hold the order back: the number comes from the local orders.
        RecordedLog log;
        service.setHubWaitMs(30);
        QCOMPARE(numberThroughHub(*h, service, [](const QJsonObject &) {}, &failure), QStringLiteral("1"));
        QCOMPARE(log.count("[ORDER][NUMBER] op=hub status=unreachable"), 1);
        QCOMPARE(ENVRepo::selectENV("order-numbers"), issued);

        // No channel to the hub: the same fallback at once.
        h->lan.setConnected(false);
        h->mqtt.setConnected(false);
        service.setHubWaitMs(OrderNumberService::DefaultHubWaitMs);
        QCOMPARE(numberThroughHub(*h, service, [](const QJsonObject &) {}, &failure, false), QStringLiteral("1"));

        // A link that goes away before it could ask the hub: the caller is released, not left waiting.
        auto doomed = std::make_unique<SyncLink>(h->env.get(), h->journal.get());
        service.setLink(doomed.get());
        QFuture<QString> number = QtConcurrent::run([&service] { return service.orderNumber("late", "s1"); });
        QThread::msleep(50); // the question is posted to the link, whose thread does not run events meanwhile
        service.setLink(nullptr);
        doomed.reset();
        QVERIFY(waitUntil([&] { return number.isFinished(); }));
        QCOMPARE(number.result(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestSyncLink)
#include "tst_synclink.moc"
