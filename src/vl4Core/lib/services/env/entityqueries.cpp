#include "services/env/entityqueries.h"

#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

namespace EntityQueries {

QFuture<Shift> lastGeneralShift()
{
    return thenOnce(AsyncSQLQuery::exec(
               QStringLiteral("SELECT * FROM shift WHERE type = 'general' ORDER BY created_at DESC, id DESC LIMIT 1;")), [](QSqlQuery query) {
            Shift shift;
            if (query.next())
                shift.fromSqlQuery(query);
            return shift;
        });
}

QFuture<Order> orderByUuid(const QString& uuid)
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM `order` WHERE uuid = ?;"), QVariantList{uuid}), [](QSqlQuery query) {
            Order order;
            if (query.next())
                order.fromSqlQuery(query);
            return order;
        });
}

} // namespace EntityQueries
