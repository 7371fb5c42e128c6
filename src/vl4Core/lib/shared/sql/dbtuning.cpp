#include "shared/sql/dbtuning.h"

#include "services/logs/writelog.h"
#include "shared/sql/dbconnections.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>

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
