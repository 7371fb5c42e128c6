/*
 * Runs one QmlAppCore, built once and shared by the tests, through its action runner, its sync
 * step, its QML environment and its singleton accessors. The environment tests store values in
 * appEnv() and read them back from qmlEnv(), mostly with the QTRY macros, because the copy reaches
 * the GUI thread through the event loop. The action tests register an action with a scripted end
 * and judge the run by the captured log records and by what a JavaScript callback received. Since
 * the core and its database outlive each test, the tests that choose an order, sign a waiter in or
 * insert rows undo that before they end.
 */
#include "actions/actionfactory.h"
#include "appdatahome.h"
#include "fixturerows.h"
#include "flowtestlog.h"
#include "qmlappcore.h"
#include "shared/exceptions/textexception.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <stdexcept>

namespace {

// An action whose run ends as its arguments say: "ok", "error", "crash" or "cancel".
class ScriptedAction : public IAction
{
public:
    // The base gets null pointers and empty services, which is enough because run() reads nothing
    // but m_outcome.
    explicit ScriptedAction(const QString &outcome) : IAction(nullptr, nullptr, Pages(), PageServices(), nullptr), m_outcome(outcome) {}

    // The future is already finished when it is returned, so the caller must cope with an action
    // that ends before a continuation is attached. Any outcome other than "error", "crash" and
    // "cancel" ends as success.
    QFuture<void> run() override
    {
        // Both texts are expected twice: as msg and desc in the log record, and as the two
        // arguments of the callback.
        if (m_outcome == QLatin1String("error"))
            return QtFuture::makeExceptionalFuture(TextException(QStringLiteral("Смена закрыта"), QStringLiteral("Откройте смену")));
        // This is no TextException, so "boom" is expected in neither place: the record says
        // unknown-exception and the callback gets one general sentence.
        if (m_outcome == QLatin1String("crash"))
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("boom")));
        QPromise<void> promise;
        promise.start();
        // The temporary future shares its state with the one returned below, so cancelling it
        // cancels the returned one too.
        if (m_outcome == QLatin1String("cancel"))
            promise.future().cancel();
        // A QPromise destroyed unfinished cancels its future, so without this call "ok" would be
        // reported as cancelled.
        promise.finish();
        return promise.future();
    }

private:
    QString m_outcome;
};

} // namespace

// The test functions run in the order they are declared, all on the same m_core, so state left by
// one is seen by the next.
class TestQmlAppCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        // This comes before the core is built, so that the core starts on the temporary directory.
        TestSupport::useDataHome(m_data.path());
        ActionFactory::registry().insert(QStringLiteral("core_test_action"),
                                         [](const QJsonObject &args, IAppCore *, const AppEnv *, const Pages &,
                                            const PageServices &, QObject *) -> IAction * {
                                             // A call without "outcome" gives an empty string
                                             // here, which run() treats as success.
                                             return new ScriptedAction(args.value(QStringLiteral("outcome")).toString());
                                         });
        m_core = new QmlAppCore(qApp);
    }

    // The core is a child of qApp, which outlives this test object. Without the delete it would be
    // destroyed only after m_data had removed its directory.
    void cleanupTestCase() { delete m_core; }

    void runActionReportsEachOutcome_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("record");
        // The arguments the callback must receive. An empty list means it is called once without
        // arguments; the single entry "-" means it must not be called.
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("success") << "core_test_action" << "ok" << "status=ok" << QStringList{};
        QTest::newRow("failure") << "core_test_action" << "error"
                                 << "status=error msg=\"Смена закрыта\" desc=\"Откройте смену\""
                                 << QStringList{"Смена закрыта", "Откройте смену"};
        QTest::newRow("other exception") << "core_test_action" << "crash" << "status=error msg=unknown-exception"
                                         << QStringList{"Не удалось выполнить действие"};
        QTest::newRow("cancelled") << "core_test_action" << "cancel" << "status=canceled" << QStringList{"-"};
        // The unknown action has told the waiter on the status dialog itself.
        QTest::newRow("unknown action") << "core_test_nothing" << "ok" << "status=ok" << QStringList{};
    }

    void runActionReportsEachOutcome()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        QFETCH(QString, record);
        QFETCH(QStringList, answer);
        TestSupport::FlowTestLog log;
        QJSEngine engine;
        // Each call of the callback pushes one array of its arguments, so the length of answers
        // counts the calls and answers[0] holds what the first one received.
        engine.globalObject().setProperty(QStringLiteral("answers"), engine.newArray());
        const QJSValue callback =
            engine.evaluate(QStringLiteral("(function() { answers.push(Array.prototype.slice.call(arguments)); })"));

        // The pin is there only to be looked for in the log: its digits must not appear in the
        // request record.
        m_core->runAction(name, QJsonObject{{"outcome", outcome}, {"pin", "4321"}}, callback);

        const QString resultPrefix = QStringLiteral("[ACTION_RESULT] name=\"%1\" ").arg(name);
        // The result may be logged from a later turn of the event loop, so it is waited for. The
        // name in the prefix keeps records of other actions out of the count.
        QTRY_COMPARE(log.records(resultPrefix).size(), 1);
        QCOMPARE(log.records(resultPrefix).first().text, resultPrefix + record);
        const auto requests = log.records(QStringLiteral("[ACTION] name=\"%1\" args=").arg(name));
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests.first().text.contains(QStringLiteral("4321")));

        // Gives a callback still queued after the result record its turn; otherwise a wrong call
        // after a cancel could go unnoticed.
        QCoreApplication::processEvents();
        if (answer == QStringList{"-"}) {
            QCOMPARE(engine.evaluate(QStringLiteral("answers.length")).toInt(), 0);
            return;
        }
        QCOMPARE(engine.evaluate(QStringLiteral("answers.length")).toInt(), 1);
        QCOMPARE(engine.evaluate(QStringLiteral("answers[0]")).toVariant().toStringList(), answer);
    }

    void runActionWithTheNameAloneLogsAnEmptyObject()
    {
        TestSupport::FlowTestLog log;
        m_core->runAction(QStringLiteral("create_order_clicked"));
        // Read without waiting, so the request must be logged before runAction returns.
        QCOMPARE(log.records(QStringLiteral("[ACTION] name=")).first().text,
                 QStringLiteral("[ACTION] name=\"create_order_clicked\" args=\"{}\""));
        // Only the end of the action is awaited, whatever its status, so that it does not run on
        // into the next test.
        QTRY_COMPARE(log.records(QStringLiteral("[ACTION_RESULT]")).size(), 1);
    }

    // After a sign-in without a usable hub record the start goes on without LAN sync, once per
    // call; without a user nothing happens.
    void syncWithoutHubLetsTheStartGoOn_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QJsonObject>("hub");
        QTest::addColumn<int>("finished");
        // The hub record is usable here, so the zero comes from the missing user alone.
        QTest::newRow("no user") << 0 << QJsonObject{{"v", 2}, {"uuid", "hub-1"}} << 0;
        QTest::newRow("hub record of another version") << 5 << QJsonObject{{"v", 1}, {"uuid", "hub-1"}} << 1;
        QTest::newRow("no hub record") << 5 << QJsonObject() << 1;
    }

    void syncWithoutHubLetsTheStartGoOn()
    {
        QFETCH(int, userId);
        QFETCH(QJsonObject, hub);
        QFETCH(int, finished);
        WaiterConfig config;
        config.user_id = userId;
        config.hub = hub;
        m_core->appEnv()->waiterConfig.set(config);
        QSignalSpy spy(m_core->localSyncDBService(), &LocalSyncDBService::firstSyncFinished);
        // Called by name through the meta-object, so sync must stay invokable, and renaming it
        // shows up only when the test runs.
        QVERIFY(QMetaObject::invokeMethod(m_core, "sync"));
        // The signal must not come from inside the call but from a later turn of the event loop.
        QCOMPARE(spy.size(), 0);
        // A fixed wait, because the row that expects no signal has nothing to wait for; it also
        // lets a second, unwanted signal show.
        QTest::qWait(20);
        QCOMPARE(spy.size(), finished);
        m_core->appEnv()->waiterConfig.set(WaiterConfig());
    }

    void qmlEnvMirrorsThePairing()
    {
        QmlAppEnv *qmlEnv = m_core->qmlEnv();
        WaiterConfig config;
        config.user_id = 7;
        config.hub = QJsonObject{{"v", 2}, {"uuid", "hub-7"}};
        m_core->appEnv()->waiterConfig.set(config);
        QTRY_COMPARE(qmlEnv->waiterPairing().value(QStringLiteral("user_id")).toInt(), 7);
        QCOMPARE(qmlEnv->waiterPairing().value(QStringLiteral("hub")).toMap().value(QStringLiteral("uuid")).toString(),
                 QStringLiteral("hub-7"));
        m_core->appEnv()->waiterConfig.set(WaiterConfig());
        // A config without a user must give an empty map, not a map filled with default values.
        QTRY_VERIFY(qmlEnv->waiterPairing().isEmpty());
    }

    // A value stored by a flow on a worker thread is copied and announced on the GUI thread.
    void qmlEnvAnnouncesOnTheGuiThreadOnly()
    {
        QmlAppEnv *qmlEnv = m_core->qmlEnv();
        QList<QThread *> threads;
        // A direct connection runs the lambda on the thread that emits. An automatic one would be
        // queued to qmlEnv's thread and would record the GUI thread whoever had emitted.
        connect(qmlEnv, &QmlAppEnv::domainChanged, qmlEnv, [&threads] { threads << QThread::currentThread(); },
                Qt::DirectConnection);
        QThread *writer = QThread::create([this] { m_core->appEnv()->domain.set(QStringLiteral("cafe-42")); });
        writer->start();
        // Blocks without turning events, so a change passed on through the GUI thread's queue can
        // be announced only in the QTRY below.
        QVERIFY(writer->wait(5000));
        delete writer;
        QTRY_COMPARE(threads.size(), 1);
        QCOMPARE(threads.first(), qApp->thread());
        QCOMPARE(qmlEnv->domain(), QStringLiteral("cafe-42"));
        // The lambda refers to the local list while qmlEnv lives on, so the connection must end
        // with this test.
        disconnect(qmlEnv, &QmlAppEnv::domainChanged, qmlEnv, nullptr);
    }

    // The selected order's table shows as soon as the table model holds it, also when the order was
    // selected first (a hub's new table and its order, or an order chosen while the records still load);
    // a table that is not there shows as none, and a reload never brings back a table the waiter cleared
    // or a previous order's table.
    void orderTableShowsOnceTheTableArrives()
    {
        QmlAppEnv *qmlEnv = m_core->qmlEnv();
        AppEnv *env = m_core->appEnv();
        const QSqlDatabase db = m_core->database()->database();
        // The rows are placed on this thread: wait by turning its events.
        const auto reload = [](EntityModel &model) {
            const QFuture<void> loaded = model.update();
            QTRY_VERIFY(loaded.isFinished());
        };
        // Waits until the QML side has taken the order, so that each selection is really seen
        // before the next one replaces it.
        const auto select = [env, qmlEnv](const QString &uuid, const QString &table) {
            Order order;
            order.setUuid(uuid);
            order.setTableUuid(table);
            env->order.set(order);
            QTRY_COMPARE(qmlEnv->orderUuid(), uuid);
        };

        select(QStringLiteral("order-late-table"), QStringLiteral("table-late"));
        QCOMPARE(qmlEnv->tableUuid(), QString());
        QCOMPARE(qmlEnv->tableName(), QString());

        const QString at = QStringLiteral("2026-12-18 10:00:00");
        QVERIFY(TestSupport::insertRow(db, QStringLiteral("hall"), {{"id", 901}, {"uuid", "hall-late"}, {"name", "Веранда"}}, at));
        QVERIFY(TestSupport::insertRow(db, QStringLiteral("table"),
                                       {{"id", 901}, {"uuid", "table-late"}, {"hall_uuid", "hall-late"}, {"name", "Стол 12"}}, at));
        // The hall row is in the database already, but its name is checked only after the hall
        // model has been reloaded as well.
        reload(env->tableModel);
        QCOMPARE(qmlEnv->tableName(), QStringLiteral("Стол 12"));
        QCOMPARE(qmlEnv->tableUuid(), QStringLiteral("table-late"));
        reload(env->hallModel);
        QCOMPARE(qmlEnv->hallName(), QStringLiteral("Веранда"));

        // Tables missing when chosen, added afterwards: one whose order was left for an order without a
        // table, one the waiter cleared on the screen.
        select(QStringLiteral("order-left"), QStringLiteral("table-left"));
        QCOMPARE(qmlEnv->tableName(), QString());
        select(QStringLiteral("order-no-table"), QString());
        select(QStringLiteral("order-cleared"), QStringLiteral("table-cleared"));
        // The uuid of a missing table already reads as empty, so the setter must also drop the
        // remembered wish for "table-cleared", not just compare visible values.
        qmlEnv->setTableUuid(QString());
        QVERIFY(TestSupport::insertRow(db, QStringLiteral("table"),
                                       {{"id", 902}, {"uuid", "table-left"}, {"hall_uuid", "hall-late"}, {"name", "Стол 13"}}, at));
        QVERIFY(TestSupport::insertRow(db, QStringLiteral("table"),
                                       {{"id", 903}, {"uuid", "table-cleared"}, {"hall_uuid", "hall-late"}, {"name", "Стол 14"}}, at));
        // One reload brings in both tables while "order-cleared" is selected: "table-left" would
        // betray the earlier order, "table-cleared" the ignored clearing.
        reload(env->tableModel);
        QCOMPARE(qmlEnv->tableUuid(), QString());
        QCOMPARE(qmlEnv->tableName(), QString());

        env->order.set(Order());
        // The three tables share one hall uuid, so one statement removes them. The reloads below
        // then empty the models of these rows too.
        QVERIFY(TestSupport::execSql(db, QStringLiteral("DELETE FROM `table` WHERE hall_uuid = 'hall-late'")));
        QVERIFY(TestSupport::execSql(db, QStringLiteral("DELETE FROM hall WHERE uuid = 'hall-late'")));
        reload(env->tableModel);
        reload(env->hallModel);
    }

    // The bill shows the guest of the order it shows: a guest read for an order left meanwhile is
    // dropped when it arrives, and the change of guest is announced.
    void lateGuestAnswerIsDropped()
    {
        QmlAppEnv *qmlEnv = m_core->qmlEnv();
        AppEnv *env = m_core->appEnv();
        const QSqlDatabase db = m_core->database()->database();
        QVERIFY(TestSupport::insertRow(db, QStringLiteral("client"),
                                       {{"id", 901}, {"uuid", "guest-late"}, {"firstname", "Ольга"}, {"lastname", "Позднова"},
                                        {"is_active", 1}},
                                       QStringLiteral("2026-12-18 10:00:00")));
        QSignalSpy guests(qmlEnv, &QmlAppEnv::clientUuidChanged);
        const auto select = [env, qmlEnv](const QString &uuid, const QString &client) {
            Order order;
            order.setUuid(uuid);
            order.setClientUuid(client);
            env->order.set(order);
            // Taken at once, so that the first guest's answer can only arrive after the second order.
            qmlEnv->selectOrder();
        };

        select(QStringLiteral("order-with-guest"), QStringLiteral("guest-late"));
        select(QStringLiteral("order-without-guest"), QString());
        // Finishes the guest's read without turning events; its answer can be delivered only by
        // the turns below, when the second order is already selected.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(qmlEnv->clientUuid(), QString());
        QCOMPARE(qmlEnv->clientFirstname(), QString());
        QCOMPARE(qmlEnv->clientLastname(), QString());
        // Two selections, two announcements: the dropped answer must not add a third.
        QCOMPARE(guests.size(), 2);

        // The order's own guest is shown once read.
        select(QStringLiteral("order-with-guest"), QStringLiteral("guest-late"));
        QTRY_COMPARE(qmlEnv->clientLastname(), QStringLiteral("Позднова"));
        // The third selection adds exactly one, so the arrival of the guest's names announces no
        // further change of guest.
        QCOMPARE(guests.size(), 3);

        env->order.set(Order());
        QVERIFY(TestSupport::execSql(db, QStringLiteral("DELETE FROM client WHERE uuid = 'guest-late'")));
    }

    void writingAPropertyAnnouncesEvenWithTheSameValue()
    {
        QmlAppEnv *qmlEnv = m_core->qmlEnv();
        QSignalSpy spy(qmlEnv, &QmlAppEnv::orderNumberChanged);
        qmlEnv->setOrderNumber(QStringLiteral("12"));
        qmlEnv->setOrderNumber(QStringLiteral("12"));
        // A setter that returned early on an equal value would leave the count at 1.
        QCOMPARE(spy.size(), 2);
    }

    void singletonIsTheInstanceMainStored()
    {
        QmlAppCore::setInstance(m_core);
        QCOMPARE(QmlAppCore::create(nullptr, nullptr), m_core);
        // The QML engine takes over an object returned by create() unless it is marked as owned by
        // C++; without the mark both the engine and cleanupTestCase would delete the core.
        QCOMPARE(QJSEngine::objectOwnership(m_core), QJSEngine::CppOwnership);
        m_core->mainCompleted(this);
        // Any QObject serves as the root here, so the test object passes itself.
        QCOMPARE(m_core->rootObject(), this);
    }

private:
    QTemporaryDir m_data;
    QmlAppCore *m_core = nullptr;
};

QTEST_MAIN(TestQmlAppCore)
#include "tst_qmlappcore.moc"
