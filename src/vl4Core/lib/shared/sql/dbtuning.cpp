#include "shared/sql/dbtuning.h"

#include "services/logs/writelog.h"
#include "shared/sql/dbconnections.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

const QString SourceFile = QStringLiteral("dbtuning.cpp");

// A statement refused before it reached the driver (connection not open) carries no error of its
// own; it must still not read as success.
QSqlError failureOf(const QSqlQuery &query, const QSqlDatabase &db)
{
    if (query.lastError().type() != QSqlError::NoError)
        return query.lastError();
    if (db.lastError().type() != QSqlError::NoError)
        return db.lastError();
    return QSqlError(QString(), QStringLiteral("database not open"), QSqlError::ConnectionError);
}

} // namespace

void DbTuning::applyPragmas(const QSqlDatabase &db)
{
    const QString function = QStringLiteral("DbTuning::applyPragmas");
    if (!db.isOpen()) {
        writeLog(QStringLiteral("[DB] op=applyPragmas status=skipped reason=notOpen conn=") + db.connectionName(),
                 SourceFile, function, __LINE__, LogLevel::Warning);
        return;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        writeLog(QStringLiteral("[DB] op=applyPragmas status=error pragma=journal_mode conn=%1 err=%2")
                     .arg(db.connectionName(), query.lastError().text().trimmed()),
                 SourceFile, function, __LINE__, LogLevel::Warning);
        return;
    }
    const QString mode = query.next() ? query.value(0).toString() : QString();
    limitWal(db);
    writeLog(QStringLiteral("[DB] op=applyPragmas status=ok conn=%1 journalMode=%2").arg(db.connectionName(), mode),
             SourceFile, function, __LINE__, LogLevel::Info);
}

QSqlError DbTuning::beginImmediate(const QSqlDatabase &db)
{
    const QString function = QStringLiteral("DbTuning::beginImmediate");
    if (DbConnections::isGuiThread()) {
        // Answering "no error" here would let the caller believe a transaction began while its
        // statements run on pool connections outside it.
        const QSqlError refused(QString(),
                                QCoreApplication::translate("DbTuning",
                                                            "Транзакция не может быть открыта в потоке интерфейса"),
                                QSqlError::TransactionError);
        writeLog(QStringLiteral("[DB] op=beginImmediate status=error conn=%1 err=%2")
                     .arg(db.connectionName(), refused.text().trimmed()),
                 SourceFile, function, __LINE__, LogLevel::Warning);
        return refused;
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return {};
    const QSqlError error = failureOf(query, db);
    writeLog(QStringLiteral("[DB] op=beginImmediate status=error conn=%1 err=%2")
                 .arg(db.connectionName(), error.text().trimmed()),
             SourceFile, function, __LINE__, LogLevel::Warning);
    return error;
}

void DbTuning::limitWal(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(walSizeLimitBytes)))
        writeLog(QStringLiteral("[DB] op=limitWal status=error conn=%1 err=%2")
                     .arg(db.connectionName(), query.lastError().text().trimmed()),
                 SourceFile, QStringLiteral("DbTuning::limitWal"), __LINE__, LogLevel::Warning);
}

void DbTuning::checkpointAfterFullDisk(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    const bool done = query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next();
    writeLog(QStringLiteral("[DB] op=checkpoint reason=diskFull status=%1 conn=%2 busy=%3 err=%4")
                 .arg(done ? QStringLiteral("ok") : QStringLiteral("error"), db.connectionName(),
                      done ? query.value(0).toString() : QString(), query.lastError().text().trimmed()),
             SourceFile, QStringLiteral("DbTuning::checkpointAfterFullDisk"), __LINE__, LogLevel::Warning);
}

bool DbTuning::isDiskFull(const QSqlError &error)
{
    return error.nativeErrorCode() == QString::number(SQLITE_FULL)
        || error.text().contains(QLatin1String("database or disk is full"));
}

sqlite3 *DbTuning::handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant value = db.driver()->handle();
    if (!value.isValid() || qstrcmp(value.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(value.constData());
}

QSqlError DbTuning::vacuumInto(const QSqlDatabase &db, const QString &path)
{
    QFile::remove(path);
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("VACUUM INTO ?")))
        return failureOf(query, db);
    query.addBindValue(path);
    if (query.exec())
        return {};
    const QSqlError error = failureOf(query, db);
    writeLog(QStringLiteral("[DB] op=vacuumInto status=error conn=%1 err=%2")
                 .arg(db.connectionName(), error.text().trimmed()),
             SourceFile, QStringLiteral("DbTuning::vacuumInto"), __LINE__, LogLevel::Warning);
    return error;
}
