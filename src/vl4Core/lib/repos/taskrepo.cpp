/*
 * Loads queued tasks from kkt_task and printer_task. Two templates hold the SQL and the row
 * reading, and the public methods only choose the table name and the matching record type. Each
 * record fills itself from the query's current row through fromSqlQuery, inside the continuation
 * of the asynchronous query.
 */
#include "repos/taskrepo.h"

#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

namespace {

// A table name cannot be bound as a parameter, so it is put into the text; the callers here pass
// fixed names. The status and user are bound. No match gives an empty list, not a failure.
template<typename Task>
QFuture<QList<Task>> selectTasks(const QString &table, int terminalUserId, const QString &status)
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM %1 WHERE status = :status AND terminal_user_id = "
                                              ":terminal_user_id ORDER BY created_at ASC")
                                   .arg(table),
                               QVariantMap{{QStringLiteral(":status"), status},
                                {QStringLiteral(":terminal_user_id"), terminalUserId}}), [](QSqlQuery query) {
            QList<Task> tasks;
            while (query.next()) {
                Task task;
                // Reads the row the query stands on, so next() must have succeeded first.
                task.fromSqlQuery(query);
                tasks << task;
            }
            return tasks;
        });
}

template<typename Task>
QFuture<Task> selectTask(const QString &table, const QString &uuid)
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM %1 WHERE uuid = :uuid LIMIT 1").arg(table),
                               QVariantMap{{QStringLiteral(":uuid"), uuid}}), [](QSqlQuery query) {
            // Without a matching row the default-built task is returned as it is, so callers must
            // check for it.
            Task task;
            if (query.next())
                task.fromSqlQuery(query);
            return task;
        });
}

} // namespace

QFuture<QList<KktTask>> TaskRepo::selectKktTasks(int terminalUserId, const QString &status)
{
    return selectTasks<KktTask>(QStringLiteral("kkt_task"), terminalUserId, status);
}

QFuture<QList<PrinterTask>> TaskRepo::selectPrinterTasks(int terminalUserId, const QString &status)
{
    return selectTasks<PrinterTask>(QStringLiteral("printer_task"), terminalUserId, status);
}

QFuture<KktTask> TaskRepo::selectKktTask(const QString &uuid)
{
    return selectTask<KktTask>(QStringLiteral("kkt_task"), uuid);
}

QFuture<PrinterTask> TaskRepo::selectPrinterTask(const QString &uuid)
{
    return selectTask<PrinterTask>(QStringLiteral("printer_task"), uuid);
}
