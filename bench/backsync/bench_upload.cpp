// A hub's journal upload to the back end: 100,000 pending journal rows, in rows per second, from the first
// pass until every row is marked uploaded, beside reading the same rows from SQLite in the same run. The
// back end is the tests' HTTPS stand-in on loopback, answering every exchange at once.

#include "benchpointdb.h"
#include "fakecloudserver.h"
#include "testnetworkclock.h"

#include "models/entity/sync.h"
#include "services/env/appenv.h"
#include "services/syncdb/backsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThreadPool>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 100000;

int pending(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT COUNT(*) FROM sync WHERE is_sync = 0"));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setProperty("SHORT_APP_NAME", QStringLiteral("tr"));
    app.setProperty("VERSION_CODE", QStringLiteral("144"));
    BenchPointDb db;
    if (!db.run(BenchPointDb::numbers(kRows)
                + QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) "
                                 "SELECT 'row-' || i, 'client-' || i, 'client', "
                                 "'{\"uuid\":\"client-' || i || '\",\"firstname\":\"Гость ' || i || '\"}', 0, 7 FROM n")))
        return 1;

    // Reading the rows the upload reads, as records.
    QElapsedTimer timer;
    timer.start();
    int read = 0;
    {
        QSqlQuery query(db.database());
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM sync WHERE is_sync = 0 AND upload_error IS NULL ORDER BY id"));
        while (query.next()) {
            Sync row;
            row.fromSqlQuery(query);
            read += row.body.isEmpty() ? 0 : 1;
        }
    }
    const double readRate = read * 1000.0 / qMax<qint64>(1, timer.elapsed());

    FakeCloudServer server;
    if (!server.start())
        return 1;
    server.setHandler([](const FakeCloudServer::Request &request) {
        if (request.path.endsWith(QLatin1String("/oauth/token")))
            return FakeCloudServer::Answer::json(
                200, R"({"access_token":"a","refresh_token":"r","expires_in":3600})");
        return FakeCloudServer::Answer::json(200, R"({"tables":{},"timestamp":0})");
    });
    AppEnv env;
    env.terminalUuid.set(QStringLiteral("hub-1"));
    TermianlConfig terminal;
    terminal.user_id = 7;
    terminal.is_master = true;
    env.terminalConfig.set(terminal);
    VLAPI api;
    VLApiService cloud(&env, &api);
    cloud.setPositionSourceFactory([](QObject *) { return nullptr; });
    env.host.set(FakeCloudServer::cloudHost());
    if (!TestSupport::waitForFuture(cloud.requestToken(QStringLiteral("point"))))
        return 1;
    LocalSync::SyncJournal journal(&env);
    BackSyncDBService service(&api, &env, &journal);

    timer.restart();
    int passes = 0;
    while (pending(db.database()) > 0 && passes < 10 * kRows / env.syncConfig.get().rows_to_sent) {
        TestSupport::waitForFuture(service.forciblySync(), 600000);
        ++passes;
    }
    const qint64 elapsed = qMax<qint64>(1, timer.elapsed());
    const int left = pending(db.database());
    const double uploadRate = (kRows - left) * 1000.0 / elapsed;
    service.stop();

    std::printf("journal upload as hub: %d rows in %d passes, %.0f rows/s (%d left)\n", kRows - left, passes,
                uploadRate, left);
    std::printf("reading the same rows from SQLite: %.0f rows/s\n", readRate);
    std::printf("ratio upload / read: %.3f\n", uploadRate / readRate);
    return left == 0 ? 0 : 1;
}
