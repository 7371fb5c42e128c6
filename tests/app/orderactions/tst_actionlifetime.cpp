#include "../actions/actionbench.h"
#include "actions/ieditorderaction.h"

#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QMutex>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QtTest>

#include <dlfcn.h>

#include <atomic>
#include <cstddef>

using TestSupport::ActionBench;

namespace {

// Watches one action's promise where QPromise::finish() reads it a second time, to run what is attached to it:
// a finish made off the GUI thread is held there until the GUI thread has released the action, the moment a
// loaded machine can give, made wide on purpose. Each finish of the promise is noted with its thread.
class FinishWatch
{
public:
    // Watches `promise` from now on; what was noted of the one before is forgotten.
    static void watch(const void *promise)
    {
        QMutexLocker locker(&self().m_mutex);
        self().m_watched = promise;
        self().m_released = false;
        self().m_finishes.clear();
    }

    // The action is gone: a held finish goes on, and the memory the promise held is watched no more.
    static void released()
    {
        QMutexLocker locker(&self().m_mutex);
        self().m_watched = nullptr;
        self().m_released = true;
        self().m_wake.wakeAll();
    }

    // "gui" or "worker" for each finish of the watched promise.
    static QStringList finishes()
    {
        QMutexLocker locker(&self().m_mutex);
        return self().m_finishes;
    }

    // Whether a finish held back has not gone on yet.
    static bool isHolding()
    {
        QMutexLocker locker(&self().m_mutex);
        return self().m_holding > 0;
    }

    // Called where Qt runs a promise's continuation: true when the finish was held back until the release.
    static bool holdBack(const void *promise)
    {
        FinishWatch &watch = self();
        QMutexLocker locker(&watch.m_mutex);
        if (!promise || promise != watch.m_watched)
            return false;
        QCoreApplication *app = QCoreApplication::instance();
        const bool onGui = app && QThread::currentThread() == app->thread();
        watch.m_finishes << (onGui ? QStringLiteral("gui") : QStringLiteral("worker"));
        if (onGui)
            return false;
        ++watch.m_holding;
        // Bounded, so that a release that never comes leaves a failed test rather than a hung one.
        QDeadlineTimer bound(60000);
        while (!watch.m_released && watch.m_wake.wait(&watch.m_mutex, bound)) {
        }
        return true;
    }

    // The finish held back has gone on through Qt's own.
    static void wentOn()
    {
        QMutexLocker locker(&self().m_mutex);
        --self().m_holding;
    }

private:
    static FinishWatch &self()
    {
        static FinishWatch watch;
        return watch;
    }

    QMutex m_mutex;
    QWaitCondition m_wake;
    const void *m_watched = nullptr;
    bool m_released = false;
    QStringList m_finishes;
    int m_holding = 0;
};

// The promise an edit action keeps for its outcome.
struct EditActionPromise : IEditOrderAction
{
    static const void *of(IEditOrderAction *action) { return &(action->*(&EditActionPromise::promise)); }
};

// Releases the action as the core does: once its future is seen finished, on the next turn of the GUI loop.
void releaseAsTheCoreDoes(IAction *action, const QFuture<void> &done)
{
    auto *watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, action]() {
        watcher->deleteLater();
        QTimer::singleShot(0, [action]() {
            delete action;
            FinishWatch::released();
        });
    });
    watcher->setFuture(done);
}

// "finished", "cancelled" or "failed", as the core reads the end.
QString outcomeOf(const QFuture<void> &done)
{
    try {
        QFuture<void>(done).waitForFinished();
    } catch (...) {
        return QStringLiteral("failed");
    }
    return done.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished");
}

} // namespace

// QPromise::finish() is inline: the program's code, which this executable links in, calls Qt's runContinuation()
// itself, and reaches this definition first; Qt's own stands behind it.
void QFutureInterfaceBase::runContinuation() const
{
    using Run = void (*)(const QFutureInterfaceBase *);
    static const auto qtRun = reinterpret_cast<Run>(dlsym(RTLD_NEXT, "_ZNK20QFutureInterfaceBase15runContinuationEv"));
    const bool held = FinishWatch::holdBack(this);
    if (held) {
        // Qt's code, which reads the promise next, is not instrumented: the same read made here is, so that the
        // address sanitizer names a promise read once its action is gone.
        const auto *bytes = reinterpret_cast<const volatile unsigned char *>(this);
        for (std::size_t i = 0; i < sizeof(QFutureInterfaceBase); ++i)
            (void)bytes[i];
    }
    qtRun(this);
    if (held)
        FinishWatch::wentOn();
}

// Actions deleted while the work they started is still running elsewhere.
class TestActionLifetime : public QObject
{
    Q_OBJECT

private slots:
    // A test that stopped short leaves no promise watched.
    void cleanup() { FinishWatch::watch(nullptr); }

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

    // The core releases an action on the GUI loop's next turn once it sees the action's future finished, while a
    // worker thread that finished the promise may still be inside the finish, reading the promise again. The end
    // is made on the GUI thread, where the action lives: the action is released once, and its outcome reaches the
    // waiter. A finish on a worker is held there until the action is gone (under the address sanitizer the worker
    // read the freed action).
    //
    // The menu table gone, the add's read of its row fails in one of two ways, both the database's failure: on a
    // pool thread whose connection read the schema before the table went, the statement is prepared and fails at
    // its first row (a connection error); on one that opens its connection after, as a thread does when the one
    // that ran the bench's reads is still busy, it fails as a statement. Which thread reads is the pool's choice.
    void outcomeIsMadeWhereTheActionLives_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("setup");
        // What the flow left, read with the item's uuid as %1 and the order's as %2; empty where nothing changes.
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QVariant>("expected");
        // What the status dialog may show: one of these.
        QTest::addColumn<QList<QList<QStringList>>>("shownOneOf");
        const QList<QList<QStringList>> nothingShown{QList<QStringList>()};

        QTest::newRow("removal of a dish not yet in work")
            << "down_receipt_item_clicked" << "i2" << QJsonObject{{"qty", 0}, {"is_bulk", false}, {"cause", ""}} << ""
            << "SELECT COUNT(*) FROM receipt_item WHERE uuid = '%1' AND deleted_at IS NULL" << QVariant(0)
            << nothingShown;
        QTest::newRow("quantity raised")
            << "change_quantity_clicked" << "i3"
            << QJsonObject{{"old_qty", 1}, {"qty", 2}, {"is_bulk", false}, {"cause", ""}} << ""
            << "SELECT SUM(ri.quantity) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
               " WHERE r.order_uuid = '%2' AND ri.deleted_at IS NULL"
               " AND ri.menu_id = (SELECT menu_id FROM receipt_item WHERE uuid = '%1')"
            << QVariant(2.0) << nothingShown;
        QTest::newRow("add whose menu row cannot be read")
            << "create_receipt_item_clicked" << "" << QJsonObject{{"menu_id", 10}}
            << "ALTER TABLE menu RENAME TO menu_away" << "" << QVariant()
            << QList<QList<QStringList>>{
                   {{"Ошибка подключения к базе данных", "no such table: menu Unable to fetch row", "error"}},
                   {{"Синтаксическая ошибка SQL", "no such table: menu Unable to execute statement", "error"}}};
    }

    void outcomeIsMadeWhereTheActionLives()
    {
        QFETCH(QString, action);
        QFETCH(QString, item);
        QFETCH(QJsonObject, args);
        QFETCH(QString, setup);
        QFETCH(QString, effect);
        QFETCH(QVariant, expected);
        QFETCH(QList<QList<QStringList>>, shownOneOf);
        ActionBench bench;
        QVERIFY(bench.isValid());
        bench.selectOrder(bench.u("o1"));
        if (!setup.isEmpty())
            QVERIFY(bench.exec(setup));
        if (!item.isEmpty()) {
            args.insert("uuid", bench.u(qPrintable(item)));
            args.insert("uuids_array", QJsonArray{bench.u(qPrintable(item))});
        }

        auto *made = qobject_cast<IEditOrderAction *>(bench.create(action, args));
        QVERIFY(made);
        QSignalSpy releases(made, &QObject::destroyed);
        FinishWatch::watch(EditActionPromise::of(made));
        const QFuture<void> done = made->run();
        releaseAsTheCoreDoes(made, done);

        QVERIFY(TestSupport::awaitEnd(done));
        QTRY_COMPARE(releases.size(), 1);
        QTRY_VERIFY(!FinishWatch::isHolding());
        // Seen once, on the GUI thread: the watch stands where the program calls Qt.
        QCOMPARE(FinishWatch::finishes(), QStringList{"gui"});
        QCOMPARE(outcomeOf(done), QStringLiteral("finished"));
        if (!effect.isEmpty())
            QCOMPARE(bench.value(effect.arg(bench.u(qPrintable(item)), bench.u("o1"))), expected);
        const QList<QStringList> shown = bench.shown();
        QStringList told;
        for (const QStringList &status : shown)
            told << status.join(QStringLiteral(" | "));
        QVERIFY2(shownOneOf.contains(shown), qPrintable(QStringLiteral("shown: [%1]").arg(told.join(QStringLiteral("; ")))));
        QCoreApplication::processEvents();
        QCOMPARE(releases.size(), 1);
        // Work the action left to the menu page (the rewards recount) ends before the page goes.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestActionLifetime)
#include "tst_actionlifetime.moc"
