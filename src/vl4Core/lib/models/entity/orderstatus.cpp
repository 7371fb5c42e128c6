#include "models/entity/orderstatus.h"

#include "models/entity/sqlrowreader.h"

QString OrderStatus::tableName() const
{
    return QStringLiteral("order_status");
}

void OrderStatus::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    name = row.toText(QStringLiteral("name"));
    title = row.toText(QStringLiteral("title"));
    color = row.toText(QStringLiteral("color"));
    is_active = row.toBool(QStringLiteral("is_active"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
}

bool OrderStatus::isValid() const
{
    return id != 0;
}
