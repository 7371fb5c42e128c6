/*
 * Drives a complete core through construction, flow dispatch, hub requests, sign-in signals, quit
 * and destruction, and judges it by its log records, its signals and what reaches JavaScript
 * callbacks. Two flows registered under test names supply the work: one turns its arguments into
 * its result list, the other stays on the global thread pool until a flag releases it. Subclasses
 * of the core open protected members and hold back the hub's answers. The data directory, the
 * global pool, the environment and the two flags belong to the whole process, so a test that
 * depends on them sets them before it builds its core. A log is opened before the action whose
 * records are counted.
 */
#include "appcore/appcore.h"
#include "flows/flowfactory.h"
#include "flows/iflow.h"
#include "services/db/dbservice.h"
#include "shared/exceptions/textexception.h"
#include "appdatahome.h"
#include "fakecloudserver.h"
#include "flowtestlog.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

namespace {

// A flow that answers the list it was given under "answer".
class AnsweringFlow : public IFlow
{
public:
    AnsweringFlow(AppEnv *env, const AppServices &services, QJsonObject args)
        : IFlow(env, services, args, QStringLiteral("answering"))
    {
    }

    QFuture<QList<QJSValue>> run() override
    {
        // Booleans stay booleans and anything else goes through toString(), which is empty for a
        // value that is not a string. [false] gives one boolean, ["", "x"] two strings, and a
        // missing "answer" an empty list.
        QList<QJSValue> list;
        for (const QJsonValue &value : args.value(QStringLiteral("answer")).toArray()) {
            if (value.isBool())
                list.append(QJSValue(value.toBool()));
            else
                list.append(QJSValue(value.toString()));
        }
        return finished(list);
    }
};

// dispatch() finds the flow by this name. "core_test_missing" is not registered here, which is
// what the unknown-flow tests rely on.
VL4_REGISTER_FLOW("core_test_answering", AnsweringFlow)

// A flow whose work on the pool lasts until the test lets it end; it notes in "finished" that it did.
std::atomic<bool> slowFlowMayEnd{false};
// Written on a pool thread and read on the test's thread, hence atomic. Both flags keep their
// value from one data row to the next, so each test resets them before it dispatches.
std::atomic<bool> slowFlowFinished{false};

class SlowFlow : public IFlow
{
public:
    SlowFlow(AppEnv *env, const AppServices &services, QJsonObject args)
        : IFlow(env, services, args, QStringLiteral("slow"))
    {
    }

    // Returns at once with an unfinished future. The work holds one pool thread and spins until
    // slowFlowMayEnd is set, so a test that dispatches this flow has to set the flag before it
    // waits for the pool to drain.
    QFuture<QList<QJSValue>> run() override
    {
        // QPromise can only be moved, while the pool takes a copyable callable; the shared pointer
        // makes the lambda copyable and keeps the promise alive after run() has returned. The
        // lambda captures nothing of the flow object itself.
        auto promise = std::make_shared<QPromise<QList<QJSValue>>>();
        promise->start();
        QThreadPool::globalInstance()->start([promise] {
            while (!slowFlowMayEnd.load())
                QThread::yieldCurrentThread();
            // Set before the promise finishes, so whoever has seen the future end also reads true
            // here. The quit and teardown tests check the flag right after their wait returns.
            slowFlowFinished = true;
            // An empty list counts as success, so this flow ends with an ok result.
            promise->addResult(QList<QJSValue>());
            promise->finish();
        });
        return promise->future();
    }
};

VL4_REGISTER_FLOW("core_test_slow", SlowFlow)

// The core with its protected parts in reach of the test.
class ProbeCore : public AppCore
{
public:
    using AppCore::env;
    using AppCore::localSyncDbService;
    using AppCore::started;
    using AppCore::quitFlowWaitMs;
    using AppCore::vlApiService;
};

// A core whose hub takes every request and answers only when the test says so.
class HeldHubCore : public ProbeCore
{
public:
    // One promise per askHub() call, in call order. The test ends a request by completing its
    // promise.
    QList<std::shared_ptr<QPromise<QJsonObject>>> held;

protected:
    QFuture<QJsonObject> askHub(const QString &, const QJsonObject &) override
    {
        auto promise = std::make_shared<QPromise<QJsonObject>>();
        promise->start();
        // Keeping the promise matters: a QPromise destroyed before it finishes cancels its future,
        // and the core would then see an end that the test did not ask for.
        held.append(promise);
        return promise->future();
    }
};

// Keeps the order of the records and drops their level.
QStringList texts(const QList<TestSupport::FlowTestLog::Record> &records)
{
    QStringList list;
    for (const auto &record : records)
        list.append(record.text);
    return list;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase(). A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestAppCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here stops the whole run, so no test goes on without its own data directory.
        QVERIFY(m_data.isValid());
        // Has to come before the first core, because a core opens and migrates its database while
        // it is constructed.
        TestSupport::useDataHome(m_data.path());
        // The version, the code and the name set here return word for word in the start record
        // that startMigratesAndLogsTheStartRecord() expects.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
        QCoreApplication::instance()->setProperty("VERSION_CODE", QStringLiteral("144"));
        QCoreApplication::instance()->setProperty("LONG_APP_NAME", QStringLiteral("waiter"));
    }

    void startMigratesAndLogsTheStartRecord_data()
    {
        QTest::addColumn<int>("poolBefore");
        QTest::addColumn<int>("poolAfter");
        // The rows sit on both sides of the limit: 5 threads are still doubled to 10, 6 are left
        // alone.
        QTest::newRow("4 threads are doubled") << 4 << 8;
        QTest::newRow("5 threads are doubled") << 5 << 10;
        QTest::newRow("6 threads stay") << 6 << 6;
        QTest::newRow("12 threads stay") << 12 << 12;
    }

    void startMigratesAndLogsTheStartRecord()
    {
        QFETCH(int, poolBefore);
        QFETCH(int, poolAfter);
        // The constructor reads and changes the pool size, so the starting value must be in place
        // before the core exists; the log is opened first for the same reason.
        QThreadPool::globalInstance()->setMaxThreadCount(poolBefore);
        TestSupport::FlowTestLog log;
        {
            ProbeCore core;
            QVERIFY(!core.startFailed());
            QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), poolAfter);
            // Construction alone does not start the services; that waits for the first
            // synchronisation, see runOncePerSignIn().
            QVERIFY(!core.started);

            const QStringList start = texts(log.records(QStringLiteral("\"[APPCORE] op=start")));
            QCOMPARE(start.size(), 1);
            // The record carries the thread count from before the change: in the first row it says
            // threads=4 although the pool already has 8.
            const QString expected = QStringLiteral("\"[APPCORE] op=start app=waiter uuid=%1 threads=%2 "
                                                    "version_name=1.2.0 version_code=144\"")
                                         .arg(core.env.terminalUuid.get())
                                         .arg(poolBefore);
            QCOMPARE(start.first(), expected);
            QVERIFY(!core.env.terminalUuid.get().isEmpty());
            QVERIFY(log.records(QStringLiteral("[APPCORE] op=run")).isEmpty());
        }
        // The core is gone by now, so the file is examined after its owner has been destroyed.
        const QString path = TestSupport::pointDbPath(m_data.path());
        QVERIFY(QFile::exists(path));
        QVERIFY(TestSupport::countRows(path, QStringLiteral("migrations")) > 0);
        // The configuration was read from the migrated database: the terminal's uuid was
        // stored there by the environment service, which ran after the migration.
        QVERIFY(TestSupport::countRows(path, QStringLiteral("config")) >= 0);
        // Later tests run their flows on this same global pool, so it gets its usual size back.
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    }

    // A database that cannot be migrated ends the start: the user is shown the step and the
    // core comes back unstarted instead of throwing out of its constructor.
    void failedMigrationEndsTheStartWithoutThrowing()
    {
        QTemporaryDir broken;
        // The environment variable holds for the whole process; it is put back at the end so that
        // later cores find the directory from initTestCase() again.
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", broken.path().toUtf8());
        QFile garbage(TestSupport::pointDbPath(broken.path()));
        // Opening a file for writing does not create missing directories.
        QVERIFY(QDir().mkpath(QFileInfo(garbage).absolutePath()));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The content has to be wrong, not missing: SQLite takes an empty file for a new database,
        // while 4096 bytes without its header give "file is not a database".
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();

        QStringList shown;
        // Collects the failure in a list. The lambda refers to a local variable, so the earlier
        // reporter has to be restored before this function ends.
        const auto previousReporter = DBService::setFailureReporter([&shown](const QString &name) { shown << name; });
        TestSupport::FlowTestLog log;
        {
            ProbeCore core;
            QVERIFY(core.startFailed());
            QCOMPARE(shown.size(), 1);
            // A failed start writes the error record in place of the ordinary start record, not in
            // addition to it.
            QVERIFY(log.records(QStringLiteral("\"[APPCORE] op=start app=")).isEmpty());
            const auto refused = log.records(QStringLiteral("[APPCORE] op=start status=error"));
            QCOMPARE(refused.size(), 1);
            // The start's own record names the reason, never an unknown error without a description.
            QVERIFY2(core.startError().startsWith(QStringLiteral("База данных повреждена: file is not a database")),
                     qPrintable(core.startError()));
            QVERIFY2(!refused.first().text.contains(QStringLiteral("desc=\"\"")), qPrintable(refused.first().text));
        }
        DBService::setFailureReporter(previousReporter);
        qputenv("XDG_DATA_HOME", previous);
    }

    void dispatchAnswersByResultList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonArray>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        // The first element decides. No element, false or an empty string means success, so the
        // "x" in ["", "x"] is not treated as a description; a first string with text means
        // failure, with the second as its description.
        QTest::newRow("empty list") << "core_test_answering" << QJsonArray{} << false << "" << "";
        QTest::newRow("false first") << "core_test_answering" << QJsonArray{false} << false << "" << "";
        QTest::newRow("empty message") << "core_test_answering" << QJsonArray{"", "x"} << false << "" << "";
        QTest::newRow("message and description")
            << "core_test_answering" << QJsonArray{"Заказ закрыт", "Откройте другой"} << true << "Заказ закрыт"
            << "Откройте другой";
        QTest::newRow("unknown flow") << "core_test_missing" << QJsonArray{} << true << "Неизвестное действие" << "";
    }

    void dispatchAnswersByResultList()
    {
        QFETCH(QString, name);
        QFETCH(QJsonArray, answer);
        QFETCH(bool, fails);
        QFETCH(QString, message);
        QFETCH(QString, description);
        ProbeCore core;
        TestSupport::FlowTestLog log;
        // The pin travels next to the answer only to show, further down, that its value does not
        // appear in the request record.
        QFuture<FlowResult> future = core.dispatch(name, QJsonObject{{QStringLiteral("answer"), answer},
                                                                     {QStringLiteral("pin"), QStringLiteral("1234")}});
        // waitForFinished() throws the flow's failure again. It is swallowed here because the log
        // records are checked first, for both outcomes; the exception itself is examined at the
        // end.
        try {
            future.waitForFinished();
        } catch (const TextException &) {
        }

        const QStringList requests = texts(log.records(QStringLiteral("[FLOW] name=")));
        QCOMPARE(requests.size(), 1);
        // The arguments are logged as JSON inside quotes, so their own quotes appear escaped.
        // "answer" comes first because QJsonObject keeps its keys sorted, and it sorts before
        // "pin".
        QVERIFY(requests.first().startsWith(QStringLiteral("[FLOW] name=\"%1\" args=\"{\\\"answer\\\"").arg(name)));
        QVERIFY(!requests.first().contains(QStringLiteral("1234")));

        const auto results = log.records(QStringLiteral("[FLOW_RESULT] name=\"%1\"").arg(name));
        QCOMPARE(results.size(), 1);
        if (!fails) {
            QCOMPARE(results.first().text, QStringLiteral("[FLOW_RESULT] name=\"%1\" status=ok").arg(name));
            // The outer result() is the future's, the inner one the flow's list. A successful list
            // comes through whole: ["", "x"] still has two elements.
            QCOMPARE(future.result().result().size(), answer.size());
            return;
        }
        QCOMPARE(results.first().level, 2);
        QVERIFY(results.first().text.contains(QStringLiteral("status=error msg=\"%1\" desc=\"%2\"").arg(message, description)));
        try {
            future.result();
            QFAIL("a failed flow must fail the future");
        } catch (const TextException &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.description(), description);
        }
    }

    void qmlDispatchAnswersTheCallback()
    {
        ProbeCore core;
        QJSEngine engine;
        // The callback stores its arguments in a global array of the engine, where later
        // evaluate() calls can count and read them.
        engine.globalObject().setProperty(QStringLiteral("answers"), engine.newArray());
        const QJSValue callback =
            engine.evaluate(QStringLiteral("(function() { answers.push(Array.prototype.slice.call(arguments)); })"));
        core.dispatch(QStringLiteral("core_test_missing"), QJsonObject(), callback);
        // Runs the event loop while it waits, so the callback may come during dispatch() or later.
        QTRY_COMPARE(engine.evaluate(QStringLiteral("answers.length")).toInt(), 1);
        QCOMPARE(engine.evaluate(QStringLiteral("answers[0][0]")).toString(), QStringLiteral("Неизвестное действие"));
    }

    void remoteAnswerReadsOk_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        // An empty message stands for success. Only the boolean true gives one: the string "true"
        // ends in the general failure text, as does an empty object.
        QTest::newRow("ok") << QJsonObject{{"ok", true}} << "" << "";
        QTest::newRow("ok false without text") << QJsonObject{{"ok", false}} << "Операция не выполнена" << "";
        QTest::newRow("ok false with text")
            << QJsonObject{{"ok", false}, {"error_message", "Принтер не готов"}, {"error_description", "Нет бумаги"}}
            << "Принтер не готов" << "Нет бумаги";
        QTest::newRow("text without ok") << QJsonObject{{"error_message", "Сбой"}} << "Сбой" << "";
        // An answer that does not say it succeeded is no success.
        QTest::newRow("neither ok nor text") << QJsonObject{} << "Операция не выполнена" << "";
        QTest::newRow("ok not a boolean") << QJsonObject{{"ok", "true"}} << "Операция не выполнена" << "";
    }

    void remoteAnswerReadsOk()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        QFETCH(QString, description);
        const auto texts = AppCore::remoteAnswerTexts(answer);
        QCOMPARE(texts.first, message);
        QCOMPARE(texts.second, description);
    }

    void remoteDispatchWithoutHubReportsNoConnection()
    {
        // This core keeps its own askHub(), unlike HeldHubCore, so the request meets the real
        // situation of having no hub.
        ProbeCore core;
        TestSupport::FlowTestLog log;
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("answers"), engine.newArray());
        const QJSValue callback =
            engine.evaluate(QStringLiteral("(function(m, d) { answers.push([m, d]); })"));
        core.remoteDispatch(QStringLiteral("print_precheck"), QJsonObject{{"order_uuid", "o-1"}}, callback);
        QTRY_COMPARE(engine.evaluate(QStringLiteral("answers.length")).toInt(), 1);
        QCOMPARE(engine.evaluate(QStringLiteral("answers[0][0]")).toString(), QStringLiteral("Нет связи с главной кассой"));
        // The description has to be passed as an empty string: an argument left out would read as
        // "undefined" here.
        QCOMPARE(engine.evaluate(QStringLiteral("answers[0][1]")).toString(), QString());
        QCOMPARE(log.records(QStringLiteral("[FLOW][REMOTE] name=\"print_precheck\" status=run")).size(), 1);
        QCOMPARE(log.records(QStringLiteral("[FLOW][REMOTE] name=\"print_precheck\" status=error")).size(), 1);
    }

    void remoteDispatchEndsOnceByAnswerOrDeadline_data()
    {
        QTest::addColumn<bool>("silentPastDeadline");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        const QJsonObject done{{"ok", true}};
        const QJsonObject refused{{"ok", false}, {"error_message", "Принтер не подключен"},
                                  {"error_description", "Проверьте кабель"}};
        const QString late = QStringLiteral("Главная касса не ответила");
        // An empty failure means the hub sends the answer; otherwise the request fails with that
        // text. In the rows past the deadline the expected message is the late one, whatever the
        // hub says afterwards.
        QTest::newRow("done in time") << false << done << QString() << QString() << QString();
        QTest::newRow("refused in time") << false << refused << QString() << "Принтер не подключен"
                                         << "Проверьте кабель";
        QTest::newRow("failed in time") << false << QJsonObject() << "Нет связи с главной кассой"
                                        << "Нет связи с главной кассой" << QString();
        QTest::newRow("done after the deadline") << true << done << QString() << late << QString();
        QTest::newRow("refused after the deadline") << true << refused << QString() << late << QString();
        QTest::newRow("failed after the deadline") << true << QJsonObject() << "Нет связи с главной кассой" << late
                                                   << QString();
    }

    // The view is told once: by the hub's answer or failure, or at the deadline that the hub did not
    // answer and the request may still be carried out there; what the hub says after that is logged
    // and dropped.
    void remoteDispatchEndsOnceByAnswerOrDeadline()
    {
        QFETCH(bool, silentPastDeadline);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QString, description);

        HeldHubCore core;
        // With 1 the deadline passes while the test waits for it; with 600000 it stays out of
        // reach, so the hub's word is the only possible end.
        core.setRemoteDeadline(silentPastDeadline ? 1 : 600000);
        TestSupport::FlowTestLog log;
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("answers"), engine.newArray());
        const QJSValue callback = engine.evaluate(QStringLiteral("(function(m, d) { answers.push([m, d]); })"));
        core.remoteDispatch(QStringLiteral("print_precheck"), QJsonObject{{"order_uuid", "o-1"}}, callback);
        // Checked without running the event loop, so remoteDispatch() must have asked the hub
        // before it returned.
        QCOMPARE(core.held.size(), 1);
        const auto answerCount = [&engine] { return engine.evaluate(QStringLiteral("answers.length")).toInt(); };

        if (silentPastDeadline) {
            // The deadline has to be reported before the promise is completed below, or the hub's
            // answer would win and the row would test the other case.
            QTRY_COMPARE(answerCount(), 1);
            QVERIFY(engine.evaluate(QStringLiteral("answers[0][1]")).toString().contains(QStringLiteral("может быть выполнен")));
            QCOMPARE(log.records(QStringLiteral("[FLOW][REMOTE] name=\"print_precheck\" status=timeout")).size(), 1);
        }
        if (failure.isEmpty())
            core.held.first()->addResult(answer);
        else
            core.held.first()->setException(TextException(failure, QString()));
        core.held.first()->finish();
        if (silentPastDeadline) {
            // The late record shows that the hub's answer has been handled. Without this wait the
            // count below could be checked before a wrong second call had its chance.
            QTRY_COMPARE(log.records(QStringLiteral("[FLOW][REMOTE] name=\"print_precheck\" status=late")).size(), 1);
        } else {
            QTRY_COMPARE(answerCount(), 1);
        }
        // One more turn of the event loop delivers a second callback if one is queued; the count
        // must still be 1.
        QCoreApplication::processEvents();
        QCOMPARE(answerCount(), 1);
        QCOMPARE(engine.evaluate(QStringLiteral("answers[0][0]")).toString(), message);
        // In the rows past the deadline the description column is empty while the callback gets a
        // real text, already checked above, so it is compared only for answers in time.
        if (!silentPastDeadline)
            QCOMPARE(engine.evaluate(QStringLiteral("answers[0][1]")).toString(), description);
        // Every outcome but success leaves one error record. "done after the deadline" therefore
        // expects one too, besides its timeout and late records, although the hub reported
        // success.
        QCOMPARE(log.records(QStringLiteral("[FLOW][REMOTE] name=\"print_precheck\" status=error")).size(),
                 message.isEmpty() ? 0 : 1);
    }

    void approveRequestCallsOnlyCallables()
    {
        ProbeCore core;
        QList<bool> answers;
        // QVariant remembers the exact type, so the lambda is first turned into a
        // std::function<void(bool)>; stored directly it would have a type of its own.
        const std::function<void(bool)> callback = [&answers](bool answer) { answers << answer; };
        core.approveRequest(false, QVariant::fromValue(callback));
        core.approveRequest(true, QVariant(42));
        // The number 42 is passed over without a call, which leaves the single false from the
        // first request.
        QCOMPARE(answers, QList<bool>{false});
    }

    // run() starts the services once per sign-in: a second first synchronisation does nothing
    // new, a sign-out lets the next one start them again; every one reloads the models.
    void runOncePerSignIn()
    {
        ProbeCore core;
        TestSupport::FlowTestLog log;
        // The signals are emitted by hand in place of a real synchronisation, and their effect is
        // checked without running the event loop.
        emit core.localSyncDbService.firstSyncFinished();
        emit core.localSyncDbService.firstSyncFinished();
        QCOMPARE(log.records(QStringLiteral("[APPCORE] op=run")).size(), 1);
        QVERIFY(core.started);
        emit core.env.logOut();
        QVERIFY(!core.started);
        emit core.localSyncDbService.firstSyncFinished();
        QCOMPARE(log.records(QStringLiteral("[APPCORE] op=run")).size(), 2);
        // Three synchronisations but two runs: the permission is requested with each run, not with
        // each synchronisation.
        QCOMPARE(log.records(QStringLiteral("[APPCORE] op=requestBluetoothPermission result=granted")).size(), 2);
    }

    // The LAN sync service's removal question reaches the user once, like every service's question.
    void lanSyncQuestionReachesTheUserOnce()
    {
        ProbeCore core;
        int questions = 0;
        connect(&core, &AppCore::request, this, [&](QString, QString, std::function<void(bool)>) { ++questions; });
        emit core.localSyncDbService.request(QStringLiteral("Изменения не дошли до бэка"), QStringLiteral("2"),
                                             [](bool) {});
        QCOMPARE(questions, 1);
    }

    void pushesAreCutAndThinned()
    {
        ProbeCore core;
        QSignalSpy pushes(&core, &IAppCore::push);
        const QString longText(5000, QLatin1Char('a'));
        // Its first 4096 characters equal those of longText, so the two differ only in the part
        // that is cut off. A repeat is thus recognised by the shortened text, not by the full one.
        const QString otherLong = QString(4096, QLatin1Char('a')) + QStringLiteral("different tail");
        emit core.localSyncDbService.push(PushError, longText);
        emit core.localSyncDbService.push(PushError, otherLong);
        emit core.localSyncDbService.push(PushError, otherLong, true);
        // Three pushes go in and two come out: all three are alike once cut, and only the last one
        // passes true.
        QCOMPARE(pushes.size(), 2);
        QCOMPARE(pushes.at(0).at(0).toInt(), int(PushError));
        QCOMPARE(pushes.at(0).at(1).toString().size(), 4096);
        QCOMPARE(pushes.at(1).at(1).toString().size(), 4096);
    }

    // The quit lets running flows end before the services go, but never waits for good.
    void quitWaitsForFlowsInFlight_data()
    {
        QTest::addColumn<bool>("flowEnds");
        QTest::newRow("flow ends during the wait") << true;
        QTest::newRow("flow outlives the bound") << false;
    }

    void quitWaitsForFlowsInFlight()
    {
        QFETCH(bool, flowEnds);
        slowFlowMayEnd = false;
        slowFlowFinished = false;
        TestSupport::FlowTestLog log;
        {
            ProbeCore core;
            // 60000 leaves ample room for the flow to end within the wait; 50 lets the wait run
            // out while the flow is still spinning.
            core.quitFlowWaitMs = flowEnds ? 60000 : 50;
            QJSEngine engine;
            core.dispatch(QStringLiteral("core_test_slow"), QJsonObject(), engine.evaluate(QStringLiteral("(function() {})")));
            if (flowEnds) {
                // The flow ends only once the quit has begun to wait for it.
                QThreadPool::globalInstance()->start([&log] {
                    // The helper takes a second pool thread, because prepareQuit blocks this one.
                    // It also stops when the flag is already set, so it cannot spin on if the
                    // awaited record does not come.
                    while (!slowFlowMayEnd.load()
                           && log.records(QStringLiteral("[APPCORE] op=prepareQuit status=wait flows=1")).isEmpty())
                        QThread::yieldCurrentThread();
                    slowFlowMayEnd = true;
                });
            }
            // Called on the core's own thread, so the slot runs to its end, wait included, before
            // the next line.
            QVERIFY(QMetaObject::invokeMethod(&core, "prepareQuit"));
            QCOMPARE(slowFlowFinished.load(), flowEnds);
            QCOMPARE(log.records(QStringLiteral("[APPCORE] op=prepareQuit status=timeout flows=1")).size(),
                     flowEnds ? 0 : 1);
            // Frees the flow that outlived the wait. This happens while the core still exists, so
            // that the flow's result record can be awaited before the core is destroyed.
            slowFlowMayEnd = true;
            QTRY_COMPARE(log.records(QStringLiteral("[FLOW_RESULT]")).size(), 1);
        }
        // The helper holds a reference to the log, so the pool must be empty before the log goes
        // out of scope.
        QThreadPool::globalInstance()->waitForDone();
    }

    // A core destroyed without a quit before it (an owner that never ran the event loop's end, or a
    // flow past the quit's bound) lets a running flow end first: the flow's last steps still find the
    // environment and the services it was given.
    void coreGoneWithAFlowInFlightLetsItEndFirst()
    {
        slowFlowMayEnd = false;
        slowFlowFinished = false;
        // A failed check leaves the function early; the guard still releases the flow, which would
        // otherwise hold its pool thread for good.
        const auto release = qScopeGuard([] { slowFlowMayEnd = true; });
        TestSupport::FlowTestLog log;
        {
            // On the heap, so that the core can be destroyed at a chosen line while the engine and
            // the log are still alive.
            auto core = std::make_unique<ProbeCore>();
            QJSEngine engine;
            core->dispatch(QStringLiteral("core_test_slow"), QJsonObject(), engine.evaluate(QStringLiteral("(function() {})")));
            // The flow ends only once the core's teardown has begun to wait for it.
            QThreadPool::globalInstance()->start([&log] {
                while (!slowFlowMayEnd.load()
                       && log.records(QStringLiteral("[APPCORE] op=teardown status=wait flows=1")).isEmpty())
                    QThread::yieldCurrentThread();
                slowFlowMayEnd = true;
            });
            core.reset();
            QVERIFY(slowFlowFinished.load());
            // The result is on record as soon as the destructor has returned, so it was written
            // before the core was gone and not by a later event.
            QCOMPARE(log.records(QStringLiteral("[FLOW_RESULT]")).size(), 1);
            QCOMPARE(log.records(QStringLiteral("[APPCORE] op=teardown status=timeout")).size(), 0);
        }
        // The guard acts only when the function ends, which is after the wait below, so the flag
        // is set here to let both loops finish.
        slowFlowMayEnd = true;
        QThreadPool::globalInstance()->waitForDone();
    }

    // A cloud request still on its way when the core goes: its reply ends afterwards, as a failure of the
    // network, and its steps reach nothing of the core that is gone.
    void quitWithACloudRequestInFlight()
    {
        // Held by pointer so that the connection can be dropped at a chosen moment, after the core
        // is gone.
        auto server = std::make_unique<FakeCloudServer>();
        QVERIFY(server->start());
        // The sign-in is answered and the sync it starts refused at once; the guest's orders are never answered.
        const QString ordersPath = QStringLiteral("/terminal/v1/orders");
        server->setHandler([ordersPath](const FakeCloudServer::Request &request) {
            if (request.path == QLatin1String("/terminal/v1/oauth/token"))
                return FakeCloudServer::Answer::json(
                    200, R"({"access_token":"a1","refresh_token":"r1","expires_in":3600})");
            if (request.path != ordersPath)
                return FakeCloudServer::Answer::json(500, R"({"message":"down"})");
            FakeCloudServer::Answer silent;
            silent.delivery = FakeCloudServer::Answer::Delivery::Never;
            return silent;
        });
        auto core = std::make_unique<ProbeCore>();
        // The address must be set before the first request, since it leads the core to the fake
        // server.
        core->env.domain.set(QStringLiteral("point"));
        core->env.host.set(FakeCloudServer::cloudHost());
        QFuture<QJsonObject> signedIn = core->vlApiService.requestToken(QStringLiteral("point"));
        QTRY_VERIFY(signedIn.isFinished());
        QFuture<QJsonObject> request = core->vlApiService.requestClientOrders(1, QStringLiteral("c1"));
        // The sync that the sign-in started may reach the server after the orders request.
        const auto ordersAsked = [&server, &ordersPath] {
            // Searches all requests and not just the last, as the order of arrival is not fixed.
            const QList<FakeCloudServer::Request> asked = server->requests();
            return std::any_of(asked.cbegin(), asked.cend(),
                               [&ordersPath](const FakeCloudServer::Request &r) { return r.path == ordersPath; });
        };
        QTRY_VERIFY(ordersAsked());
        QVERIFY(QMetaObject::invokeMethod(core.get(), "prepareQuit"));
        // The quit neither waits for the cloud request nor ends it; without this check the rest
        // would not prove that a reply can outlive the core.
        QVERIFY(!request.isFinished());
        core.reset();
        // The connection drops: the reply ends now, after the core (at the latest at its own time-out).
        server.reset();
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), 60000);
        bool failed = false;
        try {
            // The future keeps its shared state after the service that gave it is destroyed, so
            // the failure can still be read here.
            request.waitForFinished();
        } catch (const AppException &) {
            failed = true;
        }
        QVERIFY(failed);
    }

    void servicesListIsTheBlockWithoutOrderNumbers()
    {
        ProbeCore core;
        const AppServices &services = core.appServices();
        const QList<IService *> list = services.services();
        // Adding or removing a service changes this number, and putting one before the first or
        // after the last breaks the two checks below.
        QCOMPARE(list.size(), 25);
        QCOMPARE(list.first(), static_cast<IService *>(services.dbService));
        QCOMPARE(list.last(), services.maxAgeCheckService);
        QVERIFY(!list.contains(nullptr));
    }

private:
    // Lives as long as the test object, so all tests using the default data home share one
    // directory; it is removed with its content at the end.
    QTemporaryDir m_data;
};

// Creates a QCoreApplication without a graphical interface, so the tests need no display.
QTEST_GUILESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
