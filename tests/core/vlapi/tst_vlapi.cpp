/*
 * Checks the cloud client from the outside: a request goes out through VLAPI, a fake server
 * records it and answers, and the test compares the recorded request, the outcome of the future
 * and the signals emitted. init() ties the server to two replies, m_tokenReply for token requests
 * and m_reply for the rest, and a test steers the exchange by assigning them. signIn() stores a
 * token and clears the records, so later counts start from zero; moving the clock past the token's
 * end forces a refresh. finished() and failureOf() turn a pending future into something that can
 * be compared.
 */
#include "fakecloudserver.h"
#include "testnetworkclock.h"

#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/kktlogsarchive.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <functional>
#include <optional>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;
// Both types appear as columns in data tables below, and QTest can store a cell only if its type
// is known to the meta-type system.
Q_DECLARE_METATYPE(FakeCloudServer::Answer)
Q_DECLARE_METATYPE(FakeCloudServer::Certificate)

namespace {

// Seconds since the epoch, 2023-11-14T22:13:20Z. The clock starts here in init(), and the sync-db
// rows that pass 1700000000 expect this same instant in updated_after.
constexpr qint64 T0 = 1700000000;
// The first label is the domain given to requestToken(), the rest comes from setHost(). Signing in
// to "other" therefore moves the requests to other.cloud.test.
const QString pointHost = QStringLiteral("point.") + FakeCloudServer::cloudHost();

// The failure a finished request holds, by kind; nothing for a result or a cancellation.
struct Failure
{
    QString kind; // "network", "vlapi" or "text"
    int code = 0;
    // Not necessarily the status the server sent: several kinds of request report 1 here whatever
    // the answer was, as the rows of answers_data() show. A text failure leaves it 0.
    int httpStatus = 0;
    QJsonObject body;
    QString message;
};

// Relies on result() rethrowing the exception stored in the future. The handlers are tried from
// top to bottom and the first that fits names the kind. Pass a finished future: result() on a
// pending one blocks this thread, and with it the event loop the request needs.
std::optional<Failure> failureOf(const APIFuture &future)
{
    try {
        future.result();
    } catch (const VLAPIException &e) {
        return Failure{QStringLiteral("vlapi"), e.code(), e.httpStatus(), e.body(), e.message()};
    } catch (const NetworkException &e) {
        return Failure{QStringLiteral("network"), e.code(), e.httpStatus(), e.body(), e.message()};
    } catch (const TextException &e) {
        return Failure{QStringLiteral("text"), 0, 0, {}, e.message()};
    }
    return std::nullopt;
}

// The text form without spaces, as the expected bodies are written. A value that is neither array
// nor object goes through toObject() and comes out as {}.
QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The refresh token is derived from the access token, so a test can tell which sign-in a refresh
// belongs to: "first" gives "refresh-first". An undefined expiresIn leaves the field out
// altogether, which differs from sending null.
QByteArray tokenAnswer(const QString &access, const QJsonValue &expiresIn = 3600)
{
    QJsonObject body{{"access_token", access}, {"refresh_token", "refresh-" + access}, {"token_type", "Bearer"}};
    if (!expiresIn.isUndefined())
        body.insert("expires_in", expiresIn);
    return compact(body);
}

// Signing in and refreshing share this path, so a match does not tell which of the two it was;
// grantOf() does, with "uuid" or "refresh_token".
bool isTokenRequest(const Request &request)
{
    return request.path == QLatin1String("/terminal/v1/oauth/token");
}

// Gives an empty string for a body that is not a JSON object or has no textual grant_type, so a
// comparison with the expected grant simply fails.
QString grantOf(const Request &request)
{
    return QJsonDocument::fromJson(request.body).object().value("grant_type").toString();
}

} // namespace

class TestVLAPI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void bodyCompression_data();
    void bodyCompression();
    void addressAndIdentification();
    void clientUuidStaysOneQueryValue();
    void syncDbAddressFollowsEachRequest();
    void syncDbHeadersFollowEachRequest();
    void answers_data();
    void answers();
    void tokenAnswerIsStored();
    void expiryEdge();
    void repeatAfterRefreshNeverLoops_data();
    void repeatAfterRefreshNeverLoops();
    void failedRefreshSendsNothing_data();
    void failedRefreshSendsNothing();
    void poolThreadsCarryWholeTokens();
    void oneRefreshForRequestsInFlight_data();
    void oneRefreshForRequestsInFlight();
    void uploadForm();
    void uploadRefusesUnreadableFile();
    void certificates_data();
    void certificates();
    void checkedRequestsNeverRideAnIgnoringConnection_data();
    void checkedRequestsNeverRideAnIgnoringConnection();

private:
    APIFuture signIn(const QString &access = QStringLiteral("access-1"));
    APIFuture call(const QString &name);
    APIFuture finished(const APIFuture &future);
    bool runOutOnceReceived();

    // The handler set in init() captures this object and reads the two replies below, so the
    // server must not answer once they are gone; cleanup() takes it down after each test function
    // or row.
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<TestNetworkClock> m_clock;
    std::unique_ptr<VLAPI> m_api;
    // Made once for the whole run, unlike the server, clock and client. Its two files are written
    // in initTestCase() and only read afterwards, so the tests do not depend on one another
    // through it.
    QTemporaryDir m_files;
    // Read at the moment a token request arrives, not when the handler is set. An assignment
    // therefore holds for the next sign-in or refresh and stays until the next assignment, even
    // across several requests.
    Answer m_tokenReply;
    Answer m_reply;
};

// The two files have different contents, so uploadForm() can find each text in the body and check
// that it follows the header of its own part.
void TestVLAPI::initTestCase()
{
    QVERIFY(m_files.isValid());
    QFile db(m_files.filePath("point.db"));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("point database bytes");
    db.close();
    QFile log(m_files.filePath("logs.db"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The destructor of the local QFile flushes and closes it at the end of the function, so the
    // bytes are on disk before the first test reads them.
    log.write("log database bytes");
}

// The order counts: the clock is in place before the client exists, and the client has its host,
// version and application name before a test sends anything. The values "1.2.0", "144" and
// "waiter" come back as expected headers in requests() and syncDbHeadersFollowEachRequest().
void TestVLAPI::init()
{
    m_clock = std::make_unique<TestNetworkClock>(T0);
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    // There are two managers, one for requests that check certificates and one for those that
    // ignore errors, and each keeps its own connections. Both outlive a test, so both are emptied
    // here and in cleanup(); otherwise a connection from an earlier row could be reused.
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
    m_tokenReply = Answer::json(200, tokenAnswer("access-1"));
    m_reply = Answer::json(200, "{\"ok\":true}");
    m_server->setHandler([this](const Request &request) { return isTokenRequest(request) ? m_tokenReply : m_reply; });
    m_api = std::make_unique<VLAPI>();
    m_api->setHost(FakeCloudServer::cloudHost());
    m_api->setVersion("1.2.0", "144");
    m_api->setAppName("waiter");
}

// The reverse of init(): the client goes first, while the server and the clock it works with are
// still there.
void TestVLAPI::cleanup()
{
    m_api.reset();
    m_server.reset();
    m_clock.reset();
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
}

// Waits with the event loop turning and hands the same future back, so calls can be nested.
// QVERIFY cannot be used here because it returns without a value on failure; a request that hangs
// ends the whole run instead of leaving the caller to block in result().
APIFuture TestVLAPI::finished(const APIFuture &future)
{
    if (!TestSupport::waitForFuture(future))
        qFatal("a cloud request never finished");
    return future;
}

// The held time-out of a request that the back end leaves unanswered runs out once the back end has
// it, as it does after its length: the test then judges what followed, not how fast the machine is.
bool TestVLAPI::runOutOnceReceived()
{
    // The order matters: a time-out run out before the request arrived would test a request that
    // was never sent. Exactly one held time-out must run out; none or several makes this false and
    // fails the caller.
    return QTest::qWaitFor([this] { return m_server->requestCount() > 0; }, 30000)
           && m_clock->runOutTimeouts() == 1;
}

// Brings the client to the usual starting point: domain "point", a token valid from the clock's
// current time, and no recorded requests or time-outs. Counts made afterwards cover just what the
// test itself sends. m_tokenReply keeps this answer, so a test that wants a different token from a
// refresh must assign it after this call.
APIFuture TestVLAPI::signIn(const QString &access)
{
    m_tokenReply = Answer::json(200, tokenAnswer(access));
    const APIFuture future = finished(m_api->requestToken("point", "terminal-uuid"));
    m_server->clearRequests();
    m_clock->clearRequestedTimeouts();
    return future;
}

// Maps the names used in the data tables to requests with fixed arguments. Building the map sends
// nothing; only the chosen entry runs. A name that is not in the map gives an empty std::function,
// and calling that throws std::bad_function_call, so a misspelt row does not pass quietly.
APIFuture TestVLAPI::call(const QString &name)
{
    const QMap<QString, std::function<APIFuture()>> calls{
        {"token", [this] { return m_api->requestToken("point", "terminal-uuid"); }},
        {"registration", [this] { return m_api->requestRegistration("point", "terminal-uuid"); }},
        {"refresh", [this] { return m_api->requestRefresh(); }},
        {"ping", [this] { return m_api->requestPing(); }},
        {"syncDb", [this] { return m_api->requestSyncDB(QJsonArray{QJsonObject{{"a", 1}}}, 0, {"orders", "receipts"}, 45000); }},
        {"syncDbNoTables", [this] { return m_api->requestSyncDB(QJsonArray{}, 1700000000); }},
        {"sendLogs", [this] { return m_api->requestSendLogs(QJsonArray{QJsonObject{{"text", "x"}}}); }},
        {"syncOff", [this] { return m_api->requestSyncOff(); }},
        {"upload", [this] { return m_api->requestUpload("db-and-log", {{"file_db", m_files.filePath("point.db")}}); }},
        {"get", [this] { return m_api->requestGet("/warehouse/writeoffs?per_page=100"); }},
        {"create", [this] { return m_api->requestCreate(QJsonObject{{"uuid", "o-1"}}, "/orders"); }},
        {"patch", [this] { return m_api->requestPatch(QJsonObject{{"id", 5}}, "/orders/5"); }},
        {"delete", [this] { return m_api->requestDelete("/orders/5"); }},
        {"deleteAt", [this] {
             // A time of 17:07:09.042 three hours ahead of UTC must go out as 14:07:09.042Z,
             // milliseconds included.
             return m_api->requestDelete("/orders/5", QDateTime(QDate(2024, 3, 5), QTime(17, 7, 9, 42), QTimeZone(3 * 3600)));
         }},
        {"clientOrders", [this] { return m_api->requestClientOrders(2, "client-1"); }},
    };
    return calls.value(name)();
}

// One row for each kind of request, with what the server must receive. A header has to be listed
// as present or absent to be checked at all; the version, application and Accept-Encoding checks
// in requests() apply to all rows.
void TestVLAPI::requests_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("ownQuery");   // items after the two date-time items
    QTest::addColumn<QStringList>("present");    // headers that must be there
    QTest::addColumn<QStringList>("absent");     // headers that must not
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("timeout");

    // The full set that describes the device. Sign-in and registration send all of it, a refresh
    // sends just the three in os, and the requests that carry the token send none.
    const QStringList device{"X-Os-Version", "X-Os-Model", "X-Architecture", "X-Screen-Width", "X-Screen-Height",
                             "X-Screen-Dpi", "X-Screen-Orientation", "X-Longitude", "X-Latitude", "X-Thread-Pool"};
    const QStringList screenAndPlace{"X-Screen-Width", "X-Screen-Height", "X-Screen-Dpi", "X-Screen-Orientation",
                                     "X-Longitude", "X-Latitude", "X-Thread-Pool"};
    const QStringList os{"X-Os-Version", "X-Os-Model", "X-Architecture"};
    const QStringList json{"Content-Type"};
    const QStringList authorised{"Authorization", "Content-Type", "Accept-Encoding"};

    QTest::newRow("token") << "token" << QByteArray("POST") << "/terminal/v1/oauth/token" << QStringList()
                           << json + device << QStringList{"Authorization", "X-Support-Mode"}
                           << QByteArray(R"({"grant_type":"uuid","uuid":"terminal-uuid"})") << 10000;
    QTest::newRow("registration") << "registration" << QByteArray("POST") << "/terminal/v1/registration" << QStringList()
                                  << json + device << QStringList{"Authorization"}
                                  << QByteArray(R"({"uuid":"terminal-uuid"})") << 30000;
    // The refresh token in the body is the one signIn() had stored, derived by tokenAnswer() from
    // "access-1".
    QTest::newRow("refresh") << "refresh" << QByteArray("POST") << "/terminal/v1/oauth/token" << QStringList()
                             << json + os << QStringList{"Authorization"} + screenAndPlace
                             << QByteArray(R"({"grant_type":"refresh_token","refresh_token":"refresh-access-1"})") << 30000;
    QTest::newRow("ping") << "ping" << QByteArray("POST") << "/terminal/v1/ping" << QStringList() << QStringList()
                          << QStringList{"Authorization"} + device << QByteArray() << 30000;
    // A time of 0 is not left out: it is sent as the start of the epoch, which differs from
    // sending no updated_after. The body is 9 bytes, far below the size at which packing begins,
    // so Content-Encoding must be missing.
    QTest::newRow("sync-db with tables")
        << "syncDb" << QByteArray("POST") << "/terminal/v2/sync-db"
        << QStringList{"return_only[]=orders", "return_only[]=receipts", "updated_after=1970-01-01T00:00:00.000Z"}
        << authorised << device + QStringList{"Content-Encoding"} << QByteArray(R"([{"a":1}])") << 45000;
    QTest::newRow("sync-db without tables")
        << "syncDbNoTables" << QByteArray("POST") << "/terminal/v2/sync-db"
        << QStringList{"updated_after=2023-11-14T22:13:20.000Z"} << authorised << device << QByteArray("[]") << 30000;
    QTest::newRow("logs") << "sendLogs" << QByteArray("POST") << "/terminal/v1/logs" << QStringList() << authorised
                          << device + QStringList{"Content-Encoding"} << QByteArray(R"([{"text":"x"}])") << 30000;
    // Accept-Encoding is missing from the present list on purpose of the check in requests(): a
    // header that equals "gzip" would fail this row, as sync-off leaves the encoding to the HTTP
    // layer.
    QTest::newRow("sync-off") << "syncOff" << QByteArray("POST") << "/terminal/v1/sync-off" << QStringList()
                              << QStringList{"Authorization", "Content-Type"} << device
                              << QByteArray() << 30000;
    // The body holds a boundary and file contents, so "*" skips the comparison here and
    // uploadForm() looks at it in detail. The time-out is 900000 ms, a quarter of an hour, against
    // the 30000 of ordinary requests.
    QTest::newRow("upload") << "upload" << QByteArray("POST") << "/terminal/v1/uploads/db-and-log" << QStringList()
                            << QStringList{"Authorization"} << device << QByteArray("*")
                            << 900000;
    QTest::newRow("get") << "get" << QByteArray("GET") << "/terminal/v1/warehouse/writeoffs"
                         << QStringList{"per_page=100"} << authorised << device << QByteArray() << 30000;
    QTest::newRow("create") << "create" << QByteArray("POST") << "/terminal/v1/orders" << QStringList() << authorised
                            << device << QByteArray(R"({"uuid":"o-1"})") << 30000;
    QTest::newRow("patch") << "patch" << QByteArray("PATCH") << "/terminal/v1/orders/5" << QStringList() << authorised
                           << device << QByteArray(R"({"id":5})") << 30000;
    QTest::newRow("delete") << "delete" << QByteArray("DELETE") << "/terminal/v1/orders/5" << QStringList()
                            << authorised << device << QByteArray() << 30000;
    // The time given is local, three hours ahead of UTC; see the entry in call(). The converted
    // value follows the two date-time items.
    QTest::newRow("delete with a local time")
        << "deleteAt" << QByteArray("DELETE") << "/terminal/v1/orders/5"
        << QStringList{"deleted_at=2024-03-05T14:07:09.042Z"} << authorised << device << QByteArray() << 30000;
    // "expand=*" stands for a long list of names: requests() checks the start of the real value
    // and then puts this short form in its place.
    QTest::newRow("client orders") << "clientOrders" << QByteArray("GET") << "/terminal/v1/orders"
                                   << QStringList{"sort=-created_at", "is_deleted=false", "expand=*", "page=2",
                                                  "client_uuid=client-1"}
                                   << authorised << device << QByteArray() << 30000;
}

void TestVLAPI::requests()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QStringList, ownQuery);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QByteArray, body);
    QFETCH(int, timeout);

    // Done for the sign-in row too. Its records are cleared, so the single request counted below
    // is the one under test, and a stored token lets the refresh and authorised rows run.
    signIn();
    finished(call(name));
    QCOMPARE(m_server->requestCount(), 1);
    const Request request = m_server->lastRequest();
    QCOMPARE(request.method, method);
    QVERIFY(request.tls);
    QCOMPARE(request.host, pointHost);
    QCOMPARE(request.path, path);

    // The order of the query items is part of what is compared, so they are kept as a list rather
    // than looked up by key.
    QStringList items;
    for (const auto &[key, value] : request.query)
        items << key + '=' + value;
    // The client's own items come from the path first, the two date-time items, then the request's.
    const QStringList dateTime{"dateTimeResponseFormat=Y-m-d\\TH:i:s.v\\Z", "dateTimeResponseTimeZone=UTC"};
    // "get" passes its query inside the path and the client orders build theirs the same way, so
    // those items come before the date-time ones. For "get" that gives per_page=100 first; for a
    // delete with a time, deleted_at comes last.
    const bool pathQuery = name == QLatin1String("get") || name == QLatin1String("clientOrders");
    QStringList expected = pathQuery ? ownQuery + dateTime : dateTime + ownQuery;
    if (name == QLatin1String("clientOrders")) {
        // Comparing the sizes first makes sure that index 2 exists before at(2) and items[2] touch
        // it.
        QCOMPARE(items.size(), expected.size());
        QVERIFY(items.at(2).startsWith("expand=table.hall,createdBy.userGeneral,shift,table, table.hall,"));
        items[2] = "expand=*";
    }
    QCOMPARE(items, expected);

    for (const QString &header : present)
        QVERIFY2(request.hasHeader(header.toLatin1()), qPrintable(header));
    for (const QString &header : absent)
        QVERIFY2(!request.hasHeader(header.toLatin1()), qPrintable(header));
    QCOMPARE(request.header("X-Version-Name"), QByteArray("1.2.0"));
    QCOMPARE(request.header("X-Version-Code"), QByteArray("144"));
    QCOMPARE(request.header("X-App"), QByteArray("waiter"));
    if (present.contains("Authorization"))
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
    // Without the client's own "gzip" the HTTP layer offers its encodings and inflates the answer itself.
    QCOMPARE(request.header("Accept-Encoding") == "gzip", present.contains("Accept-Encoding"));
    // The upload row does not list Content-Type, since its value is multipart with a boundary and
    // would fail this comparison.
    if (present.contains("Content-Type") && name != QLatin1String("ping"))
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    if (body != "*")
        QCOMPARE(request.body, body);
    // The whole list is compared: one time-out was asked for, and signIn() had removed its own
    // from the record.
    QCOMPARE(m_clock->requestedTimeouts(), QList<int>{timeout});
}

// The sizes sit on both sides of the limit: 1023 bytes go out as they are and 1024 are packed. The
// limit applies to the serialised JSON, not to the number of items.
void TestVLAPI::bodyCompression_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("compressed");

    for (const QString name : {QStringLiteral("syncDb"), QStringLiteral("logs")}) {
        QTest::addRow("%s 1023 bytes", qPrintable(name)) << name << 1023 << false;
        QTest::addRow("%s 1024 bytes", qPrintable(name)) << name << 1024 << true;
        QTest::addRow("%s 200000 bytes", qPrintable(name)) << name << 200000 << true;
    }
}

void TestVLAPI::bodyCompression()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, compressed);

    signIn();
    // ["aaa…"] is the text and four bytes of brackets and quotes.
    const QJsonArray body{QString(size - 4, QLatin1Char('a'))};
    const QByteArray serialised = compact(body);
    // Guards the arithmetic above: if the text form ever gained a space, the rows would no longer
    // sit on the limit and could pass for the wrong reason.
    QCOMPARE(serialised.size(), size);
    // "logs" is a name of this table alone and not a key of call(), where the same request is
    // "sendLogs"; the choice is made here because the body has to vary.
    finished(name == QLatin1String("logs") ? m_api->requestSendLogs(body) : m_api->requestSyncDB(body, 0));
    const Request request = m_server->lastRequest();
    QCOMPARE(request.hasHeader("Content-Encoding"), compressed);
    if (compressed) {
        QCOMPARE(request.header("Content-Encoding"), QByteArray("gzip"));
        // Holds for the packed rows because the body is one repeated letter, which shrinks well
        // even at 1024 bytes. Unpacking it must give back the exact text.
        QVERIFY(request.body.size() < size);
        QCOMPARE(gunzip(request.body), serialised);
    } else {
        QCOMPARE(request.body, serialised);
    }
}

// The steps build on one another: settings made on the client stay for the requests that follow,
// so changing the order changes what the later checks see.
void TestVLAPI::addressAndIdentification()
{
    signIn();
    // The backslashes of the date format must be escaped as %5C, while the colons stay as they
    // are. requests() sees the same items decoded.
    QCOMPARE(m_api->buildUrl("/v1/ping").toString(QUrl::FullyEncoded),
             QStringLiteral("https://point.cloud.test/terminal/v1/ping?dateTimeResponseFormat=Y-m-d%5CTH:i:s.v%5CZ"
                            "&dateTimeResponseTimeZone=UTC"));

    // No host at all is the back end's own base domain, never an address without one.
    m_api->setHost(QString());
    const QString defaultHost = m_api->buildUrl("/v1/ping").host();
    // "point." is six characters, so a size above 7 asks for at least two more after the dot. That
    // rules out a bare "point." without tying the test to a particular domain.
    QVERIFY2(defaultHost.startsWith("point.") && defaultHost.size() > 7 && !defaultHost.endsWith('.'), qPrintable(defaultHost));
    m_api->setHost(FakeCloudServer::cloudHost());

    // The headers carry six significant digits: 55.755826 becomes 55.7558 and 37.617299 becomes
    // 37.6173. A dpi of 96.5 needs no rounding.
    m_api->setPosition(55.755826, 37.617299);
    m_api->setScreen(1920, 1080, 96.5, 2);
    m_api->setSupportMode();
    m_api->setUseHttps(false);
    // The domain is stored before the token request goes out and kept whatever the answer.
    m_tokenReply = Answer::json(500, "{}");
    // Nothing is cleared after this refused sign-in; lastRequest() picks out the newest request,
    // so the count does not matter here.
    finished(m_api->requestToken("other", "uuid-2"));
    Request request = m_server->lastRequest();
    QVERIFY(!request.tls);
    QCOMPARE(request.host, QStringLiteral("other.cloud.test"));
    QCOMPARE(request.header("X-Latitude"), QByteArray("55.7558"));
    QCOMPARE(request.header("X-Longitude"), QByteArray("37.6173"));
    QCOMPARE(request.header("X-Screen-Width"), QByteArray("1920"));
    QCOMPARE(request.header("X-Screen-Dpi"), QByteArray("96.5"));
    QCOMPARE(request.header("X-Screen-Orientation"), QByteArray("2"));
    QCOMPARE(request.header("X-Support-Mode"), QByteArray("1"));

    // The ping goes to the new domain although the sign-in there was refused with 500. It also
    // carries X-Support-Mode, which is not one of the device headers a ping leaves out.
    finished(m_api->requestPing());
    request = m_server->lastRequest();
    QCOMPARE(request.host, QStringLiteral("other.cloud.test"));
    QCOMPARE(request.header("X-Support-Mode"), QByteArray("1"));
}

// One client sends a backlog's requests one after another: each goes to the address of its own tables,
// its own time and the point as it stands then, whatever the request before it went to.
void TestVLAPI::syncDbAddressFollowsEachRequest()
{
    signIn();
    // Returns what the address of one request was made of, as a flat list: host, scheme and the
    // request's own query items. The server's record is read right after the request has finished,
    // so lastRequest() is the one just sent.
    const auto send = [this](qint64 after, const QStringList &tables) {
        finished(m_api->requestSyncDB(QJsonArray{QJsonObject{{"a", 1}}}, after, tables, 45000));
        const Request request = m_server->lastRequest();
        QStringList items{request.host, request.tls ? "https" : "http"};
        for (const auto &[key, value] : request.query)
            items << key + '=' + value;
        // Positions 0 and 1 are host and scheme, 2 and 3 the two date-time items that sync-db puts
        // first. Dropping those two leaves the tables and updated_after.
        return items.mid(0, 2) + items.mid(4);
    };
    const QString other = QStringLiteral("other.") + FakeCloudServer::cloudHost();
    QCOMPARE(send(0, {"orders"}), (QStringList{pointHost, "https", "return_only[]=orders", "updated_after=1970-01-01T00:00:00.000Z"}));
    // The same call again must give the same address: a client that kept its query and added to it
    // would show return_only[] twice.
    QCOMPARE(send(0, {"orders"}), (QStringList{pointHost, "https", "return_only[]=orders", "updated_after=1970-01-01T00:00:00.000Z"}));
    QCOMPARE(send(0, {"orders", "receipts"}),
             (QStringList{pointHost, "https", "return_only[]=orders", "return_only[]=receipts",
                          "updated_after=1970-01-01T00:00:00.000Z"}));
    QCOMPARE(send(1700000000, {"orders", "receipts"}),
             (QStringList{pointHost, "https", "return_only[]=orders", "return_only[]=receipts",
                          "updated_after=2023-11-14T22:13:20.000Z"}));
    // Without tables no return_only[] may remain from the request before.
    QCOMPARE(send(1700000000, {}), (QStringList{pointHost, "https", "updated_after=2023-11-14T22:13:20.000Z"}));
    m_tokenReply = Answer::json(200, tokenAnswer("access-2"));
    // Signing in again under another name is how the client changes its point; the next request
    // must already use the new host.
    finished(m_api->requestToken("other", "terminal-uuid"));
    QCOMPARE(send(1700000000, {}), (QStringList{other, "https", "updated_after=2023-11-14T22:13:20.000Z"}));
    // The scheme is changed without a new sign-in, and only the scheme may differ in the next
    // request.
    m_api->setUseHttps(false);
    QCOMPARE(send(1700000000, {}), (QStringList{other, "http", "updated_after=2023-11-14T22:13:20.000Z"}));
}

// The same for the headers: each request carries the token, the identification and the packing of its
// own moment.
void TestVLAPI::syncDbHeadersFollowEachRequest()
{
    signIn();
    const QJsonArray small{QJsonObject{{"a", 1}}};
    // 2000 letters make a body of 2004 bytes, above the 1024 at which packing begins; the small
    // one stays below.
    const QJsonArray large{QString(2000, QLatin1Char('a'))};
    // Collects the headers in a fixed order that expected() repeats, so a whole request is
    // compared at once. A header that was not sent shows up as an empty value.
    const auto send = [this](const QJsonArray &body) {
        finished(m_api->requestSyncDB(body, 0, {"orders"}, 45000));
        const Request request = m_server->lastRequest();
        QList<QByteArray> headers;
        for (const char *name : {"Authorization", "X-Version-Name", "X-Version-Code", "X-App", "X-Support-Mode",
                                 "Content-Encoding", "Content-Type", "Accept-Encoding"})
            headers.append(request.header(name));
        return headers;
    };
    const auto expected = [](const QByteArray &token, const QByteArray &version, const QByteArray &app,
                             const QByteArray &support, const QByteArray &packing) {
        // The version code follows from the version, as the two are set together below: "1.2.0"
        // goes with "144", and the later "1.3.0" with "150".
        return QList<QByteArray>{"Bearer " + token, version, version == "1.2.0" ? "144" : "150", app, support,
                                 packing, "application/json", "gzip"};
    };
    QCOMPARE(send(small), expected("access-1", "1.2.0", "waiter", "", ""));
    QCOMPARE(send(large), expected("access-1", "1.2.0", "waiter", "", "gzip"));
    // A small body after a large one: the Content-Encoding of the packed request must be gone
    // again, or the server would try to unpack plain JSON.
    QCOMPARE(send(small), expected("access-1", "1.2.0", "waiter", "", ""));
    // Signs in anew, which replaces the stored token; a header kept from the earlier requests
    // would still read "Bearer access-1".
    signIn("access-2");
    QCOMPARE(send(small), expected("access-2", "1.2.0", "waiter", "", ""));
    m_api->setVersion("1.3.0", "150");
    QCOMPARE(send(small), expected("access-2", "1.3.0", "waiter", "", ""));
    m_api->setAppName("terminal");
    QCOMPARE(send(large), expected("access-2", "1.3.0", "terminal", "", "gzip"));
    m_api->setSupportMode();
    QCOMPARE(send(large), expected("access-2", "1.3.0", "terminal", "1", "gzip"));
}

void TestVLAPI::clientUuidStaysOneQueryValue()
{
    signIn();
    // Each special character would show if it went out unescaped: & would start further page and
    // client_uuid items, # would cut the address short, %41 would arrive as A, and the space and +
    // could be mistaken for each other.
    const QString hostile = QStringLiteral("c1&page=9&client_uuid=x y#z%41+");
    finished(m_api->requestClientOrders(3, hostile));
    const Request request = m_server->lastRequest();
    QCOMPARE(request.path, QStringLiteral("/terminal/v1/orders"));
    QStringList keys;
    for (const auto &item : request.query)
        keys << item.first;
    // Seven keys, each once. An extra or repeated one would mean that part of the value had been
    // read as a query item of its own.
    QCOMPARE(keys, (QStringList{"sort", "is_deleted", "expand", "page", "client_uuid", "dateTimeResponseFormat",
                                "dateTimeResponseTimeZone"}));
    QCOMPARE(request.queryValue("page"), QStringLiteral("3"));
    QCOMPARE(request.queryValue("client_uuid"), hostile);
}

// One row for each pairing of request and answer. The code of an HTTP failure is Qt's
// QNetworkReply::NetworkError for that status, for example 401 gives 204, 404 gives 203, 500 gives
// 401 and 503 gives 403. The two signal columns count errorRequest and successRequest.
void TestVLAPI::answers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QJsonObject>("result");   // when it succeeds
    QTest::addColumn<QString>("failure");      // "", "network" or "vlapi"
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QJsonObject>("failureBody");
    QTest::addColumn<int>("errorSignals");
    QTest::addColumn<int>("successSignals");

    // The shape of one page of client orders; the client turns items into orders and
    // _meta.pageCount into pagesCount.
    const QByteArray orders = R"({"items":[{"id":1}],"_meta":{"pageCount":4}})";
    const QJsonObject ok{{"ok", true}};
    const QJsonObject none;
    // Builds an answer whose Content-Encoding may disagree with the body on purpose, such as "br"
    // over plain JSON.
    auto withEncoding = [](const QByteArray &encoding, const QByteArray &body, int status = 200) {
        return Answer{status, {{"Content-Encoding", encoding}}, body};
    };
    QByteArray damaged = gzip(R"({"ok":true})", 9);
    // A gzip stream ends with four bytes of checksum and four of length, so the sixth byte from
    // the end lies in the checksum. The packed data itself stays whole, and a reader notices the
    // damage only if it compares the checksum.
    damaged[damaged.size() - 6] = static_cast<char>(damaged.at(damaged.size() - 6) ^ 0x7f);
    const Answer cutShort{200, {}, R"({"ok":)", Answer::Delivery::CutShort};
    const Answer never{200, {}, {}, Answer::Delivery::Never};

    // A GET unpacks the body even when no Content-Encoding is set. A body that is not gzip, or is
    // damaged, gives an empty object and no failure, as the next rows show; callers cannot tell
    // that from an empty answer.
    QTest::newRow("get inflates the answer") << "get" << Answer::gzipped(200, R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 0;
    QTest::newRow("get ignores an answer not in gzip") << "get" << Answer::json(200, R"({"ok":true})") << none << "" << 0 << 0 << none << 0 << 0;
    // The status is 1 although the server sent 401: in these rows GET, ping, logs, sync-off,
    // registration and upload report 1, while create, patch and sync-db report the real status.
    // The code still tells the cause.
    QTest::newRow("get 401 counted, no refresh") << "get" << Answer::gzipped(401, R"({"message":"expired"})") << none << "vlapi" << 204 << 1 << QJsonObject{{"message", "expired"}} << 1 << 0;
    QTest::newRow("get 503") << "get" << Answer::gzipped(503, "{}") << none << "vlapi" << 403 << 1 << none << 1 << 0;
    QTest::newRow("get damaged gzip") << "get" << Answer{200, {}, damaged} << none << "" << 0 << 0 << none << 0 << 0;
    QTest::newRow("get never answers") << "get" << never << none << "network" << 4 << 1 << none << 1 << 0;
    QTest::newRow("create gzip") << "create" << withEncoding("gzip", gzip(R"({"ok":true})", 9)) << ok << "" << 0 << 0 << none << 0 << 0;
    // Only the exact word "gzip" makes create unpack the body. Any other value, capitals included,
    // is ignored and the body is parsed as it came.
    QTest::newRow("create GZIP in capitals read as received") << "create" << withEncoding("GZIP", R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 0;
    QTest::newRow("create br read as received") << "create" << withEncoding("br", R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 0;
    // JSON that cannot be parsed ends as an empty result here, whereas the same fault in sync-db
    // is a failure with code 5002.
    QTest::newRow("create malformed JSON") << "create" << Answer::json(200, R"({"ok":tru)") << none << "" << 0 << 0 << none << 0 << 0;
    // A list of errors is folded into one object: the texts are joined with "; " and empty ones
    // are skipped, so "a", "" and "b" give "a; b". With no text at all the body is empty.
    QTest::newRow("create 422 message list") << "create" << Answer::json(422, R"([{"message":"a"},{"message":""},{"message":"b"}])") << none << "vlapi" << 299 << 422 << QJsonObject{{"message", "a; b"}} << 1 << 0;
    QTest::newRow("create 422 list without messages") << "create" << Answer::json(422, R"([{"field":"x"}])") << none << "vlapi" << 299 << 422 << none << 1 << 0;
    QTest::newRow("create 500 gzip error body") << "create" << withEncoding("gzip", gzip(R"({"code":null})", 9), 500) << none << "vlapi" << 401 << 500 << QJsonObject{{"code", QJsonValue::Null}} << 1 << 0;
    // The connection closes in the middle of the body, so the failure has Qt's code 2 for a closed
    // connection next to a status of 200. A good status alone does not mean that the answer
    // arrived whole.
    QTest::newRow("create body cut short") << "create" << cutShort << none << "vlapi" << 2 << 200 << none << 1 << 0;
    QTest::newRow("patch 404") << "patch" << Answer::json(404, R"({"message":"gone"})") << none << "vlapi" << 203 << 404 << QJsonObject{{"message", "gone"}} << 1 << 0;
    QTest::newRow("delete ok") << "delete" << Answer::json(200, R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 0;
    // Of the requests in this table only a successful sync-db emits successRequest; the others
    // succeed without a signal.
    QTest::newRow("sync-db success") << "syncDb" << Answer::gzipped(200, R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 1;
    QTest::newRow("sync-db plain success") << "syncDb" << Answer::json(200, R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 1;
    // A 422 fails the future but emits no errorRequest for sync-db, while the same status on
    // create does. A 500 is counted for both.
    QTest::newRow("sync-db 422 not counted") << "syncDb" << Answer::json(422, R"({"message":"bad row"})") << none << "vlapi" << 299 << 422 << QJsonObject{{"message", "bad row"}} << 0 << 0;
    QTest::newRow("sync-db 500 counted") << "syncDb" << Answer::json(500, R"({"code":7})") << none << "vlapi" << 401 << 500 << QJsonObject{{"code", 7}} << 1 << 0;
    QTest::newRow("sync-db 502") << "syncDb" << Answer::json(502, "{}") << none << "vlapi" << 499 << 502 << none << 1 << 0;
    // An encoding that sync-db does not know is refused before the status is looked at, so the
    // next row gets 5001 as well although the server answered 500.
    QTest::newRow("sync-db deflate") << "syncDb" << withEncoding("deflate", "{}") << none << "network" << 5001 << 1 << none << 1 << 0;
    QTest::newRow("sync-db deflate with 500") << "syncDb" << withEncoding("deflate", "{}", 500) << none << "network" << 5001 << 1 << none << 1 << 0;
    // Sync-db insists on a readable answer: an empty body, broken JSON and a wrong gzip checksum
    // all end in 5002. An empty result would look like a successful exchange.
    QTest::newRow("sync-db empty body") << "syncDb" << Answer::json(200, "") << none << "network" << 5002 << 1 << none << 1 << 0;
    QTest::newRow("sync-db malformed JSON") << "syncDb" << Answer::json(200, R"({"ok":)") << none << "network" << 5002 << 1 << none << 1 << 0;
    QTest::newRow("sync-db damaged gzip") << "syncDb" << withEncoding("gzip", damaged) << none << "network" << 5002 << 1 << none << 1 << 0;
    // Here the status wins: a body that cannot be read does not hide the 500, it only leaves the
    // failure without details.
    QTest::newRow("sync-db error with unreadable body") << "syncDb" << Answer::json(500, "<html>") << none << "vlapi" << 401 << 500 << none << 1 << 0;
    QTest::newRow("sync-db never answers") << "syncDb" << never << none << "network" << 4 << 1 << none << 1 << 0;
    // Logs, registration and ping fail without errorRequest in these rows, whereas sync-off and
    // upload emit it for the same status.
    QTest::newRow("logs 500 not counted") << "sendLogs" << Answer::json(500, "{}") << none << "vlapi" << 401 << 1 << none << 0 << 0;
    QTest::newRow("sync-off ok") << "syncOff" << Answer::json(200, R"({"ok":true})") << ok << "" << 0 << 0 << none << 0 << 0;
    QTest::newRow("sync-off 500 counted") << "syncOff" << Answer::json(500, "{}") << none << "vlapi" << 401 << 1 << none << 1 << 0;
    QTest::newRow("registration 500 not counted") << "registration" << Answer::json(500, R"({"code":1002})") << none << "vlapi" << 401 << 1 << QJsonObject{{"code", 1002}} << 0 << 0;
    QTest::newRow("upload 500 counted") << "upload" << Answer::json(500, "{}") << none << "vlapi" << 401 << 1 << none << 1 << 0;
    QTest::newRow("client orders page") << "clientOrders" << Answer::gzipped(200, orders) << QJsonObject{{"orders", QJsonArray{QJsonObject{{"id", 1}}}}, {"pagesCount", 4}} << "" << 0 << 0 << none << 0 << 0;
    // Missing fields become an empty list and 0 pages, so a caller finds both keys either way.
    QTest::newRow("client orders without meta or items") << "clientOrders" << Answer::gzipped(200, "{}") << QJsonObject{{"orders", QJsonArray()}, {"pagesCount", 0}} << "" << 0 << 0 << none << 0 << 0;
    QTest::newRow("ping 500 fails") << "ping" << Answer::json(500, R"({"message":"down"})") << none << "vlapi" << 401 << 1 << QJsonObject{{"message", "down"}} << 0 << 0;
    QTest::newRow("ping never answers") << "ping" << never << none << "network" << 4 << 1 << none << 0 << 0;
}

void TestVLAPI::answers()
{
    QFETCH(QString, name);
    QFETCH(Answer, answer);
    QFETCH(QJsonObject, result);
    QFETCH(QString, failure);
    QFETCH(int, code);
    QFETCH(int, httpStatus);
    QFETCH(QJsonObject, failureBody);
    QFETCH(int, errorSignals);
    QFETCH(int, successSignals);

    // Must come before holdTimeouts() and the spies: the sign-in needs its own time-out to work
    // normally, and its signals must not enter the counts.
    signIn();
    const bool unanswered = answer.delivery == Answer::Delivery::Never;
    // Only silent answers need a held time-out. It is run out by hand once the server has the
    // request, so the row does not wait for the real 30 or 45 seconds.
    if (unanswered)
        m_clock->holdTimeouts();
    m_reply = answer;
    QSignalSpy errors(m_api.get(), &VLAPI::errorRequest);
    QSignalSpy successes(m_api.get(), &VLAPI::successRequest);
    // Not wrapped in finished() yet: with an unanswered request that wait could not end until the
    // held time-out has been run out in between.
    const APIFuture pending = call(name);
    if (unanswered)
        QVERIFY2(runOutOnceReceived(), "the request did not reach the back end with its time-out held");
    const APIFuture future = finished(pending);

    const std::optional<Failure> failed = failureOf(future);
    // A request that succeeds is compared as an empty kind, which matches the empty failure
    // column.
    QCOMPARE(failed ? failed->kind : QString(), failure);
    if (failed) {
        QCOMPARE(failed->code, code);
        QCOMPARE(failed->httpStatus, httpStatus);
        QCOMPARE(failed->body, failureBody);
    } else {
        QCOMPARE(future.result(), result);
    }
    QCOMPARE(errors.size(), errorSignals);
    QCOMPARE(successes.size(), successSignals);
    // An error answer is never answered with a refresh.
    QCOMPARE(m_server->requestCount(), 1);
}

void TestVLAPI::tokenAnswerIsStored()
{
    // Watches the whole test, so the count below covers both refusals and shows which of them
    // emitted a signal.
    QSignalSpy errors(m_api.get(), &VLAPI::errorRequest);
    const APIFuture signedIn = signIn("first");
    QCOMPARE(signedIn.result().value("access_token").toString(), QStringLiteral("first"));

    // A refused token request keeps the stored tokens and is not counted.
    m_tokenReply = Answer::json(401, R"({"code":1011,"message":"off"})");
    const std::optional<Failure> refused = failureOf(finished(m_api->requestToken("point", "terminal-uuid")));
    QVERIFY(refused);
    QCOMPARE(refused->kind, QStringLiteral("vlapi"));
    QCOMPARE(refused->httpStatus, 401);
    QCOMPARE(refused->body, (QJsonObject{{"code", 1011}, {"message", "off"}}));
    // The same refusal of a refresh carries no status and is counted.
    const std::optional<Failure> refreshRefused = failureOf(finished(m_api->requestRefresh()));
    QVERIFY(refreshRefused);
    QCOMPARE(refreshRefused->httpStatus, 1);
    // Two requests were refused, yet there is one signal: it comes from the refresh, as a refused
    // sign-in does not emit errorRequest.
    QCOMPARE(errors.size(), 1);

    // An access token that is not text is stored empty.
    m_reply = Answer::json(200, "{}");
    // The number 5 in place of a text. The answer is still accepted, and its refresh token "r" is
    // stored next to the empty access token.
    m_tokenReply = Answer::json(200, R"({"access_token":5,"refresh_token":"r","expires_in":3600})");
    finished(m_api->requestToken("point", "terminal-uuid"));
    m_server->clearRequests();
    finished(m_api->requestSyncOff());
    // The request goes out with an empty token rather than being held back; trimmed() removes the
    // space that follows "Bearer".
    QCOMPARE(m_server->lastRequest().header("Authorization").trimmed(), QByteArray("Bearer"));

    // Shows that the other half of the answer was kept: the refresh sends "r", not the token of
    // the first sign-in.
    finished(m_api->requestRefresh());
    QCOMPARE(grantOf(m_server->lastRequest()), QStringLiteral("refresh_token"));
    QCOMPARE(QJsonDocument::fromJson(m_server->lastRequest().body).object().value("refresh_token").toString(),
             QStringLiteral("r"));
}

void TestVLAPI::expiryEdge()
{
    // expires_in 3600 at T0: the token counts until T0 + 3540.
    signIn("first");
    // Assigned after signIn(), which sets this reply itself; from here on a refresh brings
    // "second".
    m_tokenReply = Answer::json(200, tokenAnswer("second"));

    // The last second that counts: the client takes 60 seconds off the lifetime, and 3600 - 60 =
    // 3540. At exactly that point the old token is still used and there is no refresh.
    m_clock->setNow(T0 + 3540);
    finished(m_api->requestSyncOff());
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer first"));

    m_server->clearRequests();
    // One second later the token has run out, so the request is preceded by a refresh with the
    // stored refresh token and goes out with the new access token.
    m_clock->setNow(T0 + 3541);
    const APIFuture repeated = finished(m_api->requestSyncOff());
    QVERIFY(!failureOf(repeated));
    // Order matters as much as the number: the token request has to come first, or the original
    // request would have gone out with the old token.
    const QList<Request> sent = m_server->requests();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(grantOf(sent.at(0)), QStringLiteral("refresh_token"));
    QCOMPARE(QJsonDocument::fromJson(sent.at(0).body).object().value("refresh_token").toString(),
             QStringLiteral("refresh-first"));
    QCOMPARE(sent.at(1).path, QStringLiteral("/terminal/v1/sync-off"));
    QCOMPARE(sent.at(1).header("Authorization"), QByteArray("Bearer second"));
}

// Lifetimes that cannot keep a token alive: no field, a text, a whole number below the 60 seconds
// taken off, and a fraction. Even 3600.5, though larger than 3600, leaves the token expired at
// once.
void TestVLAPI::repeatAfterRefreshNeverLoops_data()
{
    QTest::addColumn<QJsonValue>("expiresIn");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("text") << QJsonValue("3600");
    QTest::newRow("shorter than the margin") << QJsonValue(30);
    QTest::newRow("fraction") << QJsonValue(3600.5);
}

void TestVLAPI::repeatAfterRefreshNeverLoops()
{
    QFETCH(QJsonValue, expiresIn);
    // A token answer like this one leaves the token expired the moment it arrives.
    m_tokenReply = Answer::json(200, tokenAnswer("short", expiresIn));
    finished(m_api->requestToken("point", "terminal-uuid"));
    m_server->clearRequests();
    // The renewed token carries the same unusable lifetime, so it too is expired on arrival; this
    // is the case in which checking again after the refresh would go round for ever.
    m_tokenReply = Answer::json(200, tokenAnswer("renewed", expiresIn));

    const APIFuture future = finished(m_api->requestCreate(QJsonObject{{"uuid", "o"}}, "/orders"));
    QVERIFY(!failureOf(future));
    const QList<Request> sent = m_server->requests();
    // One refresh and then the request itself, sent with the renewed token without looking at its
    // expiry again.
    QCOMPARE(sent.size(), 2);
    QVERIFY(isTokenRequest(sent.at(0)));
    QCOMPARE(sent.at(1).header("Authorization"), QByteArray("Bearer renewed"));

    // The next request refreshes again, once.
    m_server->clearRequests();
    // The expired token is not remembered as good either: another request costs one more refresh
    // and again two requests in all.
    finished(m_api->requestGet("/halls"));
    QCOMPARE(m_server->requestCount(), 2);
}

// Two ways for a refresh to fail. The waiting request takes over the refresh's failure as its own,
// so the codes are those of the refresh: 204 for a 401 and 4 for a time-out.
void TestVLAPI::failedRefreshSendsNothing_data()
{
    QTest::addColumn<Answer>("refreshAnswer");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << Answer::json(401, R"({"message":"no"})") << "vlapi" << 204;
    QTest::newRow("never answers") << Answer{200, {}, {}, Answer::Delivery::Never} << "network" << 4;
}

void TestVLAPI::failedRefreshSendsNothing()
{
    QFETCH(Answer, refreshAnswer);
    QFETCH(QString, failure);
    QFETCH(int, code);

    signIn();
    // The token counts until T0 + 3540, so at T0 + 4000 the next request must refresh first.
    m_clock->setNow(T0 + 4000);
    const bool unanswered = refreshAnswer.delivery == Answer::Delivery::Never;
    if (unanswered)
        m_clock->holdTimeouts();
    // Set after signIn() so that it answers the refresh and not the sign-in.
    m_tokenReply = refreshAnswer;
    QSignalSpy errors(m_api.get(), &VLAPI::errorRequest);

    const APIFuture pending = m_api->requestGet("/halls");
    // The request that reaches the server here is the refresh; the GET is still waiting behind it,
    // so there is exactly one held time-out to run out.
    if (unanswered)
        QVERIFY2(runOutOnceReceived(), "the request did not reach the back end with its time-out held");
    const APIFuture future = finished(pending);
    const std::optional<Failure> failed = failureOf(future);
    QVERIFY(failed);
    QCOMPARE(failed->kind, failure);
    QCOMPARE(failed->code, code);
    // One failed refresh is one signal; the GET that fails with it adds none of its own.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(m_server->requestCount(), 1);
    QVERIFY(isTokenRequest(m_server->lastRequest()));
}

void TestVLAPI::poolThreadsCarryWholeTokens()
{
    // Every token is long and expired the moment it arrives, so requests refresh while others are being
    // sent; each refresh token is honoured once.
    RotatingTokens tokens(30, 200);
    // The handler holds a reference to the local tokens, so no request may still be under way when
    // the function returns; the loop below waits for the workers first. GET answers are gzipped
    // because a GET reads a plain body as empty.
    m_server->setHandler([&](const Request &request) {
        return RotatingTokens::isTokenRequest(request) ? tokens.answer(request) : Answer::gzipped(200, "{}");
    });
    finished(m_api->requestToken("point", "terminal-uuid"));
    m_server->clearRequests();
    // Lies beyond any lifetime given out at T0, so the first requests from the pool all start with
    // an expired token.
    m_clock->setNow(T0 + 4000);

    QList<QFuture<bool>> workers;
    for (int i = 0; i < 12; ++i) {
        workers << QtConcurrent::run([this, i] {
            // The client is called from a pool thread on purpose; i is captured by value because
            // the loop goes on while the workers start.
            APIFuture future = m_api->requestGet(QStringLiteral("/halls/%1").arg(i));
            try {
                future.waitForFinished();
            } catch (const QException &) {
                // A failure is read below.
            }
            // Read in the worker, after the future has finished, so result() inside failureOf()
            // does not block and the main thread gets a plain yes or no.
            return !failureOf(future).has_value();
        });
    }
    for (const QFuture<bool> &worker : workers) {
        // The main thread waits with its event loop turning, because the network replies live
        // there. Calling worker.result() straight away would block that loop while the worker
        // waits for its request, and neither would end.
        QVERIFY(TestSupport::waitForFuture(worker));
        QVERIFY(worker.result());
    }
    int gets = 0;
    for (const Request &request : m_server->requests()) {
        if (isTokenRequest(request))
            continue;
        ++gets;
        // A token put together from two different ones, or read halfway through a change, would
        // not be among those the server gave out. The long tokens make such a mix more likely to
        // show.
        QVERIFY2(tokens.issuedBearers().contains(request.header("Authorization")), request.header("Authorization").constData());
    }
    QCOMPARE(gets, 12);
    // Requests that find the token expired together share one refresh.
    QVERIFY2(tokens.refreshes() >= 1 && tokens.refreshes() <= 12, qPrintable(QString::number(tokens.refreshes())));
    // A refresh token used twice would be refused, so zero shows that no two refreshes went out
    // with the same one.
    QCOMPARE(tokens.refusedRefreshes(), 0);
}

// The same two groups of requests, once with a refresh that works and once with one that is
// refused. The names are keys of call(), and the larger group mixes requests that build their
// bodies and headers differently.
void TestVLAPI::oneRefreshForRequestsInFlight_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("journal upload and log push") << false << QStringList{"syncDb", "sendLogs"};
    QTest::newRow("four at once") << false << QStringList{"syncDb", "sendLogs", "create", "syncOff"};
    QTest::newRow("refused refresh, journal upload and log push") << true << QStringList{"syncDb", "sendLogs"};
    QTest::newRow("refused refresh, four at once") << true << QStringList{"syncDb", "sendLogs", "create", "syncOff"};
}

// A back end that rotates refresh tokens honours each once: the requests that find the token expired
// together wait for one refresh and go with the token it brought; a refused refresh fails them all and
// is counted once.
void TestVLAPI::oneRefreshForRequestsInFlight()
{
    QFETCH(bool, refused);
    QFETCH(QStringList, requests);

    RotatingTokens tokens;
    m_reply = Answer::gzipped(200, "{}");
    m_server->setHandler([&](const Request &request) {
        return RotatingTokens::isTokenRequest(request) ? tokens.answer(request) : m_reply;
    });
    // Uses requestToken() directly, since signIn() works through m_tokenReply, which the handler
    // set above no longer reads.
    finished(m_api->requestToken("point", "terminal-uuid"));
    m_server->clearRequests();
    m_clock->setNow(T0 + 4000);
    // Switched on after the sign-in, which therefore still succeeds; only later refreshes are
    // refused.
    if (refused)
        tokens.refuseRefreshes();
    QSignalSpy errors(m_api.get(), &VLAPI::errorRequest);

    QList<APIFuture> inFlight;
    // The calls follow one another without the event loop turning, so no refresh can have been
    // answered before the last of them has found the token expired.
    for (const QString &name : requests)
        inFlight << call(name);
    QStringList outcomes;
    for (const APIFuture &future : inFlight) {
        const std::optional<Failure> failed = failureOf(finished(future));
        // Folds kind and code into one text, for example "vlapi 204", so the outcomes can be
        // compared as one list.
        outcomes << (failed ? QStringLiteral("%1 %2").arg(failed->kind).arg(failed->code) : QStringLiteral("ok"));
    }

    // One refresh for the whole group, also when it is refused: a second try with the same refresh
    // token would be refused by a server that honours each once.
    QCOMPARE(tokens.refreshes(), 1);
    QCOMPARE(errors.size(), refused ? 1 : 0);
    const QString outcome = refused ? QStringLiteral("vlapi 204") : QStringLiteral("ok");
    QCOMPARE(outcomes, QStringList(QList<QString>(requests.size(), outcome)));
    int sent = 0;
    for (const Request &request : m_server->requests()) {
        if (RotatingTokens::isTokenRequest(request))
            continue;
        ++sent;
        // The token that counts is the one the server gave out last, so a request that left with
        // the expired one would be caught here.
        QCOMPARE(request.header("Authorization"), tokens.bearer());
    }
    // After a refused refresh nothing but the token request reaches the server.
    QCOMPARE(sent, refused ? 0 : requests.size());

    // The next request that finds the new token expired refreshes again, with the new refresh token.
    if (!refused) {
        // 4000 seconds after the first refresh, enough for the token it brought to run out as
        // well. The second refresh is honoured only if the client stored the new refresh token.
        m_clock->setNow(T0 + 8000);
        QVERIFY(!failureOf(finished(call("syncOff"))));
        QCOMPARE(tokens.refreshes(), 2);
        QCOMPARE(tokens.refusedRefreshes(), 0);
    }
}

void TestVLAPI::uploadForm()
{
    signIn();
    QSignalSpy errors(m_api.get(), &VLAPI::errorRequest);
    // The files are given with the log first, yet the checks below expect file_db first: the parts
    // go out in the order of their field names, not in the order of this list.
    const APIFuture future = finished(m_api->requestUpload(
        "db-and-log", {{"file_log", m_files.filePath("logs.db")}, {"file_db", m_files.filePath("point.db")}}));
    QVERIFY(!failureOf(future));
    const Request request = m_server->lastRequest();
    const QByteArray type = request.header("Content-Type");
    QVERIFY(type.startsWith("multipart/form-data; boundary="));
    // The 9 is the length of "boundary=". The value may stand in quotes, which do not appear in
    // the body, so they are removed before it is searched for.
    const QByteArray boundary = type.mid(type.indexOf("boundary=") + 9).replace("\"", "");
    const QByteArray body = request.body;
    const qsizetype db = body.indexOf(R"(Content-Disposition: form-data; name="file_db"; filename="point.db")");
    const qsizetype log = body.indexOf(R"(Content-Disposition: form-data; name="file_log"; filename="logs.db")");
    QVERIFY(db > 0);
    QVERIFY(log > db);
    // The parts carry a disposition and nothing about their type. The Content-Type read above is a
    // header of the request and not part of the body.
    QCOMPARE(body.count("Content-Type"), 0);
    QVERIFY(body.indexOf("point database bytes") > db);
    QVERIFY(body.indexOf("log database bytes") > log);
    // Two parts have one delimiter each, and the closing one begins with the same characters: 2 +
    // 1 = 3. A third part or a missing end would change the count.
    QCOMPARE(body.count("--" + boundary), 3);
    QCOMPARE(errors.size(), 0);
}

void TestVLAPI::uploadRefusesUnreadableFile()
{
    signIn();
    const QString missing = m_files.filePath("missing.db");
    // Opened in the call itself: the failure is thrown and nothing is sent.
    try {
        // The first file can be opened and the second cannot, so one bad file stops the whole
        // upload. The token is still valid, which is why the files are opened within this call and
        // the exception reaches the caller directly.
        m_api->requestUpload("db-and-log", {{"a", m_files.filePath("point.db")}, {"b", missing}});
        QFAIL("the upload of a missing file was sent");
    } catch (const TextException &e) {
        QCOMPARE(e.message(), QStringLiteral("Не удалось открыть файл для отправки: ") + missing);
    }

    // After a refresh the same failure arrives through the future, without a signal.
    m_clock->setNow(T0 + 4000);
    QSignalSpy errors(m_api.get(), &VLAPI::errorRequest);
    const std::optional<Failure> failed = failureOf(finished(m_api->requestUpload("db-and-log", {{"b", missing}})));
    QVERIFY(failed);
    QCOMPARE(failed->kind, QStringLiteral("text"));
    QCOMPARE(errors.size(), 0);
    // Counted since signIn(), so it covers both attempts: the first sent nothing, and the second
    // sent only its refresh.
    QCOMPARE(m_server->requestCount(), 1);
    QVERIFY(isTokenRequest(m_server->lastRequest()));
}

void TestVLAPI::certificates_data()
{
    QTest::addColumn<FakeCloudServer::Certificate>("certificate");
    QTest::addColumn<bool>("ignoreSslErrors");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("passes");

    using C = FakeCloudServer::Certificate;
    const QStringList names{"create", "syncDb", "upload", "get", "clientOrders"};
    for (const QString &name : names) {
        // The two GET requests check the certificate even when errors are to be ignored, so the
        // "ignored" rows pass for the others and fail for these.
        const bool isGet = name == QLatin1String("get") || name == QLatin1String("clientOrders");
        QTest::addRow("%s, other name", qPrintable(name)) << C::OtherName << false << name << false;
        QTest::addRow("%s, unknown authority", qPrintable(name)) << C::UnknownAuthority << false << name << false;
        QTest::addRow("%s, other name, ignored", qPrintable(name)) << C::OtherName << true << name << !isGet;
        QTest::addRow("%s, unknown authority, ignored", qPrintable(name)) << C::UnknownAuthority << true << name << !isGet;
    }
}

void TestVLAPI::certificates()
{
    QFETCH(FakeCloudServer::Certificate, certificate);
    QFETCH(bool, ignoreSslErrors);
    QFETCH(QString, name);
    QFETCH(bool, passes);

    // Before the certificate changes: the sign-in itself has to succeed, and with a bad
    // certificate it would not.
    signIn();
    m_reply = Answer::gzipped(200, "{}");
    m_server->setCertificate(certificate);
    // The sign-in has left a connection open that was made under the good certificate. Without
    // this the request could reuse it, no handshake would take place, and the rows that must fail
    // would pass.
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
    m_api->setIgnoreSslErrors(ignoreSslErrors);
    const std::optional<Failure> failed = failureOf(finished(call(name)));
    // The code 6 below is Qt's SslHandshakeFailedError. The server then counts nothing, as the
    // handshake ended before a request could be sent.
    QCOMPARE(!failed, passes);
    if (failed) {
        QCOMPARE(failed->kind, QStringLiteral("vlapi"));
        QCOMPARE(failed->code, 6);
        QCOMPARE(m_server->requestCount(), 0);
    } else {
        QCOMPARE(m_server->requestCount(), 1);
    }
}

// Each row pairs a request that ignores certificate errors with a GET that does not, sent one
// after the other to the same host.
void TestVLAPI::checkedRequestsNeverRideAnIgnoringConnection_data()
{
    QTest::addColumn<QString>("ignoring");
    QTest::addColumn<QString>("checking");
    QTest::newRow("create, then get") << "create" << "get";
    QTest::newRow("sync-db, then client orders") << "syncDb" << "clientOrders";
}

// With errors ignored, a request that ignores them leaves its connection to the host open; the GET
// that follows to the same host must still see the certificate and refuse it.
void TestVLAPI::checkedRequestsNeverRideAnIgnoringConnection()
{
    QFETCH(QString, ignoring);
    QFETCH(QString, checking);

    signIn();
    m_reply = Answer::gzipped(200, "{}");
    // Set after the sign-in and followed by clearing both managers, so the first request below has
    // to make a new connection and meets this certificate.
    m_server->setCertificate(FakeCloudServer::Certificate::UnknownAuthority);
    sharedNetworkAccessManager()->clearConnectionCache();
    certificateIgnoringNetworkAccessManager()->clearConnectionCache();
    m_api->setIgnoreSslErrors(true);

    // Passes only because errors are ignored, and leaves the open connection that the next request
    // must not use.
    QVERIFY(!failureOf(finished(call(ignoring))));
    QCOMPARE(m_server->requestCount(), 1);
    const std::optional<Failure> refused = failureOf(finished(call(checking)));
    QVERIFY2(refused, "a GET was answered over a connection whose certificate was never checked");
    QCOMPARE(refused->kind, QStringLiteral("vlapi"));
    QCOMPARE(refused->code, int(QNetworkReply::SslHandshakeFailedError));
    // Still the one request from before: the GET never got as far as the server.
    QCOMPARE(m_server->requestCount(), 1);

    // The ignoring requests still go on their own connection.
    QVERIFY(!failureOf(finished(call(ignoring))));
    // The refusal in between has not disturbed the other kind of request, and the server has now
    // answered two.
    QCOMPARE(m_server->requestCount(), 2);
}

QTEST_MAIN(TestVLAPI)
#include "tst_vlapi.moc"
