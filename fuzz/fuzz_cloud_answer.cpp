// The body of an answer of the cloud back end, with the status and encoding it comes with.
//
// The first byte of an input picks the request the terminal makes, the second how the answer comes
// (its status, and whether it is gzip-compressed or only says so); the rest is the body. Every request
// of the run, the token refreshes included, gets that answer from a back end on loopback (a proxy
// of the process, so that no name is looked up). The requests go through the cloud client, and
// where the terminal has one, through what reads their answers: the sign-in by domain (registration
// and token), the ping, warehouse documents and a guest's orders.

#include "support/envstate.h"
#include "support/flowcall.h"
#include "support/fuzzsupport.h"

#include "fakecloudserver.h"
#include "pointdbfixture.h"

#include "appcore/appservices.h"
#include "services/env/appenv.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"

#include <QJsonArray>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int kStatuses[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 500, 502};

FakeCloudServer::Answer g_answer;

FakeCloudServer &server()
{
    // Never destroyed, as the database below.
    static FakeCloudServer &cloud = *new FakeCloudServer;
    static const bool started = [] {
        cloud.setHandler([](const FakeCloudServer::Request &) { return g_answer; });
        return cloud.start();
    }();
    if (!started) {
        std::fprintf(stderr, "the back end on loopback could not start\n");
        std::abort();
    }
    return cloud;
}

Fuzz::SavedDatabase &database()
{
    // Never destroyed: their clean-up at exit would run after Qt's own globals (the SQL connections)
    // are gone.
    static TestSupport::PointDbFixture &fixture = *new TestSupport::PointDbFixture;
    static Fuzz::SavedDatabase &saved = *new Fuzz::SavedDatabase;
    static const bool kept = [] {
        if (!fixture.isValid())
            std::abort();
        saved.keep();
        return true;
    }();
    Q_UNUSED(kept);
    return saved;
}

void waitFor(const QFuture<QJsonObject> &answer)
{
    Fuzz::waitUntil([&answer] { return answer.isFinished(); }, "a cloud answer");
}

// The environment of the process, made once with the database. What an input may change of it (the
// sign-in stores the domain and locks it with the terminal's uuid and the host, the support form and
// a failed sign-in change the online state) is put back before every input, as it was made.
class Session
{
public:
    Session()
    {
        m_env.terminalUuid.set(QStringLiteral("fuzz-terminal"));
        m_made = std::make_unique<Fuzz::EnvState>(m_env);
    }

    // The terminal has a domain unless it is to register.
    AppEnv *reset(bool withDomain)
    {
        m_made->restore(m_env);
        if (withDomain)
            m_env.domain.set(QStringLiteral("cafe"));
        return &m_env;
    }

private:
    AppEnv m_env;
    std::unique_ptr<Fuzz::EnvState> m_made;
};

Session &session()
{
    // Never destroyed, as the database.
    static Session &kept = *new Session;
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    server();
    database();
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int request = data[0] % 10;
    const QByteArray body(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    g_answer = FakeCloudServer::Answer::json(kStatuses[(data[1] & 0x3f) % std::size(kStatuses)], body);
    if (data[1] & 0x80)
        g_answer = FakeCloudServer::Answer::gzipped(g_answer.status, body);
    else if (data[1] & 0x40)
        g_answer.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")});

    database().restore();
    AppEnv *env = session().reset(request != 0);
    // The client is made for each input: its tokens, its count of failed requests and its online
    // check are its own, so that a sign-in leaves no token behind for the next input.
    VLAPI api;
    api.setUseHttps(false);
    api.setHost(FakeCloudServer::cloudHost());
    VLApiService cloud(env, &api);
    AppServices services;
    services.vlApiService = &cloud;

    switch (request) {
    case 0:
    case 1:
        // The sign-in by domain: a registration first while the terminal has no domain, else the token.
        Fuzz::dispatch(QStringLiteral("auth_domain"), {{QStringLiteral("domain"), QStringLiteral("cafe")}}, env,
                       services);
        break;
    case 2:
        waitFor(api.requestSyncDB(QJsonArray{QJsonObject{{QStringLiteral("uuid"), QStringLiteral("c1")}}}, 0,
                                  {QStringLiteral("menu")}, 30000));
        break;
    case 3:
        waitFor(cloud.requestWarehouseDocuments(QStringLiteral("writeoff")));
        break;
    case 4:
        waitFor(cloud.requestClientOrders(1, QStringLiteral("c1")));
        break;
    case 5:
        waitFor(api.requestCreate({{QStringLiteral("uuid"), QStringLiteral("o1")}}, QStringLiteral("/orders")));
        break;
    case 6:
        waitFor(cloud.requestPing());
        break;
    case 7:
        waitFor(api.requestSendLogs(QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("x")}}}));
        break;
    case 8:
        waitFor(api.requestPatch({{QStringLiteral("uuid"), QStringLiteral("o1")}}, QStringLiteral("/orders/o1")));
        break;
    default:
        waitFor(api.requestDelete(QStringLiteral("/orders/o1")));
        break;
    }
    Fuzz::settle();
    return 0;
}
