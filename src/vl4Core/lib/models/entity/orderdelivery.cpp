#include "models/entity/orderdelivery.h"

#include "models/entity/sqlrowreader.h"

QString OrderDelivery::tableName() const
{
    return QStringLiteral("order_delivery");
}

void OrderDelivery::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    order_uuid = row.toText(QStringLiteral("order_uuid"));
    arrivement_date = row.toDateTime(QStringLiteral("arrivement_date"));
    additional_phone_numbers = row.toText(QStringLiteral("additional_phone_numbers"));
    client_name = row.toText(QStringLiteral("client_name"));
    phone_number = row.toText(QStringLiteral("phone_number"));
    pickup_code = row.toText(QStringLiteral("pickup_code"));
    real_phone_number = row.toText(QStringLiteral("real_phone_number"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool OrderDelivery::isValid() const
{
    return id != 0;
}
