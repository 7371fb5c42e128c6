// A hub's journal upload to the back end: 100,000 pending journal rows, in rows per second, from the first
// pass until every row is marked uploaded, beside the bare work of it in the same run: the same request
// bodies POSTed to the same server one after another through the same client, and reading the same rows
// from SQLite. The back end is the tests' HTTPS stand-in on loopback, answering every exchange at once.

#include "benchfigures.h"
#include "benchpointdb.h"
#include "fakecloudserver.h"
#include "testnetworkclock.h"

#include "models/entity/sync.h"
#include "services/env/appenv.h"
#include "services/syncdb/backsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 100000;

// Whether any row is still to go: the loop's check between passes. Counting them all walked the whole
// backlog between every two passes, milliseconds in which every thread of the next exchange fell asleep
// and its caches went cold, while the bare exchanges below run back to back as a backlog's passes do.
bool anyPending(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sync WHERE is_sync = 0)"));
    return query.next() && query.value(0).toInt() != 0;
}

int pending(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT COUNT(*) FROM sync WHERE is_sync = 0"));
    return query.next() ? query.value(0).toInt() : -1;
}

// The exchanges of the upload POSTed again, bodies and headers as they were, one after another through the
// client the program sends them with: from a pool thread that waits for each answer, through the
// program's request runner, which issues the request on the application's thread over its one shared
// network manager and hands the reply back there; milliseconds for all. What is left to the upload
// beside this is its own work: reading and merging the rows, building the bodies, marking, reporting.
double bareExchangesMs(const QList<FakeCloudServer::Request> &requests)
{
    QElapsedTimer timer;
    timer.start();
    const QFuture<bool> sent = QtConcurrent::run([&requests] {
        for (const FakeCloudServer::Request &sent : requests) {
            QUrl url;
            url.setScheme(sent.tls ? QStringLiteral("https") : QStringLiteral("http"));
            url.setHost(sent.host);
            url.setPath(sent.path);
            QUrlQuery query;
            query.setQueryItems(sent.query);
            url.setQuery(query);
            QNetworkRequest request(url);
            request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
            for (auto header = sent.headers.cbegin(); header != sent.headers.cend(); ++header) {
                if (header.key() != "host" && header.key() != "content-length" && header.key() != "connection")
                    request.setRawHeader(header.key(), header.value());
            }
            // The answer is read where the reply lives, as the client's answer step reads it.
            QFuture<bool> answered = httpPost(request, sent.body, false, 60000)
                                         .then(QtFuture::Launch::Sync, [](QNetworkReply *reply) {
                                             const bool ok = reply->error() == QNetworkReply::NoError;
                                             reply->readAll();
                                             reply->deleteLater();
                                             return ok;
                                         });
            if (!answered.result())
                return false;
        }
        return true;
    });
    if (!TestSupport::waitForFuture(sent, 600000) || !sent.result())
        std::exit(1);
    return timer.nsecsElapsed() / 1e6;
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
        // The back end's time with every answer, as a back end gives it: the hub's clock then holds, and
        // each batch goes out in one exchange instead of after an empty one that measures the clock.
        return FakeCloudServer::Answer::json(
            200, QByteArrayLiteral(R"({"tables":{},"timestamp":)")
                     + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '}');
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

    // Only the passes are timed: the bench's own count of what is left runs between them.
    server.clearRequests();
    double uploadMs = 0;
    int passes = 0;
    while (anyPending(db.database()) && passes < 10 * kRows / env.syncConfig.get().rows_to_sent) {
        timer.restart();
        TestSupport::waitForFuture(service.forciblySync(), 600000);
        uploadMs += timer.nsecsElapsed() / 1e6;
        ++passes;
    }
    const int left = pending(db.database());
    const double uploadRate = (kRows - left) * 1000.0 / qMax(1.0, uploadMs);
    service.stop();

    QList<FakeCloudServer::Request> exchanges;
    for (const FakeCloudServer::Request &request : server.requests()) {
        if (request.path.endsWith(QLatin1String("/sync-db")))
            exchanges.append(request);
    }
    const double bareMs = bareExchangesMs(exchanges);
    const double bareRate = (kRows - left) * 1000.0 / qMax(1.0, bareMs);

    std::printf("journal upload as hub: %d rows in %d passes, %.0f rows/s (%d left)\n", kRows - left, passes,
                uploadRate, left);
    std::printf("the same %lld request bodies POSTed to the same server one after another through the same client: %.0f ms, %.0f rows/s\n",
                qint64(exchanges.size()), bareMs, bareRate);
    std::printf("reading the same rows from SQLite: %.0f rows/s\n", readRate);
    std::printf("ratio upload / read: %.3f\n", uploadRate / readRate);
    printRatio(QStringLiteral("backsync: hub journal upload of %1 rows / the same requests bare").arg(kRows),
               uploadRate / bareRate, QStringLiteral(">= 0.5"));
    return left == 0 ? 0 : 1;
}
