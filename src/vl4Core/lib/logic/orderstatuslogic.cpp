/*
 * Reads the order_status table in two ways: the row whose name equals the bound one, and the name
 * of the first active status, with a fixed fallback when no row is active.
 */
#include "logic/orderstatuslogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

const QString OrderStatusLogic::createdStatus = QStringLiteral("created");

OrderStatusLogic::OrderStatusLogic(const QString &name) : m_name(name) {}

QFuture<OrderStatus> OrderStatusLogic::orderStatus() const
{
    return LogicQuery::first<OrderStatus>(QStringLiteral("SELECT * from `order_status` WHERE name = ?"),
                                         {sqlText(m_name)});
}

QFuture<QString> OrderStatusLogic::firstActive() const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT name FROM 'order_status' WHERE is_active = 1 ORDER BY id ASC LIMIT 1"),
                               QVariantList{}), [](QSqlQuery query) {
            // Only a missing row brings the fallback; a NULL name comes back as an empty string.
            if (!query.first())
                return createdStatus;
            return query.value(QStringLiteral("name")).toString();
        });
}
