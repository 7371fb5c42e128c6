#include "appdatahome.h"
#include "qmlappcore.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>
#include <QtTest>

#include <malloc.h>

#include <memory>

namespace {

// Lets the pool and the GUI thread finish what the core's start and the last step began.
bool settle()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const QDeadlineTimer deadline(30000);
    int quietTurns = 0;
    while (quietTurns < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        quietTurns = pool->waitForDone(20) ? quietTurns + 1 : 0;
    }
    return quietTurns >= 2;
}

} // namespace

// The pages start work on pool threads that reaches the core's services (the discount computations,
// the business rules, the environment) through the pointers the core gave them. Work still queued
// when the program quits runs while or after the core goes: it must find the services there or leave
// them alone, never call one already destroyed.
class TestCoreTeardown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        TestSupport::useDataHome(m_data.path());
        // Freed memory is overwritten, so that work reaching a service of a core already gone fails
        // at once in any build instead of reading what the service left behind.
        mallopt(M_PERTURB, 0xa5);
    }

    void poolWorkQueuedAtQuitLeavesTheGoneServicesAlone_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("menu page shown: rewards reloaded, edit right judged") << "menu";
        QTest::newRow("reward counters recomputed after an item change") << "rewards";
        QTest::newRow("divide page shown: the order loaded") << "divide";
    }

    void poolWorkQueuedAtQuitLeavesTheGoneServicesAlone()
    {
        QFETCH(QString, work);
        auto core = std::make_unique<QmlAppCore>(qApp);
        QVERIFY(!core->startFailed());
        Order order;
        order.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        core->appEnv()->order.set(order);
        QVERIFY(settle());

        // The pool's one thread is held, so that the page's work is still queued when the core goes;
        // it runs once the core is gone.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore gate;
        QSemaphore held;
        pool->start([&gate, &held] {
            held.release();
            gate.acquire();
        });
        held.acquire();
        if (work == QLatin1String("menu"))
            core->menuPage()->enabled();
        else if (work == QLatin1String("rewards"))
            core->menuPage()->rewardsMenuViewModel()->updateEnabled();
        else
            core->divideOrderPage()->enabled();

        core.reset();
        gate.release();
        const bool ranLate = pool->waitForDone(30000);
        pool->setMaxThreadCount(threads);
        QVERIFY(ranLate);
        QVERIFY(settle());
    }

private:
    QTemporaryDir m_data;
};

QTEST_MAIN(TestCoreTeardown)

#include "tst_coreteardown.moc"
