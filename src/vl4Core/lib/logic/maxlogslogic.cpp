#include "logic/maxlogslogic.h"

#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

QFuture<QList<MaxLog>> MaxLogsLogic::orderMaxLogs(const QString &orderUuid) const
{
    static const QString statement =
        QStringLiteral("SELECT * FROM max_logs WHERE order_uuid = ? AND is_adult = true");
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{orderUuid}), [](QSqlQuery query) {
        QList<MaxLog> logs;
        while (query.next()) {
            MaxLog log;
            log.fromSqlQuery(query);
            logs.append(log);
        }
        return logs;
    });
}
