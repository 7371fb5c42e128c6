#include "../syncjournal/journaltestkit.h"

#include "logic/logicservice.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/systemnetwork.h"
#include "shared/exceptions/textexception.h"

#include <QHostAddress>
#include <QtTest>

#include <functional>

class TestLocalSyncDBService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offServiceRefusesPairingCodes();
    void removalAnswer_data();
    void removalAnswer();

private:
    std::unique_ptr<JournalTestKit> m_kit;
    std::unique_ptr<LocalSyncDBService> m_service;
};

void TestLocalSyncDBService::init()
{
    m_kit = std::make_unique<JournalTestKit>();
    QVERIFY(m_kit->isValid());
    m_service = std::make_unique<LocalSyncDBService>(m_kit->env.get(), m_kit->journal.get(), nullptr,
                                                     new LocalSync::SystemNetwork(QHostAddress::LocalHost));
    m_service->run();
    QCOMPARE(int(m_service->role()), 0);
}

void TestLocalSyncDBService::cleanup()
{
    m_service.reset();
    m_kit.reset();
}

void TestLocalSyncDBService::offServiceRefusesPairingCodes()
{
    QFuture<QString> code = m_service->issuePairingCode(7);
    QVERIFY(QTest::qWaitFor([&] { return code.isFinished(); }, 5000));
    try {
        code.waitForFinished();
        QFAIL("a code was issued while synchronisation is off");
    } catch (const TextException &refusal) {
        QCOMPARE(refusal.message(), QStringLiteral("Синхронизация точки выключена"));
    }
}

void TestLocalSyncDBService::removalAnswer_data()
{
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("userAnswer");
    QTest::addColumn<bool>("remove");
    QTest::newRow("nothing pending") << 0 << "none" << true;
    QTest::newRow("user agrees") << 2 << "yes" << true;
    QTest::newRow("user declines") << 2 << "no" << false;
    // A question that goes away unanswered must never read as consent.
    QTest::newRow("question dropped") << 2 << "dropped" << false;
}

void TestLocalSyncDBService::removalAnswer()
{
    QFETCH(int, pending);
    QFETCH(QString, userAnswer);
    QFETCH(bool, remove);
    for (int i = 0; i < pending; ++i)
        JournalTestKit::ownChange(QString("c%1").arg(i), "hall", QString("h%1").arg(i), {{"uuid", QString("h%1").arg(i)}});
    int questions = 0;
    connect(m_service.get(), qOverload<QString, QString, std::function<void(bool)>>(&LocalSyncDBService::request), this,
            [&](const QString &, const QString &text, std::function<void(bool)> callback) {
                ++questions;
                QVERIFY(text.contains(QString::number(pending)));
                if (userAnswer == "yes" || userAnswer == "no")
                    callback(userAnswer == "yes");
            });
    QFuture<bool> answer = m_service->prepareRemoval(100);
    QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }, 5000));
    QCOMPARE(answer.result(), remove);
    QCOMPARE(questions, pending ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestLocalSyncDBService)
#include "tst_localsyncdbservice.moc"
