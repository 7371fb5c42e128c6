#include "models/entity/paymenttype.h"

#include "models/entity/sqlrowreader.h"

QString PaymentType::tableName() const
{
    return QStringLiteral("payment_type");
}

void PaymentType::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    type = row.toText(QStringLiteral("type"));
    name = row.toText(QStringLiteral("name"));
    is_fiscal = row.toBool(QStringLiteral("is_fiscal"));
    is_active = row.toBool(QStringLiteral("is_active"));
    icon = row.toText(QStringLiteral("icon"));
    image = row.toText(QStringLiteral("image"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool PaymentType::isValid() const
{
    return id != 0;
}
