/*
 * Drives the HTTP runners against a fake cloud server over TLS and looks at the QNetworkReply that
 * their futures bring. init() puts up a fresh clock and server for a test function or data row;
 * the test then sets how the server behaves, calls a runner and waits for its future while the
 * event loop turns. An HTTP error status or a refused certificate still settles with a reply,
 * whereas a time-out settles with a NetworkException and no reply at all. The taker of a reply has
 * to release it, hence the deleteLater() calls.
 */
#include "fakecloudserver.h"
#include "testnetworkclock.h"

#include "services/vlapi/httprunners.h"
#include "shared/exceptions/networkexception.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

using Answer = FakeCloudServer::Answer;
// QTest keeps the cells of a data table as meta types, so timeOut_data() can have an Answer column
// only once the type is declared.
Q_DECLARE_METATYPE(FakeCloudServer::Answer)

namespace {

QNetworkRequest requestTo(const QString &path)
{
    return QNetworkRequest(QUrl(QStringLiteral("https://point.") + FakeCloudServer::cloudHost() + path));
}

} // namespace

class TestHttpRunners : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replyWhateverItsStatus_data();
    void replyWhateverItsStatus();
    void issuedOnALaterTurn();
    void timeOut_data();
    void timeOut();
    void certificateErrors_data();
    void certificateErrors();
    void startedFromAWorkerThread();

private:
    std::unique_ptr<TestNetworkClock> m_clock;
    std::unique_ptr<FakeCloudServer> m_server;
};

// The network access manager outlives the single test, so its kept connections are dropped here:
// one left from an earlier row would lead to a server that is gone, or skip the handshake that
// certificateErrors() is about.
void TestHttpRunners::init()
{
    m_clock = std::make_unique<TestNetworkClock>();
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    sharedNetworkAccessManager()->clearConnectionCache();
}

void TestHttpRunners::cleanup()
{
    m_server.reset();
    m_clock.reset();
    sharedNetworkAccessManager()->clearConnectionCache();
}

void TestHttpRunners::replyWhateverItsStatus_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("status");

    for (const QByteArray verb : {QByteArray("GET"), QByteArray("DELETE"), QByteArray("PATCH"), QByteArray("POST"),
                                  QByteArray("PUT")}) {
        for (const int status : {200, 404, 500})
            QTest::addRow("%s %d", verb.constData(), status) << verb << status;
    }
}

void TestHttpRunners::replyWhateverItsStatus()
{
    QFETCH(QByteArray, verb);
    QFETCH(int, status);

    m_server->setHandler([status](const FakeCloudServer::Request &) { return Answer::json(status, R"({"x":1})"); });
    const QNetworkRequest request = requestTo("/runner");
    QFuture<QNetworkReply *> future;
    if (verb == "GET")
        future = httpGet(request, false);
    else if (verb == "DELETE")
        future = httpDelete(request, false, 5000);
    else if (verb == "PATCH")
        future = httpPatch(request, "body", false, 5000);
    else if (verb == "POST")
        future = httpPost(request, "body", false, 5000);
    else
        future = httpPut(request, "body", false, 5000);
    QVERIFY(TestSupport::waitForFuture(future));

    QNetworkReply *reply = future.result();
    QVERIFY(reply);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->readAll(), QByteArray(R"({"x":1})"));
    QCOMPARE(m_server->lastRequest().method, verb);
    QCOMPARE(m_server->lastRequest().body, verb == "GET" || verb == "DELETE" ? QByteArray() : QByteArray("body"));
    // httpGet() is given no time-out and must ask for 30000 ms by itself; the other four verbs
    // must pass on the 5000 they were given.
    QCOMPARE(m_clock->requestedTimeouts(), QList<int>{verb == "GET" ? 30000 : 5000});
    reply->deleteLater();
}

void TestHttpRunners::issuedOnALaterTurn()
{
    const QFuture<QNetworkReply *> future = httpPost(requestTo("/later"), "x", false, 5000);
    // The call only queues the request. No event loop has turned yet, so neither the future nor
    // its time-out has started; the wait below lets both happen.
    QVERIFY(!future.isStarted());
    QCOMPARE(m_clock->requestedTimeouts().size(), 0);
    QVERIFY(TestSupport::waitForFuture(future));
    QCOMPARE(m_server->requestCount(), 1);
    future.result()->deleteLater();
}

void TestHttpRunners::timeOut_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("never answers") << Answer{200, {}, {}, Answer::Delivery::Never};
    // The announced body never ends: a transfer still going is cut all the same.
    QTest::newRow("body never completes") << Answer{200, {}, QByteArray(2000, 'x'), Answer::Delivery::Stalls};
}

void TestHttpRunners::timeOut()
{
    QFETCH(Answer, answer);
    m_server->setHandler([answer](const FakeCloudServer::Request &) { return answer; });
    // The wait is cut to 200 ms for the test, while the clock still records what the runner asked
    // for: the last check expects 30000, not 200.
    m_clock->cutTimeoutsTo(200);
    const QFuture<QNetworkReply *> future = httpGet(requestTo("/slow"), false);
    QVERIFY(TestSupport::waitForFuture(future));
    // The failure travels as an exception, so a waiter must not count on a result being there;
    // result() throws instead.
    QCOMPARE(future.resultCount(), 0);
    try {
        future.result();
        QFAIL("a request without an answer settled with a reply");
    } catch (const NetworkException &e) {
        QCOMPARE(e.code(), 4);
        QCOMPARE(e.httpStatus(), 1);
        QCOMPARE(e.body(), QJsonObject());
        QCOMPARE(e.message(), QStringLiteral("Время ожидания подключения к серверу истекло"));
    }
    QCOMPARE(m_clock->requestedTimeouts(), QList<int>{30000});
}

void TestHttpRunners::certificateErrors_data()
{
    QTest::addColumn<bool>("ignore");
    QTest::newRow("checked") << false;
    QTest::newRow("ignored") << true;
}

void TestHttpRunners::certificateErrors()
{
    QFETCH(bool, ignore);
    m_server->setCertificate(FakeCloudServer::Certificate::UnknownAuthority);
    const QFuture<QNetworkReply *> future = httpPost(requestTo("/tls"), "x", ignore, 5000);
    QVERIFY(TestSupport::waitForFuture(future));
    QNetworkReply *reply = future.result();
    // A failed handshake is no exception at this level: the caller gets a reply and has to read
    // its error(). The server then counts no request, because the connection ended before any HTTP
    // was sent.
    QCOMPARE(int(reply->error()), ignore ? 0 : int(QNetworkReply::SslHandshakeFailedError));
    QCOMPARE(m_server->requestCount(), ignore ? 1 : 0);
    reply->deleteLater();
}

void TestHttpRunners::startedFromAWorkerThread()
{
    QFuture<QNetworkReply *> future;
    QThreadPool pool;
    // waitForFinished() makes sure the worker has assigned the future before this thread reads it.
    // The reply must still belong to the application's thread, not to the pool thread that asked
    // for it.
    QtConcurrent::run(&pool, [&future] { future = httpGet(requestTo("/worker"), false); }).waitForFinished();
    QVERIFY(TestSupport::waitForFuture(future));
    QNetworkReply *reply = future.result();
    QCOMPARE(reply->thread(), QCoreApplication::instance()->thread());
    QCOMPARE(m_server->lastRequest().path, QStringLiteral("/worker"));
    reply->deleteLater();
}

QTEST_GUILESS_MAIN(TestHttpRunners)
#include "tst_httprunners.moc"
