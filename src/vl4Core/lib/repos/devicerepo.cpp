#include "repos/devicerepo.h"

#include "services/logs/writelog.h"
#include "shared/exceptions/dbexception.h"
#include "shared/pooltask.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/sqlvalues.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QThread>

namespace {

DBException refusal(const QString &what)
{
    writeLog(QStringLiteral("[REPO][DEVICE] op=check status=error msg=unknown name=%1").arg(what),
             QStringLiteral(__FILE__), QStringLiteral("DeviceRepo::refusal"), __LINE__, LogLevel::Warning);
    return DBException(QSqlError(QCoreApplication::translate("DeviceRepo", "Недопустимое имя в запросе"),
                                 what, QSqlError::StatementError));
}

QFuture<QSqlQuery> refused(const QString &what)
{
    return QtFuture::makeExceptionalFuture<QSqlQuery>(refusal(what));
}

bool isDeviceTable(const QString &table)
{
    return DeviceRepo::deviceTables().contains(table);
}

// The columns of a device table as the schema of the open database declares them.
QStringList schemaColumns(const QString &table)
{
    QSqlQuery query(DbConnections::database());
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:table)"));
    query.bindValue(QStringLiteral(":table"), table);
    if (!query.exec())
        throw DBException(query.lastError());
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString();
    return columns;
}

// Runs where AsyncSQLQuery would run the statement: the schema check reads the database too, so it
// leaves the GUI thread like the statement does.
QFuture<QSqlQuery> execChecked(const QString &table, const QStringList &columns, std::function<QString()> build)
{
    auto run = [table, columns, build]() -> QSqlQuery {
        const QStringList known = schemaColumns(table);
        for (const QString &column : columns) {
            if (!known.contains(column))
                throw refusal(QStringLiteral("%1.%2").arg(table, column));
        }
        auto future = AsyncSQLQuery::exec(build());
        return future.result();
    };
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        return startOnPool(QThreadPool::globalInstance(), run);
    try {
        return QtFuture::makeReadyFuture(run());
    } catch (const DBException &failure) {
        return QtFuture::makeExceptionalFuture<QSqlQuery>(failure);
    }
}

} // namespace

DeviceRepo::DeviceRepo(QObject *parent)
    : QObject(parent)
{
}

const QStringList &DeviceRepo::deviceTables()
{
    static const QStringList tables{QStringLiteral("kkt"),     QStringLiteral("printer"),
                                    QStringLiteral("acquiring"), QStringLiteral("scanner"),
                                    QStringLiteral("scale"),   QStringLiteral("order_screen_app")};
    return tables;
}

QFuture<QSqlQuery> DeviceRepo::insert(QList<SyncEntity *> entities)
{
    if (entities.isEmpty())
        return refused(QStringLiteral("no records"));
    QString table;
    QStringList columns;
    QStringList tuples;
    for (const SyncEntity *entity : entities) {
        if (!table.isEmpty() && entity->tableName() != table)
            return refused(entity->tableName());
        table = entity->tableName();
        columns = entity->columns();
        tuples << entity->sqlValues();
    }
    if (!isDeviceTable(table))
        return refused(table);
    return execChecked(table, columns, [table, columns, tuples] {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")));
    });
}

QFuture<QSqlQuery> DeviceRepo::update(const SyncEntity &entity)
{
    const QString table = entity.tableName();
    if (!isDeviceTable(table))
        return refused(table);
    const QStringList columns = entity.columns();
    const QString values = entity.sqlValues();
    const QString uuid = entity.uuid();
    return execChecked(table, columns, [table, columns, values, uuid] {
        return QStringLiteral("UPDATE %1 SET (%2) = %3 WHERE uuid = '%4'")
            .arg(table, columns.join(QStringLiteral(",")), values, sqlEscape(uuid));
    });
}

QFuture<QSqlQuery> DeviceRepo::remove(const QString &table, const QString &uuid)
{
    if (!isDeviceTable(table))
        return refused(table);
    return AsyncSQLQuery::exec(QStringLiteral("DELETE FROM %1 WHERE uuid = '%2'").arg(table, sqlEscape(uuid)));
}

QFuture<QSqlQuery> DeviceRepo::removeAll(const QString &table)
{
    if (!isDeviceTable(table))
        return refused(table);
    return AsyncSQLQuery::exec(QStringLiteral("DELETE FROM %1").arg(table));
}

QFuture<QSqlQuery> DeviceRepo::removeDeleted(const QString &table)
{
    if (!isDeviceTable(table))
        return refused(table);
    return AsyncSQLQuery::exec(QStringLiteral("DELETE FROM %1 WHERE deleted_at IS NOT NULL;").arg(table));
}

QFuture<QSqlQuery> DeviceRepo::select(const QString &table)
{
    if (!isDeviceTable(table))
        return refused(table);
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM %1 WHERE deleted_at IS NULL;").arg(table));
}

QFuture<QSqlQuery> DeviceRepo::selectForUser(const QString &table, int terminalUserId)
{
    if (!isDeviceTable(table))
        return refused(table);
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM %1 WHERE deleted_at IS NULL AND (terminal_user_id = %2 "
                                              "OR terminal_user_id IS NULL);")
                                   .arg(table, QString::number(terminalUserId)));
}

QFuture<QSqlQuery> DeviceRepo::selectForOtherUsers(const QString &table, int terminalUserId)
{
    if (!isDeviceTable(table))
        return refused(table);
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM %1 WHERE deleted_at IS NULL AND terminal_user_id IS NOT "
                                              "NULL AND terminal_user_id != %2;")
                                   .arg(table, QString::number(terminalUserId)));
}
