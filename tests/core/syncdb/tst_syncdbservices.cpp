#include "services/syncdb/backsyncdbservice.h"
#include "shared/exceptions/textexception.h"

#include <QtTest>

#include <functional>

namespace {

// A synchronisation service that overrides nothing but what it must.
class BareSyncService : public ISyncDBService
{
public:
    using ISyncDBService::ISyncDBService;
    bool isConnect() const override { return true; }
    void run() override {}
    void stop() override {}
};

} // namespace

class TestSyncDbServices : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOfTheInterface();
    void uploadPlaceholdersReportNotDone_data();
    void uploadPlaceholdersReportNotDone();
};

void TestSyncDbServices::defaultsOfTheInterface()
{
    BareSyncService service(nullptr);
    QVERIFY(service.autoPush());
    QFuture<QJsonObject> answer = service.httpRequestFuture({{"orders", QJsonObject{{"uuid", "o1"}}}});
    QVERIFY(answer.isFinished());
    QVERIFY(answer.result().isEmpty());
    ISyncDBService &asInterface = service;
    asInterface.forceSync(); // does nothing, and says nothing
    QVERIFY(asInterface.isConnect());
}

void TestSyncDbServices::uploadPlaceholdersReportNotDone_data()
{
    QTest::addColumn<std::function<QFuture<void>(BackSyncDBService &)>>("call");
    QTest::newRow("forced upload") << std::function<QFuture<void>(BackSyncDBService &)>(
        [](BackSyncDBService &service) { return service.forciblySync(); });
    QTest::newRow("last upload before quit") << std::function<QFuture<void>(BackSyncDBService &)>(
        [](BackSyncDBService &service) { return service.flushBeforeQuit(); });
    QTest::newRow("one document") << std::function<QFuture<void>(BackSyncDBService &)>(
        [](BackSyncDBService &service) {
            return QFuture<void>(service.httpRequestFuture({{"orders", QJsonObject{{"uuid", "o1"}}}}));
        });
}

void TestSyncDbServices::uploadPlaceholdersReportNotDone()
{
    // The upload does not exist in this build: nothing may answer as if it had been sent.
    QFETCH(std::function<QFuture<void>(BackSyncDBService &)>, call);
    BackSyncDBService service(nullptr, nullptr, nullptr);
    QFuture<void> done = call(service);
    QVERIFY(done.isFinished());
    try {
        done.waitForFinished();
        QFAIL("an upload that sent nothing answered success");
    } catch (const TextException &failure) {
        QCOMPARE(failure.message(), QStringLiteral("Выгрузка в облако не выполнена"));
    }
}

QTEST_GUILESS_MAIN(TestSyncDbServices)
#include "tst_syncdbservices.moc"
