#include "models/entity/discountstep.h"

#include "models/entity/sqlrowreader.h"

QString DiscountStep::tableName() const
{
    return QStringLiteral("discount_step");
}

void DiscountStep::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    discount_id = row.toInt(QStringLiteral("discount_id"));
    step = row.toInt(QStringLiteral("step"));
    percent = row.toInt(QStringLiteral("percent"));
    up_amount = row.toInt(QStringLiteral("up_amount"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
}

bool DiscountStep::isValid() const
{
    return id != 0;
}
