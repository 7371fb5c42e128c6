#include "fakecloudserver.h"
#include "recordedlog.h"
#include "testnetworkclock.h"

#include "services/env/appenv.h"
#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/sql/dbconnections.h"

#include <QGeoPositionInfoSource>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QUuid>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <optional>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;
Q_DECLARE_METATYPE(FakeCloudServer::Answer)

namespace {

const QString kTerminal = QStringLiteral("terminal-uuid-1");

bool isTokenRequest(const Request &request)
{
    return request.path == QLatin1String("/terminal/v1/oauth/token");
}

QByteArray tokenAnswer(const QString &access, const QJsonObject &extra = {})
{
    QJsonObject body{{"access_token", access}, {"refresh_token", "refresh-" + access}, {"expires_in", 3600}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The failure a finished future holds: its message, or nothing for a result.
// Worker threads open the point database at this path from now on.
void usePointDatabase(const QString &path)
{
    {
        QSqlDatabase point = QSqlDatabase::addDatabase("QSQLITE", "point-settings");
        point.setDatabaseName(path);
        DbConnections::setMainSettings(point);
    }
    QSqlDatabase::removeDatabase("point-settings");
}

template<typename T>
std::optional<QString> failureOf(const QFuture<T> &future)
{
    try {
        future.result();
    } catch (const AppException &e) {
        return e.message();
    }
    return std::nullopt;
}

template<typename T>
QFuture<T> finished(const QFuture<T> &future)
{
    if (!TestSupport::waitForFuture(future))
        qFatal("a cloud operation never finished");
    return future;
}

// A position source that answers its one update request as the test tells it.
class FakePositionSource : public QGeoPositionInfoSource
{
public:
    FakePositionSource(QObject *parent, std::optional<QGeoCoordinate> place) : QGeoPositionInfoSource(parent), m_place(place) {}

    void setUpdateInterval(int) override {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int timeout) override
    {
        requestedTimeout = timeout;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_place) {
                    emit positionUpdated(QGeoPositionInfo(*m_place, QDateTime::currentDateTimeUtc()));
                } else {
                    m_error = UpdateTimeoutError;
                    emit errorOccurred(m_error);
                }
            },
            Qt::QueuedConnection);
    }

    int requestedTimeout = 0;

private:
    std::optional<QGeoCoordinate> m_place;
    Error m_error = NoError;
};

// A QML callback that keeps the arguments of its calls.
class JsCallback
{
public:
    JsCallback() : m_function(m_engine.evaluate("(function() { calls.push(Array.prototype.slice.call(arguments)); })"))
    {
        m_engine.globalObject().setProperty("calls", m_engine.newArray());
    }
    QJSValue function() const { return m_function; }
    QVariantList calls() const { return m_engine.globalObject().property("calls").toVariant().toList(); }

private:
    QJSEngine m_engine;
    QJSValue m_function;
};

} // namespace

class TestVLApiService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsReachTheClient();
    void failureLimit_data();
    void failureLimit();
    void successfulSyncResetsOnlyTheCount();
    void onlineCheck();
    void signIn_data();
    void signIn();
    void signInAgainAfterStop();
    void supportForm_data();
    void supportForm();
    void registrationAndSyncOff();
    void pingCluster_data();
    void pingCluster();
    void position_data();
    void position();
    void warehouseDocuments_data();
    void warehouseDocuments();
    void sendDb_data();
    void sendDb();
    void sendDbFolderIsPrivate();
    void sendDbEndedOnTheWay_data();
    void sendDbEndedOnTheWay();
    void clientOrders_data();
    void clientOrders();
    void logHoldsNoToken();

private:
    void prepareDatabases();

    QTemporaryDir m_dir;
    std::unique_ptr<RecordedLog> m_log;
    std::unique_ptr<TestNetworkClock> m_clock;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<VLAPI> m_api;
    std::unique_ptr<VLApiService> m_service;
    Answer m_tokenReply;
    Answer m_reply;
};

void TestVLApiService::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One worker keeps its log database connection for the whole run, as the log store's own does.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    qApp->setApplicationVersion("1.2.0");
    qApp->setProperty("VERSION_CODE", "144");
    qApp->setProperty("LONG_APP_NAME", "waiter");
    prepareDatabases();
}

void TestVLApiService::prepareDatabases()
{
    for (const QString name : {QStringLiteral("point.db"), QStringLiteral("logs.db")}) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prepare-" + name);
        db.setDatabaseName(m_dir.filePath(name));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("CREATE TABLE IF NOT EXISTS t (v TEXT)"));
        QVERIFY(query.exec("INSERT INTO t VALUES ('" + name + "')"));
        db.close();
    }
    QFile broken(m_dir.filePath("broken.db"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    QSqlDatabase::removeDatabase("prepare-point.db");
    QSqlDatabase::removeDatabase("prepare-logs.db");
    {
        QSqlDatabase log = QSqlDatabase::addDatabase("QSQLITE", "log-settings");
        log.setDatabaseName(m_dir.filePath("logs.db"));
        DbConnections::setLogSettings(log);
    }
    QSqlDatabase::removeDatabase("log-settings");
}

void TestVLApiService::init()
{
    m_log = std::make_unique<RecordedLog>();
    m_clock = std::make_unique<TestNetworkClock>();
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
    m_tokenReply = Answer::json(200, tokenAnswer("access-secret-1"));
    m_reply = Answer::json(200, R"({"ok":true})");
    m_server->setHandler([this](const Request &request) { return isTokenRequest(request) ? m_tokenReply : m_reply; });

    m_env = std::make_unique<AppEnv>();
    m_env->terminalUuid.set(kTerminal);
    m_env->domain.set("point");
    m_api = std::make_unique<VLAPI>();
    m_service = std::make_unique<VLApiService>(m_env.get(), m_api.get());
    m_env->host.set(FakeCloudServer::cloudHost());
    m_service->setPositionSourceFactory([](QObject *) { return nullptr; });
}

void TestVLApiService::cleanup()
{
    m_service.reset();
    m_api.reset();
    m_env.reset();
    m_server.reset();
    m_clock.reset();
    m_log.reset();
    qunsetenv("TMPDIR");
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
}

void TestVLApiService::settingsReachTheClient()
{
    m_env->useHttps.set(false);
    finished(m_service->requestToken("point"));
    Request request = m_server->lastRequest();
    QVERIFY(!request.tls);
    QCOMPARE(request.host, QStringLiteral("point.cloud.test"));
    QCOMPARE(request.header("X-Version-Name"), QByteArray("1.2.0"));
    QCOMPARE(request.header("X-Version-Code"), QByteArray("144"));
    QCOMPARE(request.header("X-App"), QByteArray("waiter"));
    QCOMPARE(QJsonDocument::fromJson(request.body).object().value("uuid").toString(), kTerminal);

    m_env->useHttps.set(true);
    m_server->setCertificate(FakeCloudServer::Certificate::UnknownAuthority);
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
    QVERIFY(failureOf(finished(m_service->requestRegistration("point"))));
    m_env->ignoreSslError.set(true);
    QVERIFY(!failureOf(finished(m_service->requestRegistration("point"))));
    QVERIFY(m_server->lastRequest().tls);

    m_env->ignoreSslError.set(false);
    m_server->setCertificate(FakeCloudServer::Certificate::OtherName);
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
    m_env->host.set("other.test");
    QVERIFY(!failureOf(finished(m_service->requestRegistration("point"))));
    QCOMPARE(m_server->lastRequest().host, QStringLiteral("point.other.test"));
}

void TestVLApiService::failureLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("offline");

    QTest::newRow("default limit, ninth failure") << -1 << 9 << false;
    QTest::newRow("default limit, tenth failure") << -1 << 10 << true;
    QTest::newRow("limit 3, second failure") << 3 << 2 << false;
    QTest::newRow("limit 3, third failure") << 3 << 3 << true;
    QTest::newRow("limit 1, first failure") << 1 << 1 << true;
    QTest::newRow("limit 0, first failure") << 0 << 1 << true;
}

void TestVLApiService::failureLimit()
{
    QFETCH(int, limit);
    QFETCH(int, failures);
    QFETCH(bool, offline);

    TermianlConfig config;
    if (limit >= 0)
        config.max_api_error = limit;
    config.check_online_timeout = 5000;
    m_env->terminalConfig.set(config);
    for (int i = 0; i < failures; ++i)
        emit m_api->errorRequest();
    QCOMPARE(m_env->isOnline.get(), !offline);
    QCOMPARE(m_service->onlineCheck().isActive(), offline);
    if (offline)
        QCOMPARE(m_service->onlineCheck().interval(), 5000);
    // Failures counted by the client itself reach the service the same way.
    if (!offline && limit < 0) {
        m_reply = Answer::json(500, "{}");
        finished(m_api->requestSyncOff());
        QVERIFY(!m_env->isOnline.get());
    }
}

void TestVLApiService::successfulSyncResetsOnlyTheCount()
{
    TermianlConfig config;
    config.max_api_error = 2;
    m_env->terminalConfig.set(config);
    emit m_api->errorRequest();
    emit m_api->successRequest();
    emit m_api->errorRequest();
    QVERIFY(m_env->isOnline.get());
    emit m_api->errorRequest();
    QVERIFY(!m_env->isOnline.get());
    QCOMPARE(m_service->onlineCheck().interval(), 60000);

    emit m_api->successRequest();
    QVERIFY(!m_env->isOnline.get());
    QVERIFY(m_service->onlineCheck().isActive());
}

void TestVLApiService::onlineCheck()
{
    TermianlConfig config;
    config.max_api_error = 1;
    m_env->terminalConfig.set(config);
    emit m_api->errorRequest();
    QVERIFY(m_service->onlineCheck().isActive());
    QSignalSpy logged(m_service.get(), &IPointService::logged);
    QSignalSpy errors(m_service.get(), &IService::error);

    // A failed check changes nothing and is not counted.
    m_tokenReply = Answer::json(503, "{}");
    m_service->checkOnline();
    QTRY_COMPARE(m_server->requestCount(), 1);
    // A ping behind it comes back after the check's answer has been read.
    finished(m_api->requestPing());
    QVERIFY(!m_env->isOnline.get());
    QVERIFY(m_service->onlineCheck().isActive());

    m_tokenReply = Answer::json(200, tokenAnswer("checked", {{"is_outdated", true}}));
    m_service->checkOnline();
    QTRY_VERIFY(m_env->isOnline.get());
    QVERIFY(!m_service->onlineCheck().isActive());
    const Request check = m_server->lastRequest();
    QCOMPARE(check.host, QStringLiteral("point.cloud.test"));
    QCOMPARE(QJsonDocument::fromJson(check.body).object().value("uuid").toString(), kTerminal);
    QCOMPARE(logged.size(), 0);
    QCOMPARE(errors.size(), 0);
    // The count started again: one more failure takes the terminal offline at the limit of 1.
    emit m_api->errorRequest();
    QVERIFY(!m_env->isOnline.get());
}

void TestVLApiService::signIn_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("failure");      // the operation's failure, empty when it succeeds
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("notice");       // title of the error shown, if any
    QTest::addColumn<QString>("logRecord");

    const QString offline = QStringLiteral("Не удалось подключиться к серверу");
    QTest::newRow("signed in") << Answer::json(200, tokenAnswer("a")) << "" << true << true << "" << "";
    QTest::newRow("outdated version") << Answer::json(200, tokenAnswer("a", {{"is_outdated", true}})) << "" << true << true
                                      << "У вас устаревшая версия программы" << "";
    QTest::newRow("outdated as text") << Answer::json(200, tokenAnswer("a", {{"is_outdated", "true"}})) << "" << true
                                      << true << "" << "";
    QTest::newRow("refused 401") << Answer::json(401, R"({"message":"no"})") << "Терминал отключён или не зарегистрирован"
                                 << true << false << ""
                                 << "[VLAPISERVICE] op=requestToken status=rejected code=0 http=401 msg=\"Терминал отключён или не зарегистрирован\"";
    QTest::newRow("refused by code") << Answer::json(400, R"({"code":1011})") << "Терминал отключён" << true << false << ""
                                     << "[VLAPISERVICE] op=requestToken status=rejected code=1011 http=400";
    QTest::newRow("server failure signs in offline") << Answer::json(500, "{}") << "" << false << true << offline << "";
    QTest::newRow("no answer signs in offline") << Answer{200, {}, {}, Answer::Delivery::Never} << "" << false << true
                                                << offline << "";
}

void TestVLApiService::signIn()
{
    QFETCH(Answer, answer);
    QFETCH(QString, failure);
    QFETCH(bool, online);
    QFETCH(bool, loggedIn);
    QFETCH(QString, notice);
    QFETCH(QString, logRecord);

    if (answer.delivery == Answer::Delivery::Never)
        m_clock->cutTimeoutsTo(300);
    m_tokenReply = answer;
    QSignalSpy logged(m_service.get(), &IPointService::logged);
    QSignalSpy errors(m_service.get(), &IService::error);
    const QFuture<QJsonObject> future = finished(m_service->requestToken("point"));

    QCOMPARE(failureOf(future).value_or(QString()), failure);
    QCOMPARE(m_env->isOnline.get(), online);
    QCOMPARE(m_service->isLoggedIn(), loggedIn);
    QCOMPARE(logged.size(), loggedIn ? 1 : 0);
    QCOMPARE(errors.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(errors.at(0).at(0).toString(), notice);
    if (!online) {
        QCOMPARE(future.result(), QJsonObject());
        QVERIFY(m_service->onlineCheck().isActive());
        QCOMPARE(m_service->onlineCheck().interval(), 60000);
    } else {
        QVERIFY(!m_service->onlineCheck().isActive());
    }
    if (!logRecord.isEmpty())
        QCOMPARE(m_log->count(logRecord), 1);
}

void TestVLApiService::signInAgainAfterStop()
{
    QSignalSpy logged(m_service.get(), &IPointService::logged);
    finished(m_service->requestToken("point"));
    m_service->stop();
    QVERIFY(!m_service->isLoggedIn());
    finished(m_service->requestToken("point"));
    QVERIFY(m_service->isLoggedIn());
    QCOMPARE(logged.size(), 2);
}

void TestVLApiService::supportForm_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("host");       // empty when nothing is sent
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<bool>("support");

    QTest::newRow("plain domain") << "point" << "point.cloud.test" << kTerminal << false;
    QTest::newRow("domain and terminal") << "point/uuid-2" << "point.cloud.test" << "uuid-2" << true;
    QTest::newRow("further parts ignored") << "a/b/c" << "a.cloud.test" << "b" << true;
    QTest::newRow("empty parts dropped") << "a//b/" << "a.cloud.test" << "b" << true;
    QTest::newRow("no domain") << "/uuid-2" << "" << kTerminal << false;
    QTest::newRow("no terminal") << "point/" << "" << kTerminal << false;
}

void TestVLApiService::supportForm()
{
    QFETCH(QString, domain);
    QFETCH(QString, host);
    QFETCH(QString, uuid);
    QFETCH(bool, support);

    for (const bool registration : {false, true}) {
        m_server->clearRequests();
        const QFuture<QJsonObject> future =
            finished(registration ? m_service->requestRegistration(domain) : m_service->requestToken(domain));
        if (host.isEmpty()) {
            QCOMPARE(failureOf(future), std::optional<QString>(QStringLiteral("Невалидный домен")));
            QCOMPARE(m_server->requestCount(), 0);
            continue;
        }
        QVERIFY(!failureOf(future));
        const Request request = m_server->lastRequest();
        QCOMPARE(request.host, host);
        QCOMPARE(QJsonDocument::fromJson(request.body).object().value("uuid").toString(), uuid);
        QCOMPARE(request.hasHeader("X-Support-Mode"), support);
    }
    QCOMPARE(m_env->supportMode.get(), support);
    QCOMPARE(m_env->terminalUuid.get(), uuid);
    QCOMPARE(m_env->syncModel.isDisabled(), support);
    QCOMPARE(m_log->count("[VLAPISERVICE] op=supportMode status=on"), support ? 2 : 0);
}

void TestVLApiService::registrationAndSyncOff()
{
    QSignalSpy logged(m_service.get(), &IPointService::logged);
    m_reply = Answer::json(500, R"({"code":1002})");
    const std::optional<QString> refused = failureOf(finished(m_service->requestRegistration("point")));
    QCOMPARE(refused, std::optional<QString>(QStringLiteral("Запрос на регистрацию уже отправлен")));
    QCOMPARE(logged.size(), 0);
    QVERIFY(m_env->isOnline.get());

    finished(m_service->requestToken("point"));
    m_reply = Answer::json(200, R"({"ok":true})");
    const QFuture<QJsonObject> off = finished(m_service->requestSyncOff());
    QCOMPARE(off.result(), (QJsonObject{{"ok", true}}));
    const Request request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/terminal/v1/sync-off"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-secret-1"));
}

void TestVLApiService::pingCluster_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("first");   // the callback's first argument: false or the failure's message
    QTest::addColumn<QString>("second");

    QTest::newRow("answered") << Answer::json(200, "{}") << "false" << "";
    QTest::newRow("server error") << Answer::json(500, R"({"message":"down"})") << "Внутрення ошибка сервера" << "down";
}

void TestVLApiService::pingCluster()
{
    QFETCH(Answer, answer);
    QFETCH(QString, first);
    QFETCH(QString, second);

    finished(m_service->requestToken("point"));
    m_reply = answer;
    JsCallback callback;
    m_service->pingCluster(callback.function());
    QTRY_COMPARE(callback.calls().size(), 1);
    const QVariantList arguments = callback.calls().at(0).toList();
    QCOMPARE(arguments.size(), 2);
    QCOMPARE(arguments.at(0).toString(), first);
    if (first == QLatin1String("false"))
        QVERIFY(arguments.at(1).toInt() >= 0);
    else
        QCOMPARE(arguments.at(1).toString(), second);
}

void TestVLApiService::position_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("latitude");
    QTest::addColumn<QByteArray>("longitude");
    QTest::addColumn<QString>("record");

    QTest::newRow("no position source") << false << false << QByteArray("0") << QByteArray("0") << "";
    QTest::newRow("position found") << true << true << QByteArray("55.75") << QByteArray("37.61")
                                    << "[VLAPISERVICE][GEO] op=positionUpdate result=ok lat=55.75 lon=37.61 alt=nan";
    QTest::newRow("position timed out") << true << false << QByteArray("0") << QByteArray("0")
                                        << "[VLAPISERVICE][GEO] op=positionUpdate result=error "
                                           "error=QGeoPositionInfoSource::UpdateTimeoutError";
}

void TestVLApiService::position()
{
    QFETCH(bool, source);
    QFETCH(bool, found);
    QFETCH(QByteArray, latitude);
    QFETCH(QByteArray, longitude);
    QFETCH(QString, record);

    FakePositionSource *made = nullptr;
    m_service->setPositionSourceFactory([&](QObject *parent) -> QGeoPositionInfoSource * {
        if (!source)
            return nullptr;
        made = new FakePositionSource(parent, found ? std::optional(QGeoCoordinate(55.75, 37.61)) : std::nullopt);
        return made;
    });
    m_service->run();
    if (made) {
        QCOMPARE(made->requestedTimeout, 30000);
        QTRY_VERIFY(m_log->count("[VLAPISERVICE][GEO]") == 1);
        QCOMPARE(m_log->count(record), 1);
    } else {
        QCOMPARE(m_log->count("[VLAPISERVICE][GEO]"), 0);
    }
    // The screen is reported either way.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(m_log->count(QStringLiteral("[VLAPISERVICE][SCREEN] op=setWindowSize result=ok width=%1 height=%2")
                              .arg(screen->size().width())
                              .arg(screen->size().height())),
             1);

    finished(m_service->requestToken("point"));
    const Request request = m_server->lastRequest();
    QCOMPARE(request.header("X-Latitude"), latitude);
    QCOMPARE(request.header("X-Longitude"), longitude);
    QCOMPARE(request.header("X-Screen-Width"), QByteArray::number(screen->size().width()));
    QCOMPARE(request.header("X-Screen-Height"), QByteArray::number(screen->size().height()));
}

void TestVLApiService::warehouseDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expand");

    QTest::newRow("writeoff") << "writeoff" << "/terminal/v1/warehouse/writeoffs" << "createdBy,warehouseWriteoffItems";
    QTest::newRow("invoice") << "invoice" << "/terminal/v1/warehouse/invoices" << "createdBy,warehouseInvoiceItems";
    QTest::newRow("inventory") << "inventory" << "/terminal/v1/warehouse/inventories" << "createdBy,warehouseInventoryItems";
    QTest::newRow("produce") << "produce" << "/terminal/v1/warehouse/produces"
                             << "createdBy,warehouseProduceItems,warehouseProduceItemIns,warehouseProduceItemOuts";
    QTest::newRow("moving") << "moving" << "/terminal/v1/warehouse/movings" << "createdBy,warehouseMovingItems";
    QTest::newRow("capital letter matches nothing") << "Writeoff" << "/terminal/v1" << "";
}

void TestVLApiService::warehouseDocuments()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, expand);

    finished(m_service->requestToken("point"));
    m_reply = Answer::gzipped(200, R"({"items":[]})");
    const QFuture<QJsonObject> future = finished(m_service->requestWarehouseDocuments(kind));
    QCOMPARE(future.result(), (QJsonObject{{"items", QJsonArray()}}));
    const Request request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, path);
    QCOMPARE(request.queryValue("expand"), expand);
    if (!expand.isEmpty()) {
        QCOMPARE(request.queryValue("is_deleted"), QStringLiteral("false"));
        QCOMPARE(request.queryValue("per_page"), QStringLiteral("100"));
    }
    const bool produce = kind == QLatin1String("produce");
    QCOMPARE(request.queryValue("receipt_uuid"), produce ? QStringLiteral("null") : QString());
}

void TestVLApiService::sendDb_data()
{
    QTest::addColumn<QString>("setup");       // what is wrong, if anything
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("parts");   // field names sent, in order; empty: nothing sent
    QTest::addColumn<QString>("message");     // the callback's message, empty on success

    const Answer ok = Answer::json(200, R"({"ok":true})");
    QTest::newRow("both databases") << "" << ok << QStringList{"file_db", "file_log"} << "";
    QTest::newRow("point database not open") << "no point db" << ok << QStringList{"file_log"} << "";
    QTest::newRow("nothing to send") << "nothing" << ok << QStringList() << "Не найдено ни одного файла для отправки";
    QTest::newRow("copy fails") << "broken point db" << ok << QStringList()
                                << "Не удалось подготовить базу данных к отправке: *";
    QTest::newRow("back end refuses") << "" << Answer::json(500, R"({"message":"disk full"})")
                                      << QStringList{"file_db", "file_log"} << "Внутрення ошибка сервера";
    QTest::newRow("back end never answers") << "" << Answer{200, {}, {}, Answer::Delivery::Never}
                                            << QStringList{"file_db", "file_log"}
                                            << "Время ожидания подключения к серверу истекло";
}

void TestVLApiService::sendDb()
{
    QFETCH(QString, setup);
    QFETCH(Answer, answer);
    QFETCH(QStringList, parts);
    QFETCH(QString, message);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("TMPDIR", temp.path().toUtf8());
    if (setup.isEmpty())
        usePointDatabase(m_dir.filePath("point.db"));
    else if (setup == QLatin1String("broken point db"))
        usePointDatabase(m_dir.filePath("broken.db"));
    else
        usePointDatabase(m_dir.filePath("missing/point.db"));
    // The log database's connection stays open; with its file gone it has nothing to give.
    const QString logFile = m_dir.filePath("logs.db");
    const QString logAside = m_dir.filePath("logs.aside");
    if (setup == QLatin1String("nothing"))
        QVERIFY(QFile::rename(logFile, logAside));

    finished(m_service->requestToken("point"));
    m_server->clearRequests();
    // The upload that is never answered runs out of time once the back end has it whole.
    const bool unanswered = answer.delivery == Answer::Delivery::Never;
    if (unanswered)
        m_clock->holdTimeouts();
    m_reply = answer;
    JsCallback callback;
    m_service->sendDb(callback.function());
    if (unanswered) {
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, 20000);
        QCOMPARE(m_clock->runOutTimeouts(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(callback.calls().size(), 1, 20000);
    if (setup == QLatin1String("nothing"))
        QVERIFY(QFile::rename(logAside, logFile));

    const QVariantList arguments = callback.calls().at(0).toList();
    if (message.isEmpty()) {
        QCOMPARE(arguments.size(), 0);
    } else {
        QCOMPARE(arguments.size(), 2);
        if (message.endsWith('*'))
            QVERIFY2(arguments.at(0).toString().startsWith(message.chopped(1)), qPrintable(arguments.at(0).toString()));
        else
            QCOMPARE(arguments.at(0).toString(), message);
    }
    if (parts.isEmpty()) {
        QCOMPARE(m_server->requestCount(), 0);
    } else {
        QCOMPARE(m_server->requestCount(), 1);
        const Request upload = m_server->lastRequest();
        QCOMPARE(upload.path, QStringLiteral("/terminal/v1/uploads/db-and-log"));
        QStringList sent;
        qsizetype at = 0;
        while ((at = upload.body.indexOf("form-data; name=\"", at)) >= 0) {
            at += 17;
            sent << QString::fromLatin1(upload.body.mid(at, upload.body.indexOf('"', at) - at));
        }
        QCOMPARE(sent, parts);
        if (parts.contains("file_db"))
            QVERIFY(upload.body.contains("filename=\"point.db\""));
    }
    // Nothing of the send stays behind, whatever its end.
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestVLApiService::sendDbEndedOnTheWay_data()
{
    QTest::addColumn<bool>("dropped");
    // The transfer is aborted, or its reply goes before it finished: either ends as a failure of the
    // network, at once, not at the upload's time-out.
    QTest::newRow("upload aborted") << false;
    QTest::newRow("upload dropped") << true;
}

// However the upload ends on its way, the copies are removed and no file of them is left open.
void TestVLApiService::sendDbEndedOnTheWay()
{
    QFETCH(bool, dropped);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("TMPDIR", temp.path().toUtf8());
    usePointDatabase(m_dir.filePath("point.db"));
    finished(m_service->requestToken("point"));
    m_server->clearRequests();
    m_reply = Answer{200, {}, {}, Answer::Delivery::Never};
    JsCallback callback;
    m_service->sendDb(callback.function());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, 20000);
    // The copies wait in their folder while the upload is on its way.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    QNetworkReply *upload = nullptr;
    for (QNetworkReply *reply : sharedNetworkAccessManager()->findChildren<QNetworkReply *>()) {
        if (reply->url().path().endsWith(QLatin1String("/uploads/db-and-log")) && reply->isRunning())
            upload = reply;
    }
    QVERIFY(upload);
    if (dropped)
        delete upload;
    else
        upload->abort();

    QTRY_COMPARE_WITH_TIMEOUT(callback.calls().size(), 1, 20000);
    const QVariantList arguments = callback.calls().at(0).toList();
    QCOMPARE(arguments.size(), 2);
    QVERIFY(!arguments.at(0).toString().isEmpty());
    QTRY_COMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // A copy held open would keep the point's data on the disk until the program ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList open;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget().startsWith(temp.path()))
            open << fd.symLinkTarget();
    }
    QCOMPARE(open, QStringList());
}

void TestVLApiService::clientOrders_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QJsonObject>("orders"); // the answer; empty: the request fails
    const QByteArray page = R"({"items":[{"uuid":"o1"},{"uuid":"o2"}],"_meta":{"pageCount":3}})";
    QTest::newRow("a page of the guest's orders")
        << Answer::gzipped(200, page)
        << QJsonObject{{"orders", QJsonArray{QJsonObject{{"uuid", "o1"}}, QJsonObject{{"uuid", "o2"}}}}, {"pagesCount", 3}};
    QTest::newRow("server error") << Answer::json(500, R"({"message":"down"})") << QJsonObject();
}

// The guest's orders through the service: the page and the guest go as query values, and a failed
// read counts towards going offline like every other request.
void TestVLApiService::clientOrders()
{
    QFETCH(Answer, answer);
    QFETCH(QJsonObject, orders);
    TermianlConfig config;
    config.max_api_error = 1;
    m_env->terminalConfig.set(config);
    finished(m_service->requestToken("point"));
    m_reply = answer;

    const QString guest = QStringLiteral("c1&page=9 #x");
    const QFuture<QJsonObject> future = finished(m_service->requestClientOrders(2, guest));
    const Request request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/terminal/v1/orders"));
    QCOMPARE(request.queryValue("page"), QStringLiteral("2"));
    QCOMPARE(request.queryValue("client_uuid"), guest);
    if (orders.isEmpty()) {
        QVERIFY(failureOf(future).has_value());
        QVERIFY(!m_env->isOnline.get());
    } else {
        QCOMPARE(future.result(), orders);
        QVERIFY(m_env->isOnline.get());
    }
}

void TestVLApiService::sendDbFolderIsPrivate()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("TMPDIR", temp.path().toUtf8());
    usePointDatabase(m_dir.filePath("point.db"));

    finished(m_service->requestToken("point"));
    QStringList seen;
    QFile::Permissions folderPermissions;
    m_server->setHandler([&](const Request &) {
        for (const QFileInfo &entry : QDir(temp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            seen << entry.fileName();
            folderPermissions = entry.permissions();
        }
        return Answer::json(200, "{}");
    });
    const QFuture<QJsonObject> first = finished(m_service->requestSendDb());
    const QFuture<QJsonObject> second = finished(m_service->requestSendDb());
    QVERIFY(!failureOf(first));
    QVERIFY(!failureOf(second));
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen.at(0).startsWith("vl-send-db-"));
    QVERIFY(!QUuid::fromString(seen.at(0).mid(11)).isNull());
    QVERIFY(seen.at(0) != seen.at(1));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(folderPermissions & others, QFile::Permissions());
    QVERIFY(QDir(temp.path()).isEmpty());
}

void TestVLApiService::logHoldsNoToken()
{
    // Sign-ins online and refused, a refresh, counted failures and the checks they start.
    TermianlConfig config;
    config.max_api_error = 1;
    m_env->terminalConfig.set(config);
    finished(m_service->requestToken("point/uuid-9"));
    m_clock->setNow(m_clock->currentSecsSinceEpoch() + 7200);
    m_reply = Answer::json(401, R"({"message":"token access-secret-1 refused"})");
    finished(m_api->requestSyncOff());
    m_tokenReply = Answer::json(401, R"({"message":"no"})");
    finished(m_service->requestToken("point"));
    m_service->checkOnline();
    finished(m_api->requestPing());

    QVERIFY(m_server->requestCount() >= 4);
    QVERIFY(!m_log->lines().isEmpty());
    for (const QString &line : m_log->lines()) {
        QVERIFY2(!line.contains("access-secret-1"), qPrintable(line));
        QVERIFY2(!line.contains("Bearer"), qPrintable(line));
        QVERIFY2(!line.contains("uuid-9"), qPrintable(line));
    }
}

QTEST_MAIN(TestVLApiService)
#include "tst_vlapiservice.moc"
