#include "logstorefixture.h"
#include "stdoutcapture.h"

#include "fakecloudserver.h"
#include "testnetworkclock.h"

#include "services/env/appenv.h"
#include "services/logs/logservice.h"
#include "services/logs/logwriter.h"
#include "services/logs/writelog.h"
#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"
#include "flows/flowlog.h"
#include "shared/kktlogsarchive.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;

namespace {

bool isLogsRequest(const Request &request)
{
    return request.path == QLatin1String("/terminal/v1/logs");
}

// The records of a push; by default only those the test wrote (Qt may log on its own meanwhile).
QJsonArray pushedRecords(const Request &request, bool onlyTheTests = true)
{
    const QByteArray body =
        request.header("Content-Encoding") == "gzip" ? gunzip(request.body) : request.body;
    const QJsonArray all = QJsonDocument::fromJson(body).array();
    if (!onlyTheTests)
        return all;
    QJsonArray records;
    for (const QJsonValue &record : all)
        if (record.toObject().value(QStringLiteral("file")).toString() == QLatin1String("a.cpp"))
            records.append(record);
    return records;
}

QStringList messagesOf(const QJsonArray &records)
{
    QStringList messages;
    for (const QJsonValue &record : records)
        messages.append(record.toObject().value(QStringLiteral("message")).toString());
    return messages;
}

} // namespace

class TestLogService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hookPrintsAndStores_data();
    void hookPrintsAndStores();
    void qtAndQmlMessagesPrintedAndStored();
    void traceFollowsTheConfiguration();

    void pushSendsLevelRowsAndTraces();
    void pushLimit_data();
    void pushLimit();
    void failedPushesTellTheUserEveryFifthTime();
    void supportModeTickDoesNothing();
    void storeSwitchedOffKeepsQtMessages();
    void onlineFlagStartsAndPausesThePush();
    void tickWhilePushWaitsStartsNone();
    void secretsNeverReachStoreOrPush();

private:
    void write(const QString &text, int level, const QString &category = QString());
    QList<Request> logRequests() const;
    // Starts a push now and waits until it is over.
    void tick();

    std::unique_ptr<LogStoreFixture> m_store;
    std::unique_ptr<TestNetworkClock> m_clock;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<VLAPI> m_api;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogService> m_service;
    Answer m_logsAnswer;
};

void TestLogService::init()
{
    m_store = std::make_unique<LogStoreFixture>();
    QVERIFY(m_store->isValid());
    m_clock = std::make_unique<TestNetworkClock>(QDateTime::currentSecsSinceEpoch());
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    sharedNetworkAccessManager()->clearConnectionCache();
    m_logsAnswer = Answer::json(200, "{}");
    m_server->setHandler([this](const Request &request) {
        return isLogsRequest(request)
            ? m_logsAnswer
            : Answer::json(200, R"({"access_token":"access-1","refresh_token":"refresh-1","expires_in":3600})");
    });
    m_api = std::make_unique<VLAPI>();
    m_api->setHost(FakeCloudServer::cloudHost());
    QVERIFY(TestSupport::waitForFuture(m_api->requestToken(QStringLiteral("point"), QStringLiteral("terminal-uuid"))));
    m_server->clearRequests();

    m_env = std::make_unique<AppEnv>();
    m_service = std::make_unique<LogService>(m_api.get(), m_env.get());
    m_service->startWriter();
    // What was logged while the test was set up is not the test's to send.
    QVERIFY(m_service->logWriter()->flush());
    QVERIFY(m_store->exec(QStringLiteral("UPDATE logs SET is_sync = 1")));
}

void TestLogService::cleanup()
{
    m_service.reset();
    ILogService::setMinStoredLevel(0);
    m_env.reset();
    m_api.reset();
    m_server.reset();
    m_clock.reset();
    sharedNetworkAccessManager()->clearConnectionCache();
    m_store.reset();
}

void TestLogService::write(const QString &text, int level, const QString &category)
{
    m_service->logWriter()->write(text, QStringLiteral("a.cpp"), QStringLiteral("F::g"), 1, level, category);
}

QList<Request> TestLogService::logRequests() const
{
    QList<Request> found;
    for (const Request &request : m_server->requests())
        if (isLogsRequest(request))
            found.append(request);
    return found;
}

void TestLogService::tick()
{
    QMetaObject::invokeMethod(m_service.get(), "update");
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->isPushing(), 30000);
    QVERIFY(m_service->logWriter()->flush());
}

void TestLogService::hookPrintsAndStores_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("minStored");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("stored");

    const QString line = QStringLiteral("tst.cpp 7 Probe::run [PROBE] op=run");
    QTest::newRow("debug") << 0 << 0 << QStringLiteral("[DEBUG] ") + line << true;
    QTest::newRow("warning") << 2 << 0 << QStringLiteral("[WARNING] ") + line << true;
    QTest::newRow("critical") << 3 << 0 << QStringLiteral("[CRITICAL] ") + line << true;
    QTest::newRow("store switched off: printed only") << 0 << 100 << QStringLiteral("[DEBUG] ") + line << false;
    QTest::newRow("below the stored minimum") << 1 << 2 << QStringLiteral("[INFO] ") + line << false;
    QTest::newRow("unknown level: stored, not printed") << 7 << 0 << QString() << true;
}

void TestLogService::hookPrintsAndStores()
{
    QFETCH(int, level);
    QFETCH(int, minStored);
    QFETCH(QString, printed);
    QFETCH(bool, stored);
    ILogService::setMinStoredLevel(minStored);

    StdoutCapture output;
    writeLog(QStringLiteral("[PROBE] op=run"), QStringLiteral("/src/tst.cpp"), QStringLiteral("Probe::run"), 7, level);
    QVERIFY(m_service->logWriter()->flush());
    const QStringList lines = output.lines();
    output.restore();

    QCOMPARE(lines, printed.isEmpty() ? QStringList() : QStringList{printed});
    const QVariantList rows = m_store->column(
        QStringLiteral("SELECT level || '|' || file || '|' || function || '|' || line FROM logs WHERE message = "
                       "'[PROBE] op=run'"));
    QCOMPARE(rows, stored ? QVariantList{QStringLiteral("%1|tst.cpp|Probe::run|7").arg(level)} : QVariantList());
}

void TestLogService::qtAndQmlMessagesPrintedAndStored()
{
    // Qt's own messages are stored even while writeLog() records are not.
    ILogService::setMinStoredLevel(100);
    StdoutCapture output;
    qWarning("qt says %d", 5);
    QJSEngine engine;
    engine.installExtensions(QJSEngine::ConsoleExtension);
    engine.evaluate(QStringLiteral("console.error('qml says')"));
    QVERIFY(m_service->logWriter()->flush());
    const QStringList lines = output.lines();
    output.restore();

    QVERIFY2(lines.contains(QStringLiteral("[WARNING] qt says 5")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.contains(QStringLiteral("[CRITICAL] qml says")), qPrintable(lines.join(u'\n')));
    QCOMPARE(m_store->column(QStringLiteral("SELECT level || '|' || IFNULL(category, 'NULL') FROM logs WHERE message "
                                            "IN ('qt says 5', 'qml says') ORDER BY id")),
             (QVariantList{"2|NULL", "3|NULL"}));
}

void TestLogService::traceFollowsTheConfiguration()
{
    StdoutCapture output;
    qCDebug(lcTraceScanner) << "off";

    LogConfig config;
    config.traceScanner = true;
    m_env->logConfig.set(config);
    qCDebug(lcTraceScanner) << "first";
    qCDebug(lcTraceScale) << "scale still off";
    config.traceScale = true;
    m_env->logConfig.set(config);
    qCDebug(lcTraceScale) << "second";

    m_env->logConfig.set(LogConfig());
    qCDebug(lcTraceScanner) << "off again";
    QVERIFY(m_service->logWriter()->flush());
    const QStringList lines = output.lines();
    output.restore();

    static const QRegularExpression trace(
        QStringLiteral("^\\[DEBUG\\] \\[TRACE\\]\\[(\\w+)\\] seq=(\\d+) ms=\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d thr=[0-9a-f]+ (.*)$"));
    QStringList traced;
    QList<qint64> sequence;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = trace.match(line);
        if (!match.hasMatch())
            continue;
        traced.append(match.captured(1) + u' ' + match.captured(3));
        sequence.append(match.captured(2).toLongLong());
    }
    QCOMPARE(traced, (QStringList{"SCANNER first", "SCALE second"}));
    QCOMPARE(sequence.at(1), sequence.at(0) + 1);

    const QVariantList stored = m_store->column(
        QStringLiteral("SELECT category || '|' || level FROM logs WHERE message LIKE '[TRACE]%' ORDER BY id"));
    QCOMPARE(stored, (QVariantList{"scanner|0", "scale|0"}));
}

void TestLogService::pushSendsLevelRowsAndTraces()
{
    write(QStringLiteral("debug"), 0);
    write(QStringLiteral("info"), 1);
    write(QStringLiteral("warning"), 2);
    write(QStringLiteral("device"), 0, QStringLiteral("scanner"));
    write(QStringLiteral("critical"), 3);
    tick();

    QCOMPARE(logRequests().size(), 1);
    const QJsonArray records = pushedRecords(logRequests().first());
    QCOMPARE(messagesOf(records), (QStringList{"warning", "device", "critical"}));
    const QJsonObject first = records.at(0).toObject();
    QCOMPARE(first.keys(), (QStringList{"file", "function", "level", "line", "message", "timestamp"}));
    QCOMPARE(first.value("file").toString(), QStringLiteral("a.cpp"));
    QCOMPARE(first.value("function").toString(), QStringLiteral("F::g"));
    QCOMPARE(first.value("level").toInt(), 2);
    QVERIFY(qAbs(first.value("timestamp").toInteger() - QDateTime::currentSecsSinceEpoch()) < 60);
    QCOMPARE(records.at(1).toObject().value("category").toString(), QStringLiteral("scanner"));
    QCOMPARE(m_store->column(QStringLiteral("SELECT message FROM logs WHERE is_sync = 1 AND file = 'a.cpp' ORDER BY id")),
             (QVariantList{"warning", "device", "critical"}));

    // Nothing new at or above the push level: no request, and nothing logged about it.
    m_server->clearRequests();
    tick();
    QCOMPARE(logRequests().size(), 0);
    QCOMPARE(m_store->column(QStringLiteral("SELECT message FROM logs WHERE message LIKE '[LOGS]%'")),
             QVariantList{"[LOGS] op=sent status=ok"});
}

void TestLogService::pushLimit_data()
{
    QTest::addColumn<bool>("traceOn");
    QTest::addColumn<int>("sent"); // in two pushes
    QTest::newRow("100 rows a push") << false << 200;
    QTest::newRow("1000 rows while a device is traced") << true << 1200;
}

void TestLogService::pushLimit()
{
    QFETCH(bool, traceOn);
    QFETCH(int, sent);
    LogConfig config;
    config.traceKkt = traceOn;
    m_env->logConfig.set(config);
    for (int i = 0; i < 1200; ++i)
        write(QStringLiteral("m%1").arg(i), 2);
    tick();
    tick();
    int pushed = 0;
    for (const Request &request : logRequests())
        pushed += pushedRecords(request).size();
    QCOMPARE(pushed, sent);
    QCOMPARE(m_store->value(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message LIKE 'm%' AND is_sync = 1")).toInt(),
             sent);
}

void TestLogService::failedPushesTellTheUserEveryFifthTime()
{
    QStringList notices;
    connect(m_service.get(), &IService::push, this,
            [&notices](PushType type, QString text, bool force) {
                notices.append(QStringLiteral("%1|%2|%3").arg(int(type)).arg(text).arg(force));
            });
    m_logsAnswer = Answer::json(500, R"({"message":"down"})");
    write(QStringLiteral("to send"), 2);

    for (int i = 0; i < 4; ++i)
        tick();
    QCOMPARE(notices, QStringList());
    QCOMPARE(m_store->value(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message LIKE '[LOGS] op=sent "
                                           "status=error msg=%' AND level = 2"))
                 .toInt(),
             4);
    tick();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().startsWith(QStringLiteral("3|Не удалось отправить логи: ")), qPrintable(notices.first()));
    QVERIFY(notices.first().endsWith(QStringLiteral("|0")));
    QCOMPARE(m_store->value(QStringLiteral("SELECT is_sync FROM logs WHERE message = 'to send'")).toInt(), 0);

    // A success in between starts the count again.
    for (int i = 0; i < 3; ++i)
        tick();
    m_logsAnswer = Answer::json(200, "{}");
    tick();
    QCOMPARE(m_store->value(QStringLiteral("SELECT is_sync FROM logs WHERE message = 'to send'")).toInt(), 1);
    m_logsAnswer = Answer::json(500, R"({"message":"down"})");
    write(QStringLiteral("again"), 2);
    for (int i = 0; i < 4; ++i)
        tick();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(m_store->value(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message = '[LOGS] op=sent status=ok'"))
                 .toInt(),
             1);
}

void TestLogService::supportModeTickDoesNothing()
{
    write(QStringLiteral("to send"), 3);
    m_env->supportMode.set(true);
    ILogService::setMinStoredLevel(42);
    tick();
    QCOMPARE(logRequests().size(), 0);
    QCOMPARE(ILogService::minStoredLevel(), 42);
}

void TestLogService::storeSwitchedOffKeepsQtMessages()
{
    LogConfig config;
    config.enabled = false;
    m_env->logConfig.set(config);
    write(QStringLiteral("stored earlier"), 3);
    tick();
    QCOMPARE(logRequests().size(), 0);
    QCOMPARE(ILogService::minStoredLevel(), 100);

    {
        StdoutCapture quiet;
        writeLog(QStringLiteral("[PROBE] op=off"), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, LogLevel::Critical);
        qWarning("qt while off");
    }
    QVERIFY(m_service->logWriter()->flush());
    QCOMPARE(m_store->column(QStringLiteral("SELECT message FROM logs WHERE message IN ('[PROBE] op=off', 'qt while "
                                            "off')")),
             QVariantList{"qt while off"});

    m_env->logConfig.set(LogConfig());
    tick();
    QCOMPARE(ILogService::minStoredLevel(), 0);
    QCOMPARE(logRequests().size(), 1);
}

void TestLogService::onlineFlagStartsAndPausesThePush()
{
    LogConfig config;
    config.pushPeriodMs = 45000;
    m_env->logConfig.set(config);
    m_service->run();
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->isPushing(), 30000);
    QVERIFY(m_service->isTimerActive());
    QCOMPARE(m_service->timerInterval(), 45000);
    m_server->clearRequests();

    m_env->isOnline.set(false);
    QVERIFY(!m_service->isTimerActive());
    write(QStringLiteral("while offline"), 2);
    QVERIFY(m_service->logWriter()->flush());
    QCOMPARE(logRequests().size(), 0);

    // Back online: the rows go at once, and the timer runs again.
    m_env->isOnline.set(true);
    QVERIFY(m_service->isTimerActive());
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->isPushing(), 30000);
    QCOMPARE(logRequests().size(), 1);
    QCOMPARE(messagesOf(pushedRecords(logRequests().first())), QStringList{"while offline"});

    // A period the timer cannot use counts as the default one.
    config.pushPeriodMs = 0;
    m_env->logConfig.set(config);
    m_service->run();
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->isPushing(), 30000);
    QCOMPARE(m_service->timerInterval(), LogService::defaultPushPeriodMs);
    m_service->stop();
    QVERIFY(!m_service->isTimerActive());
}

// A back end that does not answer: the ticks meanwhile send nothing twice. The push runs out of time
// only once the ticks are done, however long the machine takes to bring the push to the back end.
void TestLogService::tickWhilePushWaitsStartsNone()
{
    m_logsAnswer.delivery = Answer::Delivery::Never;
    m_clock->holdTimeouts();
    write(QStringLiteral("once"), 2);
    QMetaObject::invokeMethod(m_service.get(), "update");
    QTRY_COMPARE_WITH_TIMEOUT(logRequests().size(), 1, 30000);
    QVERIFY(m_service->isPushing());
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(m_service.get(), "update");
    QCOMPARE(m_clock->runOutTimeouts(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->isPushing(), 30000);
    QCOMPARE(logRequests().size(), 1);
}

// What the core logs of a PIN sign-in, a pairing, a token answer and a guest's form: the store and
// the push keep the records, never the secrets in them.
void TestLogService::secretsNeverReachStoreOrPush()
{
    const QStringList secrets{"4321", "PAIR-7731", "access-secret-91", "refresh-secret-92", "s3cret-pass",
                              "4276380012345678", "5536910087654321"};
    ILogService::setMinStoredLevel(0);
    LogConfig config;
    config.pushLevel = 0;
    m_env->logConfig.set(config);
    m_server->setHandler([this](const Request &request) {
        return isLogsRequest(request)
            ? m_logsAnswer
            : Answer::json(200, R"({"access_token":"access-secret-91","refresh_token":"refresh-secret-92",)"
                                R"("expires_in":3600})");
    });

    {
        StdoutCapture quiet;
        const auto logFlow = [](const QString &name, const QJsonObject &args) {
            writeLog(FlowLog::request(name, args), QStringLiteral("appcore.cpp"), QStringLiteral("AppCore::dispatch"),
                     1, LogLevel::Debug);
        };
        logFlow(QStringLiteral("init_user_flow"), {{"pin", "4321"}, {"user_id", 3}});
        logFlow(QStringLiteral("auth_qr"), {{"code", "PAIR-7731"}, {"domain", "point"}});
        logFlow(QStringLiteral("check_access"), {{"pinCode", "4321"}, {"password", "s3cret-pass"}});
        logFlow(QStringLiteral("create_client"),
                {{"name", "Guest"}, {"cardNumber", "4276380012345678"}, {"card_number", "5536910087654321"},
                 {"client", QJsonObject{{"Card-Number", "4276380012345678"}}}});
        VLApiService cloud(m_env.get(), m_api.get());
        QVERIFY(TestSupport::waitForFuture(cloud.requestToken(QStringLiteral("point"))));
    }
    tick();

    QVERIFY(m_store->value(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message LIKE '[FLOW] name=%'")).toInt() >= 4);
    const QByteArray stored = [this] {
        QStringList rows;
        for (const QVariant &row : m_store->column(
                 QStringLiteral("SELECT message || file || function || IFNULL(category, '') FROM logs")))
            rows.append(row.toString());
        return rows.join(u'\n').toUtf8();
    }();
    QByteArray pushed;
    for (const Request &request : logRequests())
        pushed += QJsonDocument(pushedRecords(request, false)).toJson();
    QVERIFY(pushed.contains("[FLOW] name="));
    for (const QString &secret : secrets) {
        QVERIFY2(!stored.contains(secret.toUtf8()), qPrintable(secret));
        QVERIFY2(!pushed.contains(secret.toUtf8()), qPrintable(secret));
    }
}

QTEST_GUILESS_MAIN(TestLogService)
#include "tst_logservice.moc"
