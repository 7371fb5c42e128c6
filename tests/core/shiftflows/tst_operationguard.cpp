#include "shared/operationguard.h"

#include <QtTest>

#include <QAtomicInt>
#include <QThreadPool>

#include <stdexcept>

class TestOperationGuard : public QObject
{
    Q_OBJECT

private slots:
    // One claim per name: the second guard of a name stays out, and ending it frees nothing.
    void claimsOneNameAtATime()
    {
        auto first = std::make_unique<OperationGuard>(QStringLiteral("open_general_shift"));
        QVERIFY(first->acquired());
        {
            OperationGuard second(QStringLiteral("open_general_shift"));
            QVERIFY(!second.acquired());
            OperationGuard other(QStringLiteral("close_general_shift"));
            QVERIFY(other.acquired());
        }
        QVERIFY(!OperationGuard(QStringLiteral("open_general_shift")).acquired());
        first.reset();
        QVERIFY(OperationGuard(QStringLiteral("open_general_shift")).acquired());
    }

    // Many threads race for one name, half of them leaving by an exception: at no moment do two hold
    // it, and every claim ends with its scope.
    void exclusiveAcrossThreadsAndExceptions()
    {
        QAtomicInt holders = 0;
        QAtomicInt overlaps = 0;
        QAtomicInt claims = 0;
        QThreadPool pool;
        pool.setMaxThreadCount(8);
        for (int task = 0; task < 64; ++task) {
            pool.start([&, task] {
                for (int round = 0; round < 200; ++round) {
                    try {
                        OperationGuard guard(QStringLiteral("race"));
                        if (!guard.acquired())
                            continue;
                        claims.fetchAndAddRelaxed(1);
                        if (holders.fetchAndAddOrdered(1) != 0)
                            overlaps.fetchAndAddRelaxed(1);
                        QThread::yieldCurrentThread();
                        holders.fetchAndAddOrdered(-1);
                        if ((task + round) % 2)
                            throw std::runtime_error("operation failed");
                    } catch (const std::runtime_error &) {
                    }
                }
            });
        }
        pool.waitForDone();
        QCOMPARE(overlaps.loadRelaxed(), 0);
        QVERIFY(claims.loadRelaxed() > 0);
        QVERIFY(OperationGuard(QStringLiteral("race")).acquired());
    }
};

QTEST_GUILESS_MAIN(TestOperationGuard)
#include "tst_operationguard.moc"
