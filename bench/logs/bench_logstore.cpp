// Records stored per second through writeLog() with the log service installed (printing to a
// discarded standard output, queueing, the writer thread's batched inserts), beside bare prepared
// inserts of as many rows into the same table in one transaction. Prints both rates and their ratio.

#include "appdatahome.h"

#include "services/env/appenv.h"
#include "services/logs/logservice.h"
#include "services/logs/logwriter.h"
#include "services/logs/writelog.h"
#include "services/vlapi/vlapi.h"
#include "shared/kktlogsarchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int records = 100000;

// Standard output goes nowhere while it lives: the service prints every record.
class DiscardedStdout
{
public:
    DiscardedStdout()
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~DiscardedStdout()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

double throughService(LogService &service)
{
    QElapsedTimer timer;
    DiscardedStdout quiet;
    timer.start();
    for (int i = 0; i < records; ++i)
        writeLog(QStringLiteral("[BENCH] op=write status=ok n=%1").arg(i), QStringLiteral(__FILE__),
                 QStringLiteral("throughService"), __LINE__, LogLevel::Warning);
    service.logWriter()->flush(600000);
    return timer.nsecsElapsed() / 1e9;
}

double bareInserts()
{
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(logsDbPath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.open();
        QElapsedTimer timer;
        timer.start();
        QSqlQuery query(db);
        query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        query.prepare(QStringLiteral("INSERT INTO logs (timestamp, level, message, file, line, function, is_sync, "
                                     "category) VALUES (:timestamp, :level, :message, :file, :line, :function, 0, "
                                     ":category)"));
        for (int i = 0; i < records; ++i) {
            query.bindValue(QStringLiteral(":timestamp"), QDateTime::currentSecsSinceEpoch());
            query.bindValue(QStringLiteral(":level"), LogLevel::Warning);
            query.bindValue(QStringLiteral(":message"), QStringLiteral("[BENCH] op=write status=ok n=%1").arg(i));
            query.bindValue(QStringLiteral(":file"), QStringLiteral("bench_logstore.cpp"));
            query.bindValue(QStringLiteral(":line"), __LINE__);
            query.bindValue(QStringLiteral(":function"), QStringLiteral("bareInserts"));
            query.bindValue(QStringLiteral(":category"), QVariant(QMetaType::fromType<QString>()));
            query.exec();
        }
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        seconds = timer.nsecsElapsed() / 1e9;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    TestSupport::useDataHome(home.path());
    AppEnv env;
    VLAPI api;
    double service = 0;
    {
        LogService logService(&api, &env);
        logService.startWriter();
        service = throughService(logService);
    }
    const double bare = bareInserts();
    QTextStream(stdout) << QString::asprintf(
        "%d records   writeLog with the log service %9.0f records/s   bare prepared inserts %9.0f records/s   "
        "ratio %5.2f\n",
        records, records / service, records / bare, service / bare);
    return 0;
}
