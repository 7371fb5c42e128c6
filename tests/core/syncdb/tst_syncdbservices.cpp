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

QTEST_GUILESS_MAIN(TestSyncDbServices)
#include "tst_syncdbservices.moc"
