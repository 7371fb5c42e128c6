// A hub uploading its journal backlog as a process of its own, for the tests that kill it mid-way:
//
//   backsync_node <data dir> <rows per batch>
//
// It runs over the point database in <data dir> against a loopback back end of its own, which prints
// "ACCEPTED <entity>,<entity>,..." for every exchange carrying changes before it answers it, and passes
// until nothing is pending ("DONE").

#include "fakecloudserver.h"
#include "testnetworkclock.h"

#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "services/syncdb/backsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"
#include "shared/kktlogsarchive.h"
#include "shared/sql/dbconnections.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int pending()
{
    QSqlQuery query(DbConnections::database());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM sync WHERE is_sync = 0"));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    app.setApplicationVersion(QStringLiteral("1.2.0"));
    app.setProperty("SHORT_APP_NAME", QStringLiteral("tr"));
    app.setProperty("LONG_APP_NAME", QStringLiteral("cashier"));
    app.setProperty("VERSION_CODE", QStringLiteral("144"));
    DBService::setFailureReporter([](const QString &text) { say(QStringLiteral("DBFAIL ") + text); });
    DBService db(QString::fromLocal8Bit(argv[1]));
    db.run();

    FakeCloudServer server;
    if (!server.start())
        return 1;
    server.setHandler([](const FakeCloudServer::Request &request) {
        if (request.path.endsWith(QLatin1String("/oauth/token")))
            return FakeCloudServer::Answer::json(200, R"({"access_token":"a","refresh_token":"r","expires_in":3600})");
        const bool packed = request.header("Content-Encoding") == "gzip";
        QStringList entities;
        for (const QJsonValue &change : QJsonDocument::fromJson(packed ? gunzip(request.body) : request.body).array())
            entities.append(change.toObject().value(QStringLiteral("fields")).toObject().value(QStringLiteral("uuid")).toString());
        if (!entities.isEmpty())
            say(QStringLiteral("ACCEPTED ") + entities.join(QLatin1Char(',')));
        return FakeCloudServer::Answer::json(200, R"({"tables":{},"timestamp":0})");
    });

    AppEnv env;
    env.terminalUuid.set(QStringLiteral("hub-1"));
    env.domain.set(QStringLiteral("point"));
    TermianlConfig terminal;
    terminal.user_id = 7;
    terminal.is_master = true;
    env.terminalConfig.set(terminal);
    SyncConfig config = env.syncConfig.get();
    config.rows_to_sent = QByteArray(argv[2]).toInt();
    env.syncConfig.set(config);
    VLAPI api;
    VLApiService cloud(&env, &api);
    cloud.setPositionSourceFactory([](QObject *) { return nullptr; });
    env.host.set(FakeCloudServer::cloudHost());
    if (!TestSupport::waitForFuture(cloud.requestToken(QStringLiteral("point"))))
        return 1;
    LocalSync::SyncJournal journal(&env);
    BackSyncDBService service(&api, &env, &journal);
    while (pending() > 0)
        TestSupport::waitForFuture(service.forciblySync(), 60000);
    service.stop();
    say(QStringLiteral("DONE"));
    return 0;
}
