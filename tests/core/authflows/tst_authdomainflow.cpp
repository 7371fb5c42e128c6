/*
 * Drives the domain sign-in through the flow factory, with real HTTP requests going to a fake
 * cloud server on loopback. A test scripts the answers for registration and token in
 * m_registration and m_token, then runs the flow with answerOf. It compares the returned texts,
 * the requests the server received, the domain stored in the config table and the locks on the
 * environment's values. The answer "false" marks a completed sign-in. Restarted builds a second
 * environment and cloud client over the same database to show what outlasts a restart.
 */
#include "flows/authdomainflow.h"
#include "flows/flowfactory.h"
#include "services/env/appenv.h"
#include "services/env/envservice.h"
#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"

#include "emptyflowbench.h"
#include "fakecloudserver.h"
#include "recordedlog.h"
#include "testnetworkclock.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSqlQuery>
#include <QtTest>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;
// Lets an Answer be held in a QTest data column. The macro specialises a Qt template, so it has to
// stand outside any namespace.
Q_DECLARE_METATYPE(FakeCloudServer::Answer)

namespace {

// The uuid that the terminal starts with. It must appear in the registration and token requests
// and must stay in place when a sign-in is refused.
const QString kTerminal = QStringLiteral("terminal-uuid-1");
const QByteArray kToken = R"({"access_token":"access-secret","refresh_token":"refresh-secret","expires_in":3600})";
// The two texts the flow returns when a sign-in cannot be completed for a known domain: a
// malformed support form, a domain that could not be stored, or a terminal pinned to another
// point.
const QStringList kOffline{"Не удалось подключиться к серверу.", "Работа в режиме онлайн невозможна."};

QString storedDomain()
{
    QSqlQuery query(QStringLiteral("SELECT value FROM config WHERE key = 'domain'"));
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

// The terminal started again over the same point database: an environment filled from `config` and
// the command line, with a cloud client and service of its own.
struct Restarted
{
    // The cloud client and the service take pointers to env and api. Members are initialised in
    // the order of their declaration, so those two have to stay declared first.
    Restarted() : cloud(&env, &api), envService(&env)
    {
        // No position source is created, so the tests do not depend on a location service of the
        // machine.
        cloud.setPositionSourceFactory([](QObject *) { return nullptr; });
        envService.setFailureReporter([](const QString &, const QString &) {});
        // Host and uuid come from the command line, but the domain is deliberately not passed. If
        // the new environment knows one, it was read from the database.
        envService.setArguments({"waiter", "--host", FakeCloudServer::cloudHost(), "--uuid", kTerminal});
        // Must follow the calls above, since run() works with the arguments and the reporter set
        // by then.
        envService.run();
    }

    AppEnv env;
    VLAPI api;
    VLApiService cloud;
    ENVService envService;
};

template<typename T>
bool settled(const QFuture<T> &future)
{
    // Tells only whether the request ended in time, not whether it succeeded. The tests judge it
    // by the route the server recorded.
    return TestSupport::waitForFuture(future, 20000);
}

} // namespace

// The domain sign-in against the cloud back end on loopback, which answers "/v1/registration" and
// "/v1/oauth/token" from the test's scripts.
class TestAuthDomainFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void extractDomain_data();
    void extractDomain();
    void registration_data();
    void registration();
    void tokenForAKnownDomain_data();
    void tokenForAKnownDomain();
    void failedDomainWriteLocksNothing();
    void alreadyRegisteredNeverRegistersTwice();
    void storedDomainReachesTheClientAfterARestart_data();
    void storedDomainReachesTheClientAfterARestart();
    void pinnedDomainSurvivesAnotherSignInAndARestart_data();
    void pinnedDomainSurvivesAnotherSignInAndARestart();
    void supportFormKeepsThePointDomain_data();
    void supportFormKeepsThePointDomain();

private:
    QStringList answerOf(const QString &typed);
    QStringList routes() const;
    void expectNothingPinned();

    // The bench holds the environment that the cloud service points to, and the service also uses
    // the client object, so they are declared in that order and cleanup releases the service
    // first.
    std::unique_ptr<TestSupport::EmptyFlowBench> m_bench;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<VLAPI> m_api;
    std::unique_ptr<VLApiService> m_cloud;
    // The server's handler reads these two when a request arrives, so a test can replace them
    // after init and still affect its next request.
    Answer m_registration;
    Answer m_token;
};

void TestAuthDomainFlow::initTestCase()
{
    // The database send archives the fiscal registers' logs under the data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestAuthDomainFlow::init()
{
    m_bench = std::make_unique<TestSupport::EmptyFlowBench>();
    QVERIFY(m_bench->isValid());
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    // The network manager is shared and outlives the single test, while the server is a new one
    // each time. A connection kept open to the previous server must not be reused.
    sharedNetworkAccessManager()->clearConnectionCache();
    m_registration = Answer::json(200, R"({"ok":true})");
    m_token = Answer::json(200, kToken);
    m_server->setHandler([this](const Request &request) {
        // Anything that is not a token request gets the registration answer, including uploads and
        // sync-off. A test that scripts a 422 for registration therefore gets the same 422 for its
        // later sync-off.
        return request.path.endsWith("/v1/oauth/token") ? m_token : m_registration;
    });
    AppEnv *env = m_bench->env();
    env->terminalUuid.set(kTerminal);
    m_api = std::make_unique<VLAPI>();
    m_cloud = std::make_unique<VLApiService>(env, m_api.get());
    m_cloud->setPositionSourceFactory([](QObject *) { return nullptr; });
    env->host.set(FakeCloudServer::cloudHost());
    // Hands the flow the same cloud service that the tests query directly, so later requests show
    // what the sign-in did to it. m_cloud keeps the ownership.
    m_bench->services().vlApiService = m_cloud.get();
}

void TestAuthDomainFlow::cleanup()
{
    m_cloud.reset();
    m_api.reset();
    m_server.reset();
    // Pool tasks may still use the environment or the database, so they are waited for before the
    // bench goes. The service, its client and the server are already gone by then.
    QThreadPool::globalInstance()->waitForDone();
    m_bench.reset();
    sharedNetworkAccessManager()->clearConnectionCache();
}

QStringList TestAuthDomainFlow::answerOf(const QString &typed)
{
    // The flow is created by its registered name and takes what was typed as a parameter. It is
    // held here until its result has been read.
    std::shared_ptr<IFlow> flow(
        FlowFactory::create("auth_domain", m_bench->env(), m_bench->services(), {{"domain", typed}}));
    QFuture<QList<QJSValue>> future = flow->run();
    QDeadlineTimer deadline(20000);
    // Events are pumped by hand because the network replies arrive through this thread's event
    // loop; blocking on the future would keep them from arriving. After 20 seconds the marker
    // below is returned, which matches no expected answer.
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!future.isFinished())
        return {"<no answer>"};
    QStringList out;
    // The values are script values, so a false comes out as the text "false", the form in which
    // the tables expect a completed sign-in.
    for (const QJSValue &value : future.result())
        out << value.toString();
    return out;
}

// "METHOD host path" of every request the back end received, in order.
QStringList TestAuthDomainFlow::routes() const
{
    QStringList out;
    for (const Request &request : m_server->requests())
        out << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(request.method), request.host, request.path);
    return out;
}

// States what a failed sign-in must leave behind: no stored domain, and uuid, host and domain
// still open to change. A failed check leaves this helper only, but QtTest still records the test
// as failed.
void TestAuthDomainFlow::expectNothingPinned()
{
    AppEnv *env = m_bench->env();
    QCOMPARE(storedDomain(), QStringLiteral("<none>"));
    QVERIFY(!env->terminalUuid.isLocked());
    QVERIFY(!env->host.isLocked());
    QVERIFY(!env->domain.isLocked());
}

void TestAuthDomainFlow::extractDomain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("domain");
    QTest::newRow("address with scheme and path") << "  HTTPS://Point-7.cloud.example/orders?x=1 " << "point-7";
    QTest::newRow("plain scheme") << "http://cafe.example" << "cafe";
    QTest::newRow("bare label") << "MyCafe" << "mycafe";
    // The slash form is kept whole, because the part after the slash is the uuid of another
    // terminal and not a path. It is put in lower case too.
    QTest::newRow("support form") << "cafe/8F2A-UUID" << "cafe/8f2a-uuid";
    QTest::newRow("empty") << "" << "";
    // Nothing stands before the first dot, so there is no label to take. The text comes back
    // unchanged, and even its capital letter stays.
    QTest::newRow("leading dot kept as typed") << ".Cafe.example" << ".Cafe.example";
}

void TestAuthDomainFlow::extractDomain()
{
    QFETCH(QString, typed);
    QFETCH(QString, domain);
    QCOMPARE(AuthDomainFlow::extractDomain(typed), domain);
}

void TestAuthDomainFlow::registration_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("registration");
    QTest::addColumn<Answer>("token");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("logRecords");

    const QString registration = "POST cafe.cloud.test /terminal/v1/registration";
    const QString token = "POST cafe.cloud.test /terminal/v1/oauth/token";
    const Answer accepted = Answer::json(200, R"({"ok":true})");
    // Code 1003 tells the flow to go on to a token request. Code 1002 has the same HTTP status but
    // ends the flow, so the decision rests on the code in the body.
    const Answer registered = Answer::json(422, R"({"code":1003,"message":"already"})");
    const Answer tokenOk = Answer::json(200, kToken);
    // "Cafe.cloud.test" is reduced to "cafe" and then joined with the cloud host. An accepted
    // registration is not yet a sign-in, so no token is requested and no domain stored.
    QTest::newRow("accepted") << "Cafe.cloud.test" << accepted << tokenOk
                              << QStringList{"Запрос на регистрацию отправлен"} << QStringList{registration}
                              << "<none>" << 0;
    QTest::newRow("sent before") << "cafe" << Answer::json(422, R"({"code":1002})") << tokenOk
                                 << QStringList{"Запрос на регистрацию уже отправлен"} << QStringList{registration}
                                 << "<none>" << 1;
    QTest::newRow("registered already: one token request")
        << "cafe" << registered << tokenOk << QStringList{"false"} << QStringList{registration, token} << "cafe" << 0;
    QTest::newRow("registered already, token refused")
        << "cafe" << registered << Answer::json(400, R"({"code":1011,"message":"blocked"})")
        << QStringList{"Терминал отключён", "blocked"} << QStringList{registration, token} << "<none>" << 0;
    // Nothing stands before the slash, so the form is refused before a request is sent. The
    // refusal is written to the log once.
    QTest::newRow("invalid support form") << "/8f2a" << accepted << tokenOk << QStringList{"Невалидный домен"}
                                          << QStringList{} << "<none>" << 1;
}

void TestAuthDomainFlow::registration()
{
    QFETCH(QString, typed);
    QFETCH(Answer, registration);
    QFETCH(Answer, token);
    QFETCH(QStringList, answer);
    QFETCH(QStringList, routes);
    QFETCH(QString, stored);
    QFETCH(int, logRecords);
    m_registration = registration;
    m_token = token;
    RecordedLog log;

    QStringList got = answerOf(typed);
    // The flow's first text for this refusal goes on beyond the table's words. It is cut to their
    // length, so only its beginning is compared.
    if (answer.size() == 2 && got.size() == 2 && answer.at(0) == "Терминал отключён")
        got[0] = got[0].left(answer.at(0).size()); // the table's text for the refusal code
    QCOMPARE(got, answer);
    QCOMPARE(this->routes(), routes);
    for (const Request &request : m_server->requests())
        QCOMPARE(QJsonDocument::fromJson(request.body).object().value("uuid").toString(), kTerminal);
    QCOMPARE(storedDomain(), stored);
    QCOMPARE(log.count("[FLOW][AUTHDOMAIN] status=error msg=", 3), logRecords);
    // The stored row and the locks belong to a completed sign-in alone, so both locks are expected
    // to match this one condition.
    const bool signedIn = answer == QStringList{"false"};
    QCOMPARE(m_bench->env()->terminalUuid.isLocked(), signedIn);
    QCOMPARE(m_bench->env()->domain.isLocked(), signedIn);
    // The environment takes the domain as soon as the flow moves on to the token. In the refused
    // row it is therefore "cafe" as well, though it is neither stored nor locked.
    QCOMPARE(m_bench->env()->domain.get(), routes.size() == 2 ? QStringLiteral("cafe") : QString());
}

void TestAuthDomainFlow::tokenForAKnownDomain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("token");
    QTest::addColumn<QStringList>("answer");
    QTest::newRow("signed in") << "https://Bistro.cloud.test" << Answer::json(200, kToken) << QStringList{"false"};
    // The first text is replaced by a marker because the test requires only that it is not empty.
    // The second must be the server's own message.
    QTest::newRow("refused with a code") << "bistro" << Answer::json(400, R"({"code":1005,"message":"no point"})")
                                         << QStringList{"<api>", "no point"};
    // The uuid after the slash is empty. With a domain already known this ends in the offline
    // texts, not in the "invalid domain" text of the registration path.
    QTest::newRow("invalid support form") << "bistro/" << Answer::json(200, kToken) << kOffline;
}

void TestAuthDomainFlow::tokenForAKnownDomain()
{
    QFETCH(QString, typed);
    QFETCH(Answer, token);
    QFETCH(QStringList, answer);
    AppEnv *env = m_bench->env();
    // A domain that is already set makes the flow skip registration and ask for a token at once.
    // Its value differs from the typed one, so the checks can tell which of the two was used.
    env->domain.set("old-cafe");
    m_token = token;

    QStringList got = answerOf(typed);
    if (answer.first() == "<api>") {
        QCOMPARE(got.size(), 2);
        QVERIFY(!got.first().isEmpty());
        got[0] = "<api>";
    }
    QCOMPARE(got, answer);
    QVERIFY(!routes().contains(QStringLiteral("POST bistro.cloud.test /terminal/v1/registration")));
    if (answer != QStringList{"false"}) {
        // A failed attempt must not leave the typed domain behind: the environment holds the
        // earlier one.
        QCOMPARE(env->domain.get(), QStringLiteral("old-cafe"));
        expectNothingPinned();
        return;
    }
    // The argument's domain wins over the known one, and the three values stay pinned afterwards.
    QCOMPARE(routes(), QStringList{"POST bistro.cloud.test /terminal/v1/oauth/token"});
    QCOMPARE(storedDomain(), QStringLiteral("bistro"));
    QCOMPARE(env->domain.get(), QStringLiteral("bistro"));
    // Writes to a locked value are ignored without an error, so all three keep what the sign-in
    // fixed.
    env->domain.set("other");
    env->host.set("other.host");
    env->terminalUuid.set("other-uuid");
    QCOMPARE(env->domain.get(), QStringLiteral("bistro"));
    QCOMPARE(env->host.get(), FakeCloudServer::cloudHost());
    QCOMPARE(env->terminalUuid.get(), kTerminal);
    // Forgetting works even on the pinned domain, unlike a plain set, and it leaves the lock of
    // the host alone.
    env->forgetDomain();
    QCOMPARE(env->domain.get(), QString());
    QVERIFY(env->host.isLocked());
}

void TestAuthDomainFlow::failedDomainWriteLocksNothing()
{
    m_bench->env()->domain.set("old-cafe");
    QSqlQuery rename;
    // With the table renamed the token request can still succeed, but storing the domain fails, so
    // the flow has to treat the whole sign-in as failed.
    QVERIFY(rename.exec("ALTER TABLE config RENAME TO config_gone"));
    QCOMPARE(answerOf("bistro"), kOffline);
    QVERIFY(rename.exec("ALTER TABLE config_gone RENAME TO config"));
    QCOMPARE(m_bench->env()->domain.get(), QStringLiteral("old-cafe"));
    expectNothingPinned();
}

// The domain cannot be adopted (it is pinned while empty): the answer "registered already" must still
// lead to one token request, never to a second registration.
void TestAuthDomainFlow::alreadyRegisteredNeverRegistersTwice()
{
    // Locked while empty, the domain ignores the flow's attempt to set it. A flow that chose its
    // next step by looking at the environment would find no domain and register again.
    m_bench->env()->domain.lock();
    m_registration = Answer::json(422, R"({"code":1003})");
    m_token = Answer::json(400, R"({"code":1011,"message":"blocked"})");
    // value(1) gives an empty string when the answer has fewer entries, so a different answer
    // fails the comparison instead of stopping the program.
    QCOMPARE(answerOf("cafe").value(1), QStringLiteral("blocked"));
    QCOMPARE(routes(), (QStringList{"POST cafe.cloud.test /terminal/v1/registration",
                                    "POST cafe.cloud.test /terminal/v1/oauth/token"}));
    QCOMPARE(m_bench->env()->domain.get(), QString());
}

void TestAuthDomainFlow::storedDomainReachesTheClientAfterARestart_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("route");
    QTest::newRow("send-db") << "send-db" << "POST cafe.cloud.test /terminal/v1/uploads/db-and-log";
    QTest::newRow("sync-off of a log-out") << "sync-off" << "POST cafe.cloud.test /terminal/v1/sync-off";
}

// After a restart no token request has been made; the domain stored at sign-in is still where every
// request goes, the sync-off of a log-out included, which forgets the domain first.
void TestAuthDomainFlow::storedDomainReachesTheClientAfterARestart()
{
    QFETCH(QString, request);
    QFETCH(QString, route);
    // Makes the domain known, so that the sign-in below needs just a token request and stores
    // "cafe".
    m_bench->env()->domain.set("cafe");
    QCOMPARE(answerOf("cafe"), QStringList{"false"});
    // Drops the requests of the sign-in, so that the final comparison sees only what the restarted
    // client sends.
    m_server->clearRequests();

    Restarted restarted;
    QCOMPARE(restarted.env.domain.get(), QStringLiteral("cafe"));
    QFuture<QJsonObject> sent;
    if (request == QLatin1String("send-db")) {
        sent = restarted.cloud.requestSendDb();
    } else {
        // The environment is reset and its domain forgotten before the request, as on a log-out.
        // The "cafe" in the route must therefore come from what the client already holds.
        restarted.env.reset();
        restarted.env.forgetDomain();
        sent = restarted.cloud.requestSyncOff();
    }
    QVERIFY(settled(sent));
    // The list must hold exactly one entry, which also shows that no token request was made first.
    QCOMPARE(routes(), QStringList{route});
}

void TestAuthDomainFlow::pinnedDomainSurvivesAnotherSignInAndARestart_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("another domain") << "bistro";
    QTest::newRow("another point's address") << "https://Bistro.cloud.test/orders";
    QTest::newRow("another point in support form") << "bistro/uuid-9";
}

// Signed in, the terminal belongs to its point: a sign-in to another point is refused before anything
// is sent, and neither the stored row nor the client moves, in this run or the next.
void TestAuthDomainFlow::pinnedDomainSurvivesAnotherSignInAndARestart()
{
    QFETCH(QString, typed);
    AppEnv *env = m_bench->env();
    env->domain.set("cafe");
    QCOMPARE(answerOf("cafe"), QStringList{"false"});
    m_server->clearRequests();

    // The refusal has to come before anything is sent, so the list of routes stays empty.
    // Otherwise a token for another point could be requested on behalf of a signed-in terminal.
    QCOMPARE(answerOf(typed), kOffline);
    QCOMPARE(routes(), QStringList());
    QCOMPARE(storedDomain(), QStringLiteral("cafe"));
    QCOMPARE(env->domain.get(), QStringLiteral("cafe"));
    // The support form in the third row must leave no trace: support mode stays off and the uuid
    // is not replaced by "uuid-9".
    QVERIFY(!env->supportMode.get());
    QCOMPARE(env->terminalUuid.get(), kTerminal);
    // The unchanged environment says nothing about the address the client uses, so a real request
    // is sent to see where it goes.
    QVERIFY(settled(m_cloud->requestSyncOff()));
    QCOMPARE(routes(), QStringList{"POST cafe.cloud.test /terminal/v1/sync-off"});

    // Its own point it may sign in to again.
    m_server->clearRequests();
    // Capital letters do not make it another point: "Cafe" is reduced to "cafe" before it is
    // compared with the pinned domain. One token request goes out, without a registration.
    QCOMPARE(answerOf("Cafe"), QStringList{"false"});
    QCOMPARE(routes(), QStringList{"POST cafe.cloud.test /terminal/v1/oauth/token"});

    m_server->clearRequests();
    Restarted restarted;
    QCOMPARE(restarted.env.domain.get(), QStringLiteral("cafe"));
    QVERIFY(settled(restarted.cloud.requestSyncOff()));
    QCOMPARE(routes(), QStringList{"POST cafe.cloud.test /terminal/v1/sync-off"});
}

void TestAuthDomainFlow::supportFormKeepsThePointDomain_data()
{
    QTest::addColumn<bool>("domainKnown");
    QTest::newRow("token for a known domain") << true;
    QTest::newRow("registered already") << false;
}

// "point1/uuid-2" signs in to point1 for the terminal uuid-2: what is stored, the environment and every
// later request hold point1 alone, never the support form as a host name.
void TestAuthDomainFlow::supportFormKeepsThePointDomain()
{
    QFETCH(bool, domainKnown);
    AppEnv *env = m_bench->env();
    // The two rows reach the token request by different ways: directly when the domain is known,
    // or through a registration answered with 1003. Both have to separate the point from the uuid.
    if (domainKnown)
        env->domain.set("point1");
    else
        m_registration = Answer::json(422, R"({"code":1003})");

    QCOMPARE(answerOf("point1/uuid-2"), QStringList{"false"});
    QVERIFY(env->supportMode.get());
    QCOMPARE(storedDomain(), QStringLiteral("point1"));
    QCOMPARE(env->domain.get(), QStringLiteral("point1"));
    // Checks the registration too, where there was one. The host must be built from "point1",
    // since the part after the slash cannot belong to a host name.
    for (const Request &request : m_server->requests())
        QCOMPARE(request.host, QStringLiteral("point1.cloud.test"));

    // The online check signs in to the environment's domain.
    m_server->clearRequests();
    m_cloud->checkOnline();
    // The online check returns before its request has arrived, so the count is polled. Waiting
    // here keeps the next request from being mistaken for it.
    QTRY_COMPARE(m_server->requestCount(), 1);
    QVERIFY(settled(m_cloud->requestSyncOff()));
    QStringList sent = routes();
    // Sorted so that the comparison does not depend on the order in which the two requests were
    // recorded.
    sent.sort();
    QCOMPARE(sent, (QStringList{"POST point1.cloud.test /terminal/v1/oauth/token",
                                "POST point1.cloud.test /terminal/v1/sync-off"}));

    m_server->clearRequests();
    // The new environment knows just the stored row, so this shows that "point1" was written there
    // without the uuid part.
    Restarted restarted;
    QCOMPARE(restarted.env.domain.get(), QStringLiteral("point1"));
    QVERIFY(settled(restarted.cloud.requestSyncOff()));
    QCOMPARE(routes(), QStringList{"POST point1.cloud.test /terminal/v1/sync-off"});
}

QTEST_MAIN(TestAuthDomainFlow)
#include "tst_authdomainflow.moc"
