#include "shared/flowhashreader.h"

#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/sqlvalues.h"

#include <QDebug>
#include <QSqlQuery>

namespace {

QString flowAndEntity(const QString &flowName, const QString &entityUuid)
{
    return QStringLiteral("flow_name = %1 AND entity_uuid = %2")
        .arg(sqlTextLiteral(flowName), sqlTextLiteral(entityUuid));
}

} // namespace

QFuture<QList<FlowCommandHash>> FlowHashReader::all(const QString &flowName, const QString &entityUuid)
{
    return select(flowAndEntity(flowName, entityUuid));
}

QFuture<QList<FlowCommandHash>> FlowHashReader::unfinished(const QString &flowName,
                                                           const QString &entityUuid)
{
    return select(flowAndEntity(flowName, entityUuid) + QStringLiteral(" AND is_finished = false"));
}

QFuture<QList<FlowCommandHash>> FlowHashReader::select(const QString &condition)
{
    const QString sql = QStringLiteral("SELECT * FROM flow_commands_hash WHERE ") + condition
        + QStringLiteral(" ORDER BY id ASC");
    return onFailedOnce(thenOnce(AsyncSQLQuery::exec(sql), [](QSqlQuery query) {
                  QList<FlowCommandHash> rows;
                  while (query.next()) {
                      FlowCommandHash row;
                      row.fromSqlQuery(query);
                      rows.append(row);
                  }
                  return rows;
              }), [](const AppException &e) {
            QString text;
            QDebug(&text) << e.message() << e.description();
            writeLog(text.trimmed(), QStringLiteral(__FILE__),
                     QStringLiteral("FlowHashReader::select::<lambda_2>::operator ()"), __LINE__,
                     LogLevel::Info);
            return QList<FlowCommandHash>{};
        });
}
