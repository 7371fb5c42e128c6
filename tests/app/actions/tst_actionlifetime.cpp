#include "actionbench.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// Actions and page models deleted while the work they started is still running elsewhere.
class TestActionLifetime : public TestSupport::ActionTestBase
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // The flow ends on a worker thread at the moment the action is deleted on the GUI thread: the end of the
    // chain must never be handed to the freed action (under the address sanitizer a plain continuation with
    // the action as its context crashes within some hundred rounds). The waiter's future always ends.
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
        m_core->holdOpen(flow);
        const int rounds = 300;
        for (int round = 0; round < rounds; ++round) {
            const qsizetype before = m_core->calls().size();
            std::unique_ptr<IAction> running = create(action, args);
            QFuture<void> done = running->run();
            QTRY_VERIFY(m_core->calls().size() > before);
            QCOMPARE(m_core->calls().constLast().first, flow);

            std::atomic_int step{0};
            QThread *worker = QThread::create([&] {
                step = 1;
                while (step.load() != 2) {
                }
                m_core->release(flow);
            });
            worker->start();
            while (step.load() != 1) {
            }
            step = 2;
            running.reset();
            worker->wait();
            delete worker;
            QCoreApplication::processEvents();
            QVERIFY(done.isFinished());
            m_menuPage->pageEnabled = true;
        }
    }
};

QTEST_MAIN(TestActionLifetime)
#include "tst_actionlifetime.moc"
