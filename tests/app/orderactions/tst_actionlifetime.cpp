#include "../actions/actionbench.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

#include <atomic>

using TestSupport::ActionBench;

// Actions deleted while the work they started is still running elsewhere.
class TestActionLifetime : public QObject
{
    Q_OBJECT

private slots:
    // The flow ends on a worker thread at the moment the action is deleted on the GUI thread: the end of the
    // chain must never be handed to the freed action (under the address sanitizer a continuation with the
    // action as its context crashed here). The waiter's future always ends.
    void actionDeletedWhileItsFlowEnds_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("cancel receipt discount") << "cancel_discount_receipt_clicked" << "undo_discount_receipt"
                                                 << QJsonObject();
        QTest::newRow("order parameters") << "change_parameter_order_clicked" << "change_parameters_order_flow"
                                          << QJsonObject{{"comment", "у окна"}};
    }

    void actionDeletedWhileItsFlowEnds()
    {
        QFETCH(QString, action);
        QFETCH(QString, flow);
        QFETCH(QJsonObject, args);
        ActionBench bench;
        QVERIFY(bench.isValid());
        bench.selectOrder(bench.u("o1"));
        bench.core->holdOpen(flow);
        const int rounds = 2000;
        for (int round = 0; round < rounds; ++round) {
            const qsizetype before = bench.core->calls().size();
            QFuture<void> done = bench.start(action, args);
            QDeadlineTimer patience(10000);
            while (bench.core->calls().size() == before && !patience.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QVERIFY(bench.core->calls().size() > before);
            QCOMPARE(bench.core->calls().constLast().first, flow);

            std::atomic_int step{0};
            QThread *worker = QThread::create([&] {
                step = 1;
                while (step.load() != 2) {
                }
                bench.core->release(flow);
            });
            worker->start();
            while (step.load() != 1) {
            }
            step = 2;
            bench.action.reset();
            worker->wait();
            delete worker;
            QCoreApplication::processEvents();
            QVERIFY(done.isFinished());
            bench.menuPage->setPageEnabled(true);
        }
    }
};

QTEST_MAIN(TestActionLifetime)
#include "tst_actionlifetime.moc"
