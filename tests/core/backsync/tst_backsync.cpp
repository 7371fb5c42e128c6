#include "fakecloudserver.h"
#include "pointdbfixture.h"
#include "recordedlog.h"
#include "testnetworkclock.h"
#include "testsupport.h"

#include "services/env/appenv.h"
#include "services/syncdb/backsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/synctables.h"
#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/kktlogsarchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThreadPool>
#include <QUuid>
#include <QtTest>

#include <algorithm>
#include <memory>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;
Q_DECLARE_METATYPE(FakeCloudServer::Answer)

namespace {

bool isToken(const Request &request)
{
    return request.path == QLatin1String("/terminal/v1/oauth/token");
}

bool isSyncDb(const Request &request)
{
    return request.path == QLatin1String("/terminal/v2/sync-db");
}

QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

Answer tokenAnswer()
{
    return Answer::json(200, json(QJsonObject{{"access_token", "a1"}, {"refresh_token", "r1"}, {"expires_in", 3600}}));
}

QJsonArray changesOf(const Request &request)
{
    const bool packed = request.header("Content-Encoding") == "gzip";
    return QJsonDocument::fromJson(packed ? gunzip(request.body) : request.body).array();
}

QStringList entitiesOf(const Request &request)
{
    QStringList uuids;
    for (const QJsonValue &change : changesOf(request))
        uuids.append(change.toObject().value("fields").toObject().value("uuid").toString());
    return uuids;
}

QList<QVariantList> rows(const QString &sql)
{
    QList<QVariantList> result;
    QSqlQuery query(QSqlDatabase::database());
    if (!query.exec(sql))
        qFatal("%s", qPrintable(sql));
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        result.append(row);
    }
    return result;
}

void exec(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database());
    if (!query.exec(sql))
        qFatal("%s", qPrintable(sql));
}

int count(const QString &sql)
{
    return rows(sql).first().first().toInt();
}

Answer accepted()
{
    return Answer::json(200, R"({"tables":{},"timestamp":0})");
}

// No answer at all: the request ends by its time-out.
Answer silence()
{
    return Answer{200, {}, "{}", Answer::Delivery::Never};
}

// The entities of every exchange that carried changes, one list per exchange.
QList<QStringList> sentBatches(const QList<Request> &requests)
{
    QList<QStringList> batches;
    for (const Request &request : requests)
        if (!changesOf(request).isEmpty())
            batches.append(entitiesOf(request));
    return batches;
}

QStringList named(const QString &prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

// Changes per exchange that carried any.
QList<int> changeCounts(const QList<Request> &requests)
{
    QList<int> counts;
    for (const Request &request : requests)
        if (!changesOf(request).isEmpty())
            counts.append(int(changesOf(request).size()));
    return counts;
}

} // namespace

// The cloud upload service against the loopback back end, over a migrated point database.
class TestBackSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offlineEndsTheFirstWaitWithoutRequests();
    void onlineStartsACycleAndStopEndsIt();
    void localDataEndsTheFirstWaitAtRun_data();
    void localDataEndsTheFirstWaitAtRun();
    void stopDuringAPassWaitsForItAndKeepsTheRows();
    void quitGivesUpAnUnansweredRequestAndKeepsTheRows_data();
    void quitGivesUpAnUnansweredRequestAndKeepsTheRows();
    void stopWaitsForAForcedSyncToEnd_data();
    void stopWaitsForAForcedSyncToEnd();
    void journalPassesKeepTheirThreadWhileThePoolIsBusy();
    void disabledPassesDoNothing();
    void downloadOnlyPasses_data();
    void downloadOnlyPasses();
    void clockWarningAbove300Seconds_data();
    void clockWarningAbove300Seconds();
    void hubMergesRowsPerEntity();
    void storedColumnsAreSentAsTheDriverReadsThem_data();
    void storedColumnsAreSentAsTheDriverReadsThem();
    void batchGoesOutInTableOrderNamedAsStored();
    void hubFindsTheRefusedEntityByHalving();
    void hubServerFailureRetriesOnceThenQuarantines();
    void serverFailureQuarantinesAreReleasedHourly();
    void releasedRowsGoOutAfterTheBacklogPassedThem();
    void neverUploadedEntityHoldsItsDependants_data();
    void neverUploadedEntityHoldsItsDependants();
    void batchShrinksAfterTransportFailures_data();
    void batchShrinksAfterTransportFailures();
    void batchGrowsBackAfterTwentyFullBatches();
    void nothingIsLostAfterAFailedExchange_data();
    void nothingIsLostAfterAFailedExchange();
    void backlogGoesOutOnceAcrossFailures_data();
    void backlogGoesOutOnceAcrossFailures();
    void unwrittenMarksSendTheirRowsAgain();
    void killedUploadLosesNothing();
    void pendingCountEndsAtNoughtAfterABacklog();
    void backlogMarksGoToDiskTogetherWithTheNewestTime_data();
    void backlogMarksGoToDiskTogetherWithTheNewestTime();
    void nextBatchIsTheJournalAsItStandsWhenSent_data();
    void nextBatchIsTheJournalAsItStandsWhenSent();
    void failedBatchLeavesTheBatchAfterItUnsentAndUnmarked_data();
    void failedBatchLeavesTheBatchAfterItUnsentAndUnmarked();
    void bodyWrittenAheadCarriesTheTimeItIsSent();
    void documentsGoToTheirResources();
    void refusedDocumentIsParkedWithItsLaterRows();
    void documentFailuresAreCountedToFive_data();
    void documentFailuresAreCountedToFive();
    void unsendableDocumentsWaitWithTheirReason_data();
    void unsendableDocumentsWaitWithTheirReason();
    void immediateWrite_data();
    void immediateWrite();

private:
    void makeService(const QString &appName, bool hub, int userId = 7);
    QString addJournalRow(const QString &table, const QString &entity, const QJsonObject &body);
    // Pending rows of clients named prefix0, prefix1, ..., one row each.
    void addClients(const QString &prefix, int number);
    QString addDocument(const QString &name, const QString &entity, const QJsonObject &body);
    void pass();
    void documentPass();
    // While on, a request that the back end leaves unanswered runs out of time as soon as the back end
    // has it, on the next turn of the event loop.
    void runOutUnanswered(bool on);
    void setBatchRows(int rows);
    QStringList uploadedEntities();
    QList<Request> syncRequests() const;

    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<RecordedLog> m_log;
    std::unique_ptr<TestNetworkClock> m_clock;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<VLAPI> m_api;
    std::unique_ptr<VLApiService> m_cloud;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<BackSyncDBService> m_service;
    FakeCloudServer::Handler m_handler;
    bool m_runOutUnanswered = false;
    std::atomic<qint64> m_monotonicMs{1000};
};

void TestBackSync::initTestCase()
{
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    qApp->setApplicationVersion("1.2.0");
    qApp->setProperty("VERSION_CODE", "144");
    qApp->setProperty("LONG_APP_NAME", "waiter");
}

void TestBackSync::init()
{
    m_db = std::make_unique<TestSupport::PointDbFixture>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<RecordedLog>();
    m_clock = std::make_unique<TestNetworkClock>();
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    sharedNetworkAccessManager()->clearConnectionCache();
    m_handler = [](const Request &) { return Answer::json(200, R"({"tables":{},"timestamp":0})"); };
    m_runOutUnanswered = false;
    m_server->setHandler([this](const Request &request) {
        if (isToken(request))
            return tokenAnswer();
        const Answer answer = m_handler(request);
        if (m_runOutUnanswered && answer.delivery == Answer::Delivery::Never)
            QTimer::singleShot(0, m_server.get(), [this] { m_clock->runOutTimeouts(); });
        return answer;
    });
}

void TestBackSync::cleanup()
{
    if (m_service)
        m_service->stop();
    m_service.reset();
    m_journal.reset();
    m_cloud.reset();
    m_api.reset();
    m_env.reset();
    m_server.reset();
    m_clock.reset();
    m_log.reset();
    m_db.reset();
    sharedNetworkAccessManager()->clearConnectionCache();
}

void TestBackSync::makeService(const QString &appName, bool hub, int userId)
{
    qApp->setProperty("SHORT_APP_NAME", appName);
    m_env = std::make_unique<AppEnv>();
    m_env->terminalUuid.set("terminal-1");
    m_env->domain.set("point");
    if (hub) {
        TermianlConfig terminal;
        terminal.user_id = userId;
        terminal.is_master = true;
        m_env->terminalConfig.set(terminal);
    } else {
        WaiterConfig waiter;
        waiter.user_id = userId;
        m_env->waiterConfig.set(waiter);
    }
    m_api = std::make_unique<VLAPI>();
    m_cloud = std::make_unique<VLApiService>(m_env.get(), m_api.get());
    m_cloud->setPositionSourceFactory([](QObject *) { return nullptr; });
    m_env->host.set(FakeCloudServer::cloudHost());
    // The point's sign-in leaves the client with its domain and a token.
    QVERIFY(TestSupport::waitForFuture(m_cloud->requestToken("point")));
    m_server->clearRequests();
    m_journal = std::make_unique<LocalSync::SyncJournal>(m_env.get());
    m_service = std::make_unique<BackSyncDBService>(m_api.get(), m_env.get(), m_journal.get());
    m_service->setClock([this] { return m_monotonicMs.load(); });
}

void TestBackSync::addClients(const QString &prefix, int number)
{
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    for (int i = 0; i < number; ++i) {
        const QString entity = prefix + QString::number(i);
        addJournalRow("client", entity, {{"uuid", entity}});
    }
    db.commit();
}

QString TestBackSync::addJournalRow(const QString &table, const QString &entity, const QJsonObject &body)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery query(QSqlDatabase::database());
    query.prepare("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) VALUES (?, ?, ?, ?, 0, 7)");
    query.addBindValue(uuid);
    query.addBindValue(entity);
    query.addBindValue(table);
    query.addBindValue(QString::fromUtf8(json(body)));
    if (!query.exec())
        qFatal("journal row");
    return uuid;
}

QString TestBackSync::addDocument(const QString &name, const QString &entity, const QJsonObject &body)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery query(QSqlDatabase::database());
    query.prepare("INSERT INTO http_sync (uuid, entity_uuid, name, body, is_sync) VALUES (?, ?, ?, ?, 0)");
    query.addBindValue(uuid);
    query.addBindValue(entity);
    query.addBindValue(name);
    query.addBindValue(QString::fromUtf8(json(body)));
    if (!query.exec())
        qFatal("document row");
    return uuid;
}

// One journal and one document pass, as a forced synchronisation runs them.
void TestBackSync::pass()
{
    QVERIFY(TestSupport::waitForFuture(m_service->forciblySync()));
}

void TestBackSync::documentPass()
{
    pass();
}

void TestBackSync::runOutUnanswered(bool on)
{
    m_clock->holdTimeouts(on);
    m_runOutUnanswered = on;
}

void TestBackSync::setBatchRows(int rows)
{
    SyncConfig config = m_env->syncConfig.get();
    config.rows_to_sent = rows;
    m_env->syncConfig.set(config);
}

QStringList TestBackSync::uploadedEntities()
{
    QStringList entities;
    for (const QVariantList &row : rows("SELECT entity_uuid FROM sync WHERE is_sync = 1 ORDER BY id"))
        entities.append(row.first().toString());
    return entities;
}

QList<Request> TestBackSync::syncRequests() const
{
    QList<Request> found;
    for (const Request &request : m_server->requests())
        if (isSyncDb(request))
            found.append(request);
    return found;
}

void TestBackSync::offlineEndsTheFirstWaitWithoutRequests()
{
    makeService("wt", false);
    QSignalSpy order(m_service.get(), &BackSyncDBService::waitingFirstSyncChanged);
    QSignalSpy first(m_service.get(), &ISyncDBService::firstSyncFinished);
    QSignalSpy finished(m_service.get(), &ISyncDBService::syncFinished);
    // A fresh service does nothing on its own.
    QTest::qWait(50);
    QCOMPARE(first.count(), 0);
    m_env->isOnline.set(false);
    QCOMPARE(order.count(), 1);
    QCOMPARE(first.count(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_service->waitingFirstSync());
    QCOMPARE(m_server->requestCount(), 0);
    // The wait ends once; stop() opens a new one and says so once.
    m_service->run();
    QCOMPARE(first.count(), 1);
    m_service->stop();
    m_service->stop();
    QCOMPARE(order.count(), 2);
    QVERIFY(m_service->waitingFirstSync());
}

void TestBackSync::onlineStartsACycleAndStopEndsIt()
{
    makeService("wt", false);
    SyncConfig config;
    config.http_sync_ms = 3600000;
    m_env->syncConfig.set(config);
    QSignalSpy first(m_service.get(), &ISyncDBService::firstSyncFinished);
    m_env->isOnline.set(false);
    m_server->clearRequests();
    first.clear();
    m_service->stop();
    m_env->isOnline.set(true); // stopped: the flag is not heard
    m_env->isOnline.set(false);
    QCOMPARE(first.count(), 0);
    m_service->run(); // offline: the new wait ends, no request
    QCOMPARE(first.count(), 1);
    QCOMPARE(m_server->requestCount(), 0);
    m_env->isOnline.set(true);
    QSignalSpy finished(m_service.get(), &ISyncDBService::syncFinished);
    QTRY_COMPARE(syncRequests().size(), 1);
    QTRY_COMPARE(finished.count(), 1);
    QTest::qWait(50); // the pass's end schedules the next cycle
    // run() while a cycle is scheduled starts no second one.
    QVERIFY(!m_service->waitingFirstSync());
    m_service->run();
    QTest::qWait(100);
    QCOMPARE(syncRequests().size(), 1);
    m_service->stop();
    QFuture<void> forced = m_service->forciblySync();
    QVERIFY(forced.isFinished());
    m_env->isOnline.set(false);
    m_env->isOnline.set(true);
    QTest::qWait(100);
    QCOMPARE(syncRequests().size(), 1);
}

void TestBackSync::localDataEndsTheFirstWaitAtRun_data()
{
    QTest::addColumn<qint64>("lastUpdate");
    QTest::addColumn<bool>("beforeThePass");
    QTest::newRow("synchronised before") << qint64(1) << true;
    QTest::newRow("never synchronised") << qint64(0) << false;
}

void TestBackSync::localDataEndsTheFirstWaitAtRun()
{
    QFETCH(qint64, lastUpdate);
    QFETCH(bool, beforeThePass);
    makeService("wt", false);
    m_env->lastUpdate.set(lastUpdate);
    QSignalSpy finished(m_service.get(), &ISyncDBService::syncFinished);
    bool released = false;
    bool passEndedAtRelease = false;
    // The receiver ends with this function: a later release must not write its finished locals.
    QObject scope;
    connect(m_service.get(), &ISyncDBService::firstSyncFinished, &scope, [&] {
        released = true;
        passEndedAtRelease = m_log->contains("[SYNC] op=sent status=ok");
    });
    m_service->run();
    QVERIFY(m_service->waitingFirstSync()); // released on a later turn of the event loop, not inside run()
    QTRY_VERIFY(m_log->contains("[SYNC] op=sent status=ok"));
    QTRY_VERIFY(released);
    QCOMPARE(passEndedAtRelease, !beforeThePass);
    QCOMPARE(m_log->count("[SYNC] op=firstSync status=released reason=local_data"), beforeThePass ? 1 : 0);
    // The release says the sync finished on its own; then the pass says so again.
    QTRY_COMPARE(finished.count(), beforeThePass ? 2 : 1);
    QCOMPARE(syncRequests().size(), 1);
}

void TestBackSync::stopDuringAPassWaitsForItAndKeepsTheRows()
{
    makeService("tr", true);
    addJournalRow("client", "c1", {{"uuid", "c1"}});
    SyncConfig config;
    config.http_sync_ms = 0; // a pass's end would start the next cycle at once
    m_env->syncConfig.set(config);
    m_clock->holdTimeouts();
    m_handler = [](const Request &) { return silence(); };
    m_service->run();
    QTRY_COMPARE(syncRequests().size(), 1);
    QVERIFY(!m_log->contains("[SYNC][HTTP] op=sent status=error"));
    // The request runs out of time while stop() waits for the pass.
    QObject scope;
    QTimer::singleShot(0, &scope, [this] { m_clock->runOutTimeouts(); });
    m_service->stop();
    // The pass ended (by its time-out) before stop() returned.
    QVERIFY(m_log->contains("[SYNC][HTTP] op=sent status=error"));
    QVERIFY(m_service->waitingFirstSync());
    m_clock->holdTimeouts(false);
    m_handler = [](const Request &) { return accepted(); };
    QTest::qWait(100);
    QCOMPARE(syncRequests().size(), 1); // no cycle after stop()
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND upload_error IS NULL"), 1);
    m_service->run();
    QTRY_COMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), 1);
}

void TestBackSync::quitGivesUpAnUnansweredRequestAndKeepsTheRows_data()
{
    QTest::addColumn<bool>("finalUpload");
    QTest::newRow("final upload of the hub, then stop") << true;
    QTest::newRow("stop alone") << false;
}

void TestBackSync::quitGivesUpAnUnansweredRequestAndKeepsTheRows()
{
    QFETCH(bool, finalUpload);
    makeService("tr", true);
    addJournalRow("client", "c1", {{"uuid", "c1"}});
    addDocument("orders", "o1", {{"type_operation", "post"}, {"uuid", "o1"}});
    SyncConfig config;
    config.http_sync_ms = 3600000;
    m_env->syncConfig.set(config);
    // The back end takes the requests and never answers; their own 30 s time-out is left as it is.
    m_handler = [](const Request &) { return silence(); };
    m_service->run();
    QTRY_COMPARE(syncRequests().size(), 1);
    QTRY_VERIFY(m_server->requestCount() >= 2); // the document is on its way too

    // While the quit waits, the service's clock moves to just short of the limit, then to it.
    QObject scope;
    bool gaveUpEarly = true;
    QTimer::singleShot(0, &scope, [this] { m_monotonicMs += BackSyncDBService::quitWaitMs - 1; });
    QTimer::singleShot(50, &scope, [this, &gaveUpEarly] {
        gaveUpEarly = m_log->contains("[SYNC] op=wait status=given_up");
        m_monotonicMs += 1;
    });
    if (finalUpload)
        m_service->syncAndWait(BackSyncDBService::quitWaitMs);
    m_service->stop();
    QVERIFY(!gaveUpEarly);
    QCOMPARE(m_log->count("[SYNC] op=wait status=given_up waited_ms=5000"), 1);
    // Given up, not timed out, and not reported as a failure of the back end.
    QVERIFY(!m_log->contains("status=error"));
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND upload_error IS NULL"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM http_sync WHERE is_sync = 0 AND upload_error IS NULL"), 1);

    // The next start sends what the quit left.
    m_handler = [](const Request &) { return accepted(); };
    m_service->run();
    QTRY_COMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), 1);
    QTRY_COMPARE(count("SELECT COUNT(*) FROM http_sync WHERE is_sync = 1"), 1);
}

// A forced synchronisation goes on from its journal pass to its document pass on the pool thread that
// ended the journal pass; stop() returns only once that step is taken, and the service can go at once.
void TestBackSync::stopWaitsForAForcedSyncToEnd_data()
{
    QTest::addColumn<QString>("journalEnd");
    QTest::addColumn<int>("journalRowsSent");
    QTest::newRow("the back end answers") << "answer" << 1;
    QTest::newRow("the request times out") << "time-out" << 0;
    QTest::newRow("the quit gives the request up") << "give up" << 0;
}

void TestBackSync::stopWaitsForAForcedSyncToEnd()
{
    QFETCH(QString, journalEnd);
    QFETCH(int, journalRowsSent);
    makeService("tr", true);
    addJournalRow("client", "c1", {{"uuid", "c1"}});
    addDocument("orders", "o1", {{"type_operation", "post"}, {"uuid", "o1"}});
    const bool answers = journalEnd == QLatin1String("answer");
    const bool timesOut = journalEnd == QLatin1String("time-out");
    if (timesOut)
        m_clock->holdTimeouts();
    m_handler = [answers](const Request &) { return answers ? accepted() : silence(); };

    QObject scope;
    QFuture<void> forced = m_service->forciblySync();
    if (!answers) {
        // The back end holds the journal request while stop() waits; it runs out of time, or the
        // quit gives it up, only then.
        QTRY_COMPARE(syncRequests().size(), 1);
        if (timesOut)
            QTimer::singleShot(0, &scope, [this] { m_clock->runOutTimeouts(); });
        else
            QTimer::singleShot(0, &scope, [this] { m_monotonicMs += BackSyncDBService::quitWaitMs; });
    }
    m_service->stop();
    QVERIFY(forced.isFinished());
    QVERIFY(!forced.isCanceled());
    // The core lets the service go right after stop().
    m_service.reset();
    QTest::qWait(50);

    QCOMPARE(syncRequests().size(), m_server->requestCount()); // stop() came first: no document pass
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), journalRowsSent);
    QCOMPARE(count("SELECT COUNT(*) FROM http_sync WHERE is_sync = 0 AND upload_error IS NULL"), 1);
}

// A backlog's passes run one after another on the service's own thread, the same for each, and go out
// while every thread of the shared pool is taken by other work.
void TestBackSync::journalPassesKeepTheirThreadWhileThePoolIsBusy()
{
    makeService("tr", true);
    setBatchRows(1);
    addClients("c", 3);
    QList<QThread *> threads;
    connect(m_service.get(), &ISyncDBService::syncFinished, this,
            [&threads] { threads.append(QThread::currentThread()); }, Qt::DirectConnection);
    QThreadPool *pool = QThreadPool::globalInstance();
    const int busy = pool->maxThreadCount();
    // Shared with the tasks: a failed check leaves before they end.
    const auto started = std::make_shared<QSemaphore>();
    const auto released = std::make_shared<QSemaphore>();
    for (int i = 0; i < busy; ++i)
        pool->start([started, released] {
            started->release();
            released->acquire();
        });
    started->acquire(busy);
    bool passed = true;
    for (int i = 0; i < 4 && passed; ++i)
        passed = TestSupport::waitForFuture(m_service->forciblySync(), 5000);
    released->release(busy);
    QVERIFY(passed);
    QCOMPARE(threads.size(), 4);
    QCOMPARE(QSet<QThread *>(threads.cbegin(), threads.cend()).size(), 1);
    QVERIFY(threads.first() != QThread::currentThread());
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), 3);
}

void TestBackSync::disabledPassesDoNothing()
{
    makeService("tr", true);
    m_env->syncConfig.set(SyncConfig(QJsonObject{{"enabled", false}}));
    addJournalRow("order", "o1", {{"uuid", "o1"}});
    addDocument("orders", "o1", {{"type_operation", "post"}, {"uuid", "o1"}});
    QSignalSpy finished(m_service.get(), &ISyncDBService::syncFinished);
    pass();
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(SyncConfig(QJsonObject{{"http_sync_ms", "5000"}}).http_sync_ms, 30000);
}

void TestBackSync::downloadOnlyPasses_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("link") << 7 << QStringList{"config"};
    QTest::newRow("LAN sync off") << 0 << LocalSync::syncedTables();
}

void TestBackSync::downloadOnlyPasses()
{
    QFETCH(int, userId);
    QFETCH(QStringList, asked);
    makeService("wt", false, userId);
    addJournalRow("order", "o1", {{"uuid", "o1"}}); // only a hub sends journal rows
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    m_handler = [now](const Request &) {
        return Answer::json(200, json(QJsonObject{
                                     {"tables", QJsonObject{{"config", QJsonArray{QJsonObject{
                                                    {"uuid", "c1"}, {"key", "cloud-key"}, {"value", "\"v\""}}}}}},
                                     {"timestamp", now}}));
    };
    QSignalSpy tables(m_service.get(), &ISyncDBService::tableSyncing);
    QSignalSpy uploaded(m_service.get(), &BackSyncDBService::uploaded);
    pass();
    const QList<Request> requests = syncRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(changesOf(requests.first()).size(), 0);
    QStringList requested;
    for (const auto &item : requests.first().query)
        if (item.first == "return_only[]")
            requested.append(item.second);
    QCOMPARE(requested, asked);
    // Never synchronised: the window starts one period before the epoch.
    QCOMPARE(requests.first().queryValue("updated_after"), QStringLiteral("1969-12-31T23:59:30.000Z"));
    QCOMPARE(tables.count(), 1);
    QCOMPARE(m_env->lastUpdate.get(), now);
    QCOMPARE(rows("SELECT value FROM config WHERE key = 'last_update'").size(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND upload_error IS NULL"), 1);
    QCOMPARE(uploaded.count(), 0);
}

void TestBackSync::clockWarningAbove300Seconds_data()
{
    QTest::addColumn<int>("ahead");
    QTest::addColumn<int>("warnings");
    QTest::newRow("300 s") << 300 << 0;
    QTest::newRow("400 s") << 400 << 1;
}

void TestBackSync::clockWarningAbove300Seconds()
{
    QFETCH(int, ahead);
    QFETCH(int, warnings);
    makeService("wt", false);
    m_handler = [ahead](const Request &) {
        return Answer::json(200, json(QJsonObject{{"tables", QJsonObject{}},
                                                  {"timestamp", QDateTime::currentSecsSinceEpoch() + ahead}}));
    };
    QSignalSpy error(m_service.get(), &IService::error);
    pass();
    QCOMPARE(error.count(), warnings);
    if (warnings)
        QCOMPARE(error.first().at(0).toString(), QStringLiteral("Неправильно установлено время!"));
}

void TestBackSync::hubMergesRowsPerEntity()
{
    makeService("tr", true);
    addJournalRow("order", "o1", {{"uuid", "o1"}, {"sum", 100}, {"comment", "a"}});
    addJournalRow("order", "o1", {{"uuid", "o1"}, {"sum", 250}});
    addJournalRow("order", "o1", {{"uuid", "o1"}, {"status", "closed"}});
    QSignalSpy uploaded(m_service.get(), &BackSyncDBService::uploaded);
    pass();
    QList<Request> requests = syncRequests();
    QVERIFY(!requests.isEmpty());
    const QJsonArray changes = changesOf(requests.last());
    QCOMPARE(changes.size(), 1);
    const QJsonObject fields = changes.first().toObject().value("fields").toObject();
    QCOMPARE(fields.value("sum").toInt(), 250);
    QCOMPARE(fields.value("comment").toString(), QStringLiteral("a"));
    QCOMPARE(fields.value("status").toString(), QStringLiteral("closed"));
    QCOMPARE(fields.value("updated_by").toInt(), 7);
    QVERIFY(fields.value("updated_at").toString().endsWith('Z'));
    QCOMPARE(rows("SELECT COUNT(*) FROM sync WHERE is_sync = 1").first().first().toInt(), 3);
    QVERIFY(!uploaded.isEmpty());
    QCOMPARE(uploaded.last().at(0).toLongLong(), rows("SELECT MAX(id) FROM sync").first().first().toLongLong());
}

void TestBackSync::storedColumnsAreSentAsTheDriverReadsThem_data()
{
    QTest::addColumn<QString>("updatedBy");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("sentBy");
    QTest::addColumn<QJsonObject>("sentFields");

    const QJsonObject stored{{"uuid", "c1"}, {"firstname", "Гость"}};
    QTest::newRow("integer author") << "7" << "'{\"uuid\":\"c1\",\"firstname\":\"Гость\"}'" << 7 << stored;
    QTest::newRow("author as text") << "'12abc'" << "'{\"uuid\":\"c1\",\"firstname\":\"Гость\"}'" << 0 << stored;
    QTest::newRow("author as a fraction") << "2.75" << "'{\"uuid\":\"c1\",\"firstname\":\"Гость\"}'" << 3 << stored;
    QTest::newRow("no author") << "NULL" << "'{\"uuid\":\"c1\",\"firstname\":\"Гость\"}'" << 0 << stored;
    QTest::newRow("body as a blob") << "7" << "CAST('{\"uuid\":\"c1\"}' AS BLOB)" << 7 << QJsonObject{{"uuid", "c1"}};
    QTest::newRow("body not JSON") << "7" << "'nonsense'" << 7 << QJsonObject();
}

void TestBackSync::storedColumnsAreSentAsTheDriverReadsThem()
{
    QFETCH(QString, updatedBy);
    QFETCH(QString, body);
    QFETCH(int, sentBy);
    QFETCH(QJsonObject, sentFields);
    makeService("tr", true);
    exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) "
                        "VALUES ('r1', 'c1', 'client', %1, 0, %2)")
             .arg(body, updatedBy));
    pass();
    const QList<Request> requests = syncRequests();
    QVERIFY(!requests.isEmpty());
    const QJsonArray changes = changesOf(requests.last());
    QCOMPARE(changes.size(), 1);
    QJsonObject fields = changes.first().toObject().value("fields").toObject();
    QCOMPARE(fields.take("updated_by").toInt(), sentBy);
    QVERIFY(fields.take("updated_at").toString().endsWith('Z'));
    QCOMPARE(fields, sentFields);
}

// A batch's entities go out table by table in the tables' order, each table's in journal order, tables
// the order does not know last; every table is named as the driver reads its stored name, whatever the
// rows before it were named.
void TestBackSync::batchGoesOutInTableOrderNamedAsStored()
{
    makeService("tr", true);
    const QList<QPair<QString, QString>> stored{
        {"'order'", "o1"}, {"'client'", "c1"}, {"'zz'", "z1"}, {"'order'", "o2"},
        {"CAST(X'6f72646572ff' AS TEXT)", "bad"}, {"'shift'", "s1"}, {"'client'", "c2"},
        {"'клиент'", "k1"}, {"'client'", "c3"}, {"5", "n1"}, {"'order'", "o1"}};
    for (int i = 0; i < stored.size(); ++i)
        exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) "
                            "VALUES ('r%1', '%2', %3, '{\"uuid\":\"%2\"}', 0, 7)")
                 .arg(i)
                 .arg(stored.at(i).second, stored.at(i).first));
    const QString badName = rows("SELECT name FROM sync WHERE entity_uuid = 'bad'").first().first().toString();
    pass();
    const QList<Request> requests = syncRequests();
    QVERIFY(!requests.isEmpty());
    QStringList sent;
    for (const QJsonValue &change : changesOf(requests.last()))
        sent << change.toObject().value("table").toString() + ':'
                    + change.toObject().value("fields").toObject().value("uuid").toString();
    QCOMPARE(sent, (QStringList{"shift:s1", "client:c1", "client:c2", "client:c3", "order:o1", "order:o2",
                                "zz:z1", badName + ":bad", "клиент:k1", "5:n1"}));
    QCOMPARE(rows("SELECT COUNT(*) FROM sync WHERE is_sync = 0").first().first().toInt(), 0);
}

void TestBackSync::hubFindsTheRefusedEntityByHalving()
{
    makeService("tr", true);
    QStringList entities;
    for (int i = 1; i <= 8; ++i) {
        entities.append(QStringLiteral("e%1").arg(i));
        addJournalRow("client", entities.last(), {{"uuid", entities.last()}});
    }
    const QString sixth = entities.at(5);
    m_handler = [sixth](const Request &request) {
        if (entitiesOf(request).contains(sixth))
            return Answer::json(422, R"({"message":"плохой гость"})");
        return Answer::json(200, R"({"tables":{},"timestamp":0})");
    };
    QSignalSpy pushes(m_service.get(), qOverload<PushType, QString, bool>(&IService::push));
    pass();
    QList<QStringList> sent;
    for (const Request &request : syncRequests())
        if (!changesOf(request).isEmpty())
            sent.append(entitiesOf(request));
    const QList<QStringList> expected{entities,          entities.mid(0, 4), entities.mid(4, 4), entities.mid(4, 2),
                                      entities.mid(4, 1), entities.mid(5, 1), entities.mid(6, 2)};
    QCOMPARE(sent, expected);
    QCOMPARE(rows("SELECT upload_error FROM sync WHERE entity_uuid = '" + sixth + "'").first().first().toString(),
             QStringLiteral("плохой гость"));
    QCOMPARE(rows("SELECT COUNT(*) FROM sync WHERE is_sync = 1").first().first().toInt(), 7);
    QCOMPARE(pushes.count(), 1);
    QVERIFY(pushes.first().at(1).toString().contains(sixth));
    // The quarantined entity is held in later passes and reported as parked.
    QSignalSpy uploaded(m_service.get(), &BackSyncDBService::uploaded);
    m_server->clearRequests();
    pass();
    for (const Request &request : syncRequests())
        QVERIFY(!entitiesOf(request).contains(sixth));
    QVERIFY(!uploaded.isEmpty());
    QCOMPARE(uploaded.last().at(1).value<QList<qint64>>().size(), 1);
}

void TestBackSync::hubServerFailureRetriesOnceThenQuarantines()
{
    makeService("tr", true);
    addJournalRow("client", "bad", {{"uuid", "bad"}});
    m_handler = [](const Request &request) {
        if (entitiesOf(request).contains("bad"))
            return Answer::json(500, R"({"message":"упал"})");
        return Answer::json(200, R"({"tables":{},"timestamp":0})");
    };
    pass();
    int withChanges = 0;
    int probes = 0;
    for (const Request &request : syncRequests())
        (changesOf(request).isEmpty() ? probes : withChanges) += 1;
    QCOMPARE(withChanges, 2);
    QCOMPARE(probes, 2); // the clock's first measurement, then the probe after the failure
    QCOMPARE(rows("SELECT upload_error FROM sync").first().first().toString(), QStringLiteral("500 упал"));
    QCOMPARE(rows("SELECT is_sync FROM sync").first().first().toInt(), 0);
}

void TestBackSync::serverFailureQuarantinesAreReleasedHourly()
{
    makeService("tr", true);
    addJournalRow("client", "old", {{"uuid", "old"}});
    addJournalRow("client", "bad", {{"uuid", "bad"}});
    addJournalRow("client", "refused", {{"uuid", "refused"}});
    // Left by an earlier run of the program: released by the first pass after a start.
    exec("UPDATE sync SET upload_error = '500 упал' WHERE entity_uuid = 'old'");
    exec("UPDATE sync SET upload_error = 'нет такого гостя' WHERE entity_uuid = 'refused'");
    bool failing = true;
    m_handler = [&failing](const Request &request) {
        return failing && entitiesOf(request).contains("bad") ? Answer::json(500, R"({"message":"упал"})") : accepted();
    };
    pass();
    QCOMPARE(m_log->count("[SYNC] op=retry status=released rows=1"), 1);
    QCOMPARE(count("SELECT is_sync FROM sync WHERE entity_uuid = 'old'"), 1);
    QCOMPARE(rows("SELECT upload_error FROM sync WHERE entity_uuid = 'bad'").first().first().toString(),
             QStringLiteral("500 упал"));

    failing = false;
    m_monotonicMs += 3600000; // an hour to the millisecond is not yet more than an hour
    m_server->clearRequests();
    pass();
    QVERIFY(!entitiesOf(syncRequests().last()).contains("bad"));
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE entity_uuid = 'bad' AND upload_error IS NOT NULL"), 1);

    m_monotonicMs += 1;
    pass();
    QCOMPARE(m_log->count("[SYNC] op=retry status=released rows=1"), 2);
    QCOMPARE(count("SELECT is_sync FROM sync WHERE entity_uuid = 'bad'"), 1);
    // Only server failures are released.
    QCOMPARE(rows("SELECT upload_error FROM sync WHERE entity_uuid = 'refused'").first().first().toString(),
             QStringLiteral("нет такого гостя"));
}

void TestBackSync::releasedRowsGoOutAfterTheBacklogPassedThem()
{
    makeService("tr", true);
    setBatchRows(2);
    addJournalRow("client", "bad", {{"uuid", "bad"}});
    addClients("c", 6);
    bool failing = true;
    m_handler = [&failing](const Request &request) {
        return failing && entitiesOf(request).contains("bad") ? Answer::json(500, R"({"message":"упал"})") : accepted();
    };
    // The backlog goes out in full batches past the quarantined row while its rows' marks trail.
    for (int i = 0; i < 6 && count("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND upload_error IS NULL") > 0; ++i)
        pass();
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND entity_uuid LIKE 'c%'"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE entity_uuid = 'bad' AND upload_error IS NOT NULL"), 1);

    failing = false;
    m_monotonicMs += 3600001;
    addClients("d", 3);
    for (int i = 0; i < 4 && count("SELECT COUNT(*) FROM sync WHERE is_sync = 0") > 0; ++i)
        pass();
    QCOMPARE(count("SELECT is_sync FROM sync WHERE entity_uuid = 'bad'"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0"), 0);
}

void TestBackSync::neverUploadedEntityHoldsItsDependants_data()
{
    QTest::addColumn<bool>("refusedEarlier");
    QTest::newRow("refused in an earlier pass") << true;
    QTest::newRow("refused in this pass") << false;
}

void TestBackSync::neverUploadedEntityHoldsItsDependants()
{
    QFETCH(bool, refusedEarlier);
    makeService("tr", true);
    // O never reached the back end; its receipt R and R's line I follow it. P was uploaded before, so its
    // receipt R2 can go without it.
    addJournalRow("order", "O", {{"uuid", "O"}});
    addJournalRow("receipt", "R", {{"uuid", "R"}, {"order_uuid", "O"}});
    addJournalRow("receipt_item", "I", {{"uuid", "I"}, {"receipt_uuid", "R"}});
    addJournalRow("order", "P", {{"uuid", "P"}});
    exec("UPDATE sync SET is_sync = 1 WHERE entity_uuid = 'P'");
    addJournalRow("order", "P", {{"uuid", "P"}, {"sum", 5}});
    addJournalRow("receipt", "R2", {{"uuid", "R2"}, {"order_uuid", "P"}});
    if (refusedEarlier) {
        exec("UPDATE sync SET upload_error = 'нет' WHERE is_sync = 0 AND entity_uuid IN ('O', 'P')");
        m_handler = [](const Request &) { return accepted(); };
    } else {
        m_handler = [](const Request &request) {
            const QStringList sent = entitiesOf(request);
            return sent.contains("O") || sent.contains("P") ? Answer::json(422, R"({"message":"нет"})") : accepted();
        };
    }
    QSignalSpy uploaded(m_service.get(), &BackSyncDBService::uploaded);
    pass();
    QStringList uploadedNow;
    for (const QVariantList &row : rows("SELECT entity_uuid FROM sync WHERE is_sync = 1 AND entity_uuid <> 'P'"))
        uploadedNow.append(row.first().toString());
    QCOMPARE(uploadedNow, QStringList{"R2"});
    for (const Request &request : syncRequests()) {
        const QStringList sent = entitiesOf(request);
        if (!sent.contains("O") && !sent.contains("P")) // an exchange the back end accepted
            QVERIFY(!sent.contains("R") && !sent.contains("I"));
    }
    // Every pending row is held: the upload reaches the last id, all of them parked.
    QList<qint64> pending;
    for (const QVariantList &row : rows("SELECT id FROM sync WHERE is_sync = 0 ORDER BY id"))
        pending.append(row.first().toLongLong());
    QCOMPARE(pending.size(), 4);
    QVERIFY(!uploaded.isEmpty());
    QCOMPARE(uploaded.last().at(0).toLongLong(), qint64(count("SELECT MAX(id) FROM sync")));
    QCOMPARE(uploaded.last().at(1).value<QList<qint64>>(), pending);
}

void TestBackSync::batchShrinksAfterTransportFailures_data()
{
    QTest::addColumn<Answer>("failure");
    QTest::addColumn<int>("nextBatch");
    QTest::newRow("time-out") << silence() << 40;
    QTest::newRow("too large") << Answer::json(413, R"({"message":"много"})") << 40;
    QTest::newRow("server error keeps the size") << Answer::json(503, R"({"message":"нет"})") << 80;
}

void TestBackSync::batchShrinksAfterTransportFailures()
{
    QFETCH(Answer, failure);
    QFETCH(int, nextBatch);
    makeService("tr", true);
    runOutUnanswered(true);
    addClients("c", 80);
    m_handler = [failure](const Request &) { return failure; };
    pass();
    QCOMPARE(m_log->count("[SYNC] op=batch status=shrink rows=40"), nextBatch == 40 ? 1 : 0);
    runOutUnanswered(false);
    m_handler = [](const Request &) { return accepted(); };
    m_server->clearRequests();
    pass();
    QCOMPARE(changeCounts(syncRequests()), QList<int>{nextBatch});
}

void TestBackSync::batchGrowsBackAfterTwentyFullBatches()
{
    makeService("tr", true);
    runOutUnanswered(true);
    addClients("a", 80);
    m_handler = [](const Request &) { return silence(); };
    pass(); // 80 rows read, then a time-out: 40 from now on
    QCOMPARE(m_log->count("[SYNC] op=batch status=shrink rows=40"), 1);
    runOutUnanswered(false);
    m_handler = [](const Request &) { return accepted(); };
    addClients("b", 20 * 40 - 80 + 20 * 80 + 150);
    m_server->clearRequests();
    for (int i = 0; i < 19; ++i)
        pass();
    QCOMPARE(m_log->count("[SYNC] op=batch status=grow"), 0);
    for (int i = 0; i < 1 + 20 + 1; ++i)
        pass();
    QList<int> expected;
    expected << QList<int>(20, 40) << QList<int>(20, 80) << 100;
    QCOMPARE(changeCounts(syncRequests()), expected);
    const QStringList grows = m_log->lines().filter("[SYNC] op=batch status=grow");
    QCOMPARE(grows.size(), 2);
    QVERIFY(grows.at(0).contains("rows=80"));
    QVERIFY(grows.at(1).contains("rows=100"));
}

void TestBackSync::nothingIsLostAfterAFailedExchange_data()
{
    QTest::addColumn<Answer>("failure");
    QTest::newRow("server error") << Answer::json(503, R"({"message":"нет"})");
    QTest::newRow("not JSON") << Answer::json(200, "<html>");
    QTest::newRow("cut short") << Answer{200, {}, R"({"tables":{},"timestamp":1})", Answer::Delivery::CutShort};
}

void TestBackSync::nothingIsLostAfterAFailedExchange()
{
    QFETCH(Answer, failure);
    makeService("tr", true);
    addJournalRow("client", "c1", {{"uuid", "c1"}});
    addJournalRow("client", "c2", {{"uuid", "c2"}});
    m_handler = [failure](const Request &) { return failure; };
    pass();
    QCOMPARE(rows("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND upload_error IS NULL").first().first().toInt(), 2);
    m_handler = [](const Request &) { return Answer::json(200, R"({"tables":{},"timestamp":0})"); };
    // A transport failure halves the next batch, so the rows may take a pass each.
    for (int i = 0; i < 3 && rows("SELECT COUNT(*) FROM sync WHERE is_sync = 0").first().first().toInt() > 0; ++i)
        pass();
    QCOMPARE(rows("SELECT COUNT(*) FROM sync WHERE is_sync = 1").first().first().toInt(), 2);
}

void TestBackSync::backlogGoesOutOnceAcrossFailures_data()
{
    QTest::addColumn<Answer>("failure");
    QTest::addColumn<QString>("refused"); // an entity the back end refuses for good, or none
    QTest::newRow("server error") << Answer::json(503, R"({"message":"нет"})") << QString();
    QTest::newRow("time-out") << silence() << QString();
    QTest::newRow("refused entity") << Answer::json(422, R"({"message":"плохой гость"})") << QStringLiteral("c12");
}

// A backlog of full batches, the third exchange with changes failing: every row the back end accepted
// is marked, exactly once sent in an accepted exchange, and nothing else is marked.
void TestBackSync::backlogGoesOutOnceAcrossFailures()
{
    QFETCH(Answer, failure);
    QFETCH(QString, refused);
    makeService("tr", true);
    setBatchRows(5);
    addClients("c", 23);
    QStringList taken;
    int withChanges = 0;
    m_handler = [&](const Request &request) {
        const QStringList sent = entitiesOf(request);
        if (!sent.isEmpty() && (++withChanges == 3 || (!refused.isEmpty() && sent.contains(refused))))
            return failure;
        taken.append(sent);
        return accepted();
    };
    runOutUnanswered(true);
    for (int i = 0; i < 20 && count("SELECT COUNT(*) FROM sync WHERE is_sync = 0 AND upload_error IS NULL") > 0; ++i)
        pass();
    runOutUnanswered(false);
    QStringList expected;
    for (int i = 0; i < 23; ++i)
        if (QStringLiteral("c%1").arg(i) != refused)
            expected.append(QStringLiteral("c%1").arg(i));
    QStringList once = taken;
    once.removeDuplicates();
    QCOMPARE(once.size(), taken.size());
    std::sort(taken.begin(), taken.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(taken, expected);
    QStringList marked = uploadedEntities();
    std::sort(marked.begin(), marked.end());
    QCOMPARE(marked, expected);
    if (!refused.isEmpty())
        QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE upload_error = 'плохой гость' AND entity_uuid = '" + refused + "'"), 1);
}

// Marks that cannot be written leave their rows pending: the failure is reported and the rows go out
// again, then are marked once the journal takes writes.
void TestBackSync::unwrittenMarksSendTheirRowsAgain()
{
    makeService("tr", true);
    setBatchRows(5);
    addClients("c", 12);
    exec("CREATE TABLE marks_fail (x)");
    exec("INSERT INTO marks_fail VALUES (1)");
    exec("CREATE TRIGGER marks_fail_now BEFORE UPDATE OF is_sync ON sync WHEN EXISTS (SELECT 1 FROM marks_fail) "
         "BEGIN SELECT RAISE(ABORT, 'диск полон'); END");
    QStringList accepted;
    m_handler = [&accepted](const Request &request) {
        accepted.append(entitiesOf(request));
        return Answer::json(200, R"({"tables":{},"timestamp":0})");
    };
    for (int i = 0; i < 3; ++i)
        pass();
    QVERIFY(m_log->count("диск полон") > 0);
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), 0);
    exec("DELETE FROM marks_fail");
    for (int i = 0; i < 10 && count("SELECT COUNT(*) FROM sync WHERE is_sync = 0") > 0; ++i)
        pass();
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), 12);
    for (int i = 0; i < 12; ++i)
        QVERIFY(accepted.count(QStringLiteral("c%1").arg(i)) >= 1);
}

// A hub killed while it uploads its backlog: every row it had marked the back end had accepted, and
// the next start sends the rest, none of the marked ones again.
// The journal model's count of pending rows, which the screen shows, is counted again only now and then
// while a backlog goes out batch after batch, its marks trailing the batches; once the last batch is
// marked it reads nought.
void TestBackSync::pendingCountEndsAtNoughtAfterABacklog()
{
    makeService("tr", true);
    setBatchRows(10);
    addClients("c", 35);
    m_env->syncModel.recount();
    QTRY_COMPARE(m_env->syncModel.rowCount(), 35);
    for (int i = 0; i < 4; ++i)
        pass();
    QCOMPARE(changeCounts(syncRequests()), QList<int>({10, 10, 10, 5}));
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0"), 0);
    QTRY_COMPARE(m_env->syncModel.rowCount(), 0);
}

void TestBackSync::backlogMarksGoToDiskTogetherWithTheNewestTime_data()
{
    QTest::addColumn<int>("clients");
    QTest::addColumn<int>("passes");
    // The fifth pass finds nothing to send: its exchange asks only for changes, then waits for the marks.
    QTest::newRow("four full batches gathered") << 20 << 5;
    QTest::newRow("the backlog's end has the gathered marks written at once") << 12 << 3;
}

// Batches of 5 with the back end's clock known: the marks of several accepted batches of a backlog
// are written in one transaction with the newest time the back end gave, not one transaction each.
// Every time written finds the whole backlog marked in its transaction; the time of the last, empty
// exchange may come in time for the same one or go in one of its own. The gathering is not cut short
// by its real-time window, which a loaded machine's answers may overrun: only the answers' count and
// the backlog's end have the marks written, and a pass that never has them written runs out.
void TestBackSync::backlogMarksGoToDiskTogetherWithTheNewestTime()
{
    QFETCH(int, clients);
    QFETCH(int, passes);
    makeService("tr", true);
    m_service->setMarksGathering(-1);
    setBatchRows(5);
    addClients("c", clients);
    ServerClock clock;
    clock.measuredAt = QDateTime::currentMSecsSinceEpoch();
    clock.timer.start();
    m_env->serverClock.set(clock);
    exec("CREATE TABLE times_written (marked INTEGER, value TEXT)");
    exec("CREATE TRIGGER time_written AFTER INSERT ON config WHEN NEW.key = 'last_update' BEGIN "
         "INSERT INTO times_written SELECT COUNT(*), NEW.value FROM sync WHERE is_sync = 1; END");
    const qint64 base = QDateTime::currentSecsSinceEpoch();
    int answers = 0;
    m_handler = [&answers, base](const Request &) {
        return Answer::json(200, json(QJsonObject{{"tables", QJsonObject{}}, {"timestamp", base + ++answers}}));
    };
    for (int i = 0; i < passes; ++i)
        pass();
    QCOMPARE(answers, passes);
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 0"), 0);
    QList<int> marked;
    for (const QVariantList &row : rows("SELECT marked FROM times_written ORDER BY rowid"))
        marked.append(row.first().toInt());
    QVERIFY(!marked.isEmpty());
    QCOMPARE(marked, QList<int>(marked.size(), clients));
    QCOMPARE(m_env->lastUpdate.get(), base + answers);
    QCOMPARE(rows("SELECT value FROM times_written ORDER BY rowid DESC LIMIT 1"),
             rows("SELECT value FROM config WHERE key = 'last_update'"));
}

void TestBackSync::nextBatchIsTheJournalAsItStandsWhenSent_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("change"); // made to the journal between the first and the second pass
    QTest::addColumn<QStringList>("second");
    const QStringList withoutC6 = QStringList{"c5"} + named("c", 7, 10);
    QTest::newRow("unchanged") << 15 << QString() << named("c", 5, 9);
    QTest::newRow("row removed") << 15 << "DELETE FROM sync WHERE entity_uuid = 'c6'" << withoutC6;
    QTest::newRow("row marked by another") << 15 << "UPDATE sync SET is_sync = 1 WHERE entity_uuid = 'c6'" << withoutC6;
    QTest::newRow("row set aside") << 15 << "UPDATE sync SET upload_error = 'нет' WHERE entity_uuid = 'c6'" << withoutC6;
    QTest::newRow("row set aside before released")
        << 15 << "UPDATE sync SET upload_error = NULL WHERE entity_uuid = 'late'"
        << QStringList{"c5", "c6", "late", "c7", "c8"};
    QTest::newRow("rows added after a short backlog")
        << 7 << "INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) VALUES "
                "('d0', 'd0', 'client', '{\"uuid\":\"d0\"}', 0, 7), ('d1', 'd1', 'client', '{\"uuid\":\"d1\"}', 0, 7)"
        << QStringList{"c5", "c6", "d0", "d1"};
}

// The batch after the one on its way is read meanwhile; what the next pass sends is still the journal
// as it stands then, whatever changed between the passes.
void TestBackSync::nextBatchIsTheJournalAsItStandsWhenSent()
{
    QFETCH(int, rows);
    QFETCH(QString, change);
    QFETCH(QStringList, second);
    makeService("tr", true);
    setBatchRows(5);
    // c0 ... c6, then "late", set aside, then the rest of the clients.
    for (int i = 0; i < rows; ++i) {
        const QString entity = QStringLiteral("c%1").arg(i);
        addJournalRow("client", entity, {{"uuid", entity}});
        if (i == 6)
            addJournalRow("client", "late", {{"uuid", "late"}});
    }
    exec("UPDATE sync SET upload_error = 'позже' WHERE entity_uuid = 'late'");
    pass();
    QCOMPARE(sentBatches(syncRequests()), QList<QStringList>{named("c", 0, 4)});
    if (!change.isEmpty())
        exec(change);
    pass();
    QCOMPARE(sentBatches(syncRequests()).value(1), second);
    // Marked are the rows the back end accepted (and the row another marked); the marks of a backlog's
    // batch may trail its pass.
    QStringList expected = named("c", 0, 4) + second;
    if (change.contains("is_sync = 1"))
        expected.append("c6");
    std::sort(expected.begin(), expected.end());
    const auto marked = [this] {
        QStringList entities = uploadedEntities();
        std::sort(entities.begin(), entities.end());
        return entities;
    };
    QTRY_COMPARE(marked(), expected);
}

void TestBackSync::failedBatchLeavesTheBatchAfterItUnsentAndUnmarked_data()
{
    QTest::addColumn<Answer>("failure");
    QTest::newRow("server error") << Answer::json(503, R"({"message":"нет"})");
    QTest::newRow("time-out") << silence();
    QTest::newRow("not JSON") << Answer::json(200, "<html>");
}

// The second batch of a backlog fails while the third is read: nothing but the first is marked, and
// the passes after it send the rest in journal order, each row in one accepted exchange.
void TestBackSync::failedBatchLeavesTheBatchAfterItUnsentAndUnmarked()
{
    QFETCH(Answer, failure);
    makeService("tr", true);
    setBatchRows(5);
    addClients("c", 17);
    QStringList taken;
    int withChanges = 0;
    m_handler = [&](const Request &request) {
        const QStringList sent = entitiesOf(request);
        if (!sent.isEmpty() && ++withChanges == 2)
            return failure;
        taken.append(sent);
        return accepted();
    };
    pass();
    runOutUnanswered(true);
    pass();
    runOutUnanswered(false);
    QCOMPARE(withChanges, 2);
    QCOMPARE(uploadedEntities(), named("c", 0, 4));
    QCOMPARE(taken, named("c", 0, 4));
    for (int i = 0; i < 10 && count("SELECT COUNT(*) FROM sync WHERE is_sync = 0") > 0; ++i)
        pass();
    QCOMPARE(taken, named("c", 0, 16));
    QCOMPARE(uploadedEntities(), named("c", 0, 16));
}

// A body written while the batch before it was on its way is written again when the next pass comes
// later: its entities carry the time they are sent.
void TestBackSync::bodyWrittenAheadCarriesTheTimeItIsSent()
{
    makeService("tr", true);
    setBatchRows(5);
    addClients("c", 15);
    pass();
    QTest::qWait(800);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    pass();
    const QList<Request> requests = syncRequests();
    QList<QJsonArray> changes;
    for (const Request &request : requests)
        if (!changesOf(request).isEmpty())
            changes.append(changesOf(request));
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(1).size(), 5);
    for (const QJsonValue &change : changes.at(1)) {
        const QDateTime stamp = QDateTime::fromString(
            change.toObject().value("fields").toObject().value("updated_at").toString(), Qt::ISODateWithMs);
        QVERIFY2(stamp.isValid() && stamp >= before.addMSecs(-1), qPrintable(stamp.toString(Qt::ISODateWithMs)));
    }
}

void TestBackSync::killedUploadLosesNothing()
{
    addClients("k", 200);
    QProcess node;
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QCoreApplication::applicationDirPath() + "/backsync_node", {m_db->dataDir(), "5"});
    QVERIFY(node.waitForStarted());
    QSet<QString> acceptedBefore;
    int answers = 0;
    const auto readLines = [&] {
        while (node.canReadLine()) {
            const QString line = QString::fromUtf8(node.readLine()).trimmed();
            QVERIFY2(!line.startsWith("DONE"), "the node finished before it was killed");
            if (line.startsWith("ACCEPTED ")) {
                for (const QString &entity : line.mid(9).split(','))
                    acceptedBefore.insert(entity);
                ++answers;
            }
        }
    };
    while (answers < 6) {
        QVERIFY2(node.canReadLine() || node.waitForReadyRead(60000), "the node sent nothing");
        readLines();
    }
    node.kill();
    node.waitForFinished();
    readLines();

    const QStringList markedAtKill = uploadedEntities();
    for (const QString &entity : markedAtKill)
        QVERIFY2(acceptedBefore.contains(entity), qPrintable(entity));

    makeService("tr", true);
    for (int i = 0; i < 5 && count("SELECT COUNT(*) FROM sync WHERE is_sync = 0") > 0; ++i)
        pass();
    QCOMPARE(count("SELECT COUNT(*) FROM sync WHERE is_sync = 1"), 200);
    QSet<QString> acceptedAfter;
    for (const Request &request : syncRequests()) {
        for (const QString &entity : entitiesOf(request)) {
            QVERIFY2(!acceptedAfter.contains(entity), qPrintable(entity));
            QVERIFY2(!markedAtKill.contains(entity), qPrintable(entity));
            acceptedAfter.insert(entity);
        }
    }
    QCOMPARE(int((acceptedBefore | acceptedAfter).size()), 200);
}

void TestBackSync::documentsGoToTheirResources()
{
    makeService("wt", false);
    addDocument("warehouse_invoice", "inv", {{"type_operation", "patch"}, {"id", 17}, {"note", "x"}});
    addDocument("warehouse_invoice", "inv2",
                {{"type_operation", "delete"}, {"id", 18}, {"deleted_at", "2026-12-01T10:00:00.000Z"}});
    addDocument("orders", "o1", {{"type_operation", "post"}, {"uuid", "o1"}});
    // An id past what a double holds names its own document, not its neighbour.
    addDocument("warehouse_invoice", "inv3", {{"type_operation", "patch"}, {"id", Q_INT64_C(9223372036854774809)}});
    m_handler = [](const Request &) { return Answer::json(200, R"({"tables":{},"timestamp":0})"); };
    documentPass();
    QStringList calls;
    for (const Request &request : m_server->requests())
        if (!isToken(request) && !isSyncDb(request))
            calls.append(QString::fromLatin1(request.method) + ' ' + request.path);
    QCOMPARE(calls, (QStringList{"PATCH /terminal/v1/warehouse/invoices/17", "DELETE /terminal/v1/warehouse/invoices/18",
                                 "POST /terminal/v1/orders", "PATCH /terminal/v1/warehouse/invoices/9223372036854774809"}));
    for (const Request &request : m_server->requests())
        QVERIFY(!request.body.contains("type_operation"));
    QCOMPARE(rows("SELECT COUNT(*) FROM http_sync WHERE is_sync = 1").first().first().toInt(), 4);
}

void TestBackSync::refusedDocumentIsParkedWithItsLaterRows()
{
    makeService("wt", false);
    addDocument("warehouse_invoice", "A", {{"type_operation", "post"}, {"uuid", "A"}});
    addDocument("warehouse_invoice", "B", {{"type_operation", "patch"}, {"id", 5}});
    addDocument("warehouse_invoice", "A", {{"type_operation", "patch"}, {"id", 9}});
    m_handler = [](const Request &request) {
        if (request.method == "POST" && !isSyncDb(request))
            return Answer::json(422, R"({"message":"нет склада"})");
        return Answer::json(200, R"({"tables":{},"timestamp":0})");
    };
    QSignalSpy pushes(m_service.get(), qOverload<PushType, QString, bool>(&IService::push));
    documentPass();
    QStringList states;
    for (const QVariantList &row : rows("SELECT entity_uuid, is_sync, IFNULL(upload_error, '-') FROM http_sync ORDER BY id"))
        states.append(row.at(0).toString() + ' ' + row.at(1).toString() + ' ' + row.at(2).toString());
    QCOMPARE(states, (QStringList{"A 0 нет склада", "B 1 -", "A 0 нет склада"}));
    QCOMPARE(pushes.count(), 1);
    QCOMPARE(pushes.first().at(1).toString(), QStringLiteral("Бэк не принял новый складской документ: нет склада"));
    // A parked document is not read again.
    m_server->clearRequests();
    documentPass();
    for (const Request &request : m_server->requests())
        QVERIFY(isToken(request) || isSyncDb(request));
}

void TestBackSync::documentFailuresAreCountedToFive_data()
{
    // One pass per letter: n a request that ends by its time-out (counted), a a refusal of the back
    // end (noticed every time, not counted), o a completed pass (starts the count again). The notices
    // expected after each pass: ! a notice, . none.
    QTest::addColumn<QString>("passes");
    QTest::addColumn<QString>("notices");
    QTest::newRow("the fifth") << "nnnnnnnnnn" << "....!....!";
    QTest::newRow("a completed pass in between") << "nnnnonnnnn" << ".........!";
    QTest::newRow("refusals are not counted") << "nnannan" << "..!..!!";
}

void TestBackSync::documentFailuresAreCountedToFive()
{
    QFETCH(QString, passes);
    QFETCH(QString, notices);
    makeService("wt", false);
    QChar outcome;
    m_handler = [&outcome](const Request &request) {
        if (isSyncDb(request) || outcome == u'o')
            return accepted();
        return outcome == u'n' ? silence() : Answer::json(503, R"({"message":"нет"})");
    };
    std::atomic<int> pushes{0};
    connect(
        m_service.get(), qOverload<PushType, QString, bool>(&IService::push), this,
        [&pushes](PushType, const QString &text, bool) {
            if (text.startsWith(QStringLiteral("Не удалось синхронизировать http-данные")))
                ++pushes;
        },
        Qt::DirectConnection);
    runOutUnanswered(true);
    QString seen;
    for (int i = 0; i < passes.size(); ++i) {
        outcome = passes.at(i);
        addDocument("orders", QStringLiteral("d%1").arg(i), {{"type_operation", "post"}, {"uuid", "d"}});
        const int before = pushes;
        documentPass();
        seen.append(pushes > before ? u'!' : u'.');
    }
    QCOMPARE(seen, notices);
    // Failed rows stay pending and go with the next completed pass.
    outcome = u'o';
    runOutUnanswered(false);
    documentPass();
    QCOMPARE(count("SELECT COUNT(*) FROM http_sync WHERE is_sync = 0"), 0);
}

void TestBackSync::unsendableDocumentsWaitWithTheirReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<Answer>("answer");
    const Answer ok = Answer::json(200, "{}");
    QTest::newRow("unknown document") << "receipt" << QJsonObject{{"type_operation", "post"}} << ok;
    QTest::newRow("unknown operation") << "orders" << QJsonObject{{"type_operation", "put"}} << ok;
    QTest::newRow("change without id") << "warehouse_invoice" << QJsonObject{{"type_operation", "patch"}} << ok;
    QTest::newRow("removal with a text id")
        << "warehouse_invoice" << QJsonObject{{"type_operation", "delete"}, {"id", "17"}} << ok;
    QTest::newRow("refusal without description")
        << "warehouse_invoice" << QJsonObject{{"type_operation", "post"}} << Answer::json(409, R"({"error":"conflict"})");
}

void TestBackSync::unsendableDocumentsWaitWithTheirReason()
{
    QFETCH(QString, name);
    QFETCH(QJsonObject, body);
    QFETCH(Answer, answer);
    makeService("wt", false);
    addDocument(name, "doc", body);
    addDocument("orders", "other", {{"type_operation", "post"}, {"uuid", "other"}});
    m_handler = [answer](const Request &request) {
        return isSyncDb(request) || request.body.contains("other") ? Answer::json(200, R"({"tables":{},"timestamp":0})")
                                                                   : answer;
    };
    documentPass();
    const QList<QVariantList> doc = rows("SELECT is_sync, upload_error FROM http_sync WHERE entity_uuid = 'doc'");
    QCOMPARE(doc.first().at(0).toInt(), 0);
    QVERIFY2(!doc.first().at(1).toString().isEmpty(), "the document waits with a reason");
    // The rest of the queue moves on.
    QCOMPARE(rows("SELECT is_sync FROM http_sync WHERE entity_uuid = 'other'").first().first().toInt(), 1);
    for (const Request &request : m_server->requests())
        QVERIFY(!request.path.endsWith("/0"));
}

void TestBackSync::immediateWrite_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QString>("call");   // empty: no request
    QTest::addColumn<bool>("fails");
    QTest::newRow("delete by uuid")
        << QJsonObject{{"orders", QJsonObject{{"type_operation", "delete"}, {"uuid", "u1"},
                                              {"deleted_at", "2026-12-01T10:00:00.000Z"}}}}
        << "DELETE /terminal/v1/orders/u1" << false;
    QTest::newRow("uuid is one path segment")
        << QJsonObject{{"orders", QJsonObject{{"type_operation", "patch"}, {"uuid", "../x?y"}}}}
        << "PATCH /terminal/v1/orders/../x?y" << false; // one segment, decoded by the server
    QTest::newRow("post") << QJsonObject{{"orders", QJsonObject{{"type_operation", "post"}, {"uuid", "u2"}}}}
                          << "POST /terminal/v1/orders" << false;
    QTest::newRow("unknown document") << QJsonObject{{"receipt", QJsonObject{{"type_operation", "post"}}}} << ""
                                      << false;
    QTest::newRow("change without uuid") << QJsonObject{{"orders", QJsonObject{{"type_operation", "patch"}}}} << ""
                                         << true;
}

void TestBackSync::immediateWrite()
{
    QFETCH(QJsonObject, request);
    QFETCH(QString, call);
    QFETCH(bool, fails);
    makeService("wt", false);
    m_handler = [](const Request &) { return Answer::json(200, R"({"id":5})"); };
    QFuture<QJsonObject> answer = m_service->httpRequestFuture(request);
    QVERIFY(TestSupport::waitForFuture(answer));
    QStringList calls;
    for (const Request &sent : m_server->requests())
        if (!isToken(sent))
            calls.append(QString::fromLatin1(sent.method) + ' ' + sent.path);
    QCOMPARE(calls, call.isEmpty() ? QStringList() : QStringList{call});
    bool failed = false;
    try {
        const QJsonObject result = answer.result();
        QCOMPARE(result.isEmpty(), call.isEmpty());
    } catch (const AppException &) {
        failed = true;
    }
    QCOMPARE(failed, fails);
}

QTEST_MAIN(TestBackSync)
#include "tst_backsync.moc"
