#include "models/entity/financecategory.h"

#include "models/entity/sqlrowreader.h"

QString FinanceCategory::tableName() const
{
    return QStringLiteral("finance_category");
}

void FinanceCategory::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    parent_id = row.toInt(QStringLiteral("parent_id"));
    name = row.toText(QStringLiteral("name"));
    is_active = row.toBool(QStringLiteral("is_active"));
    allow_replenishment = row.toBool(QStringLiteral("allow_replenishment"));
    allow_expense = row.toBool(QStringLiteral("allow_expense"));
    allow_transfer = row.toBool(QStringLiteral("allow_transfer"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool FinanceCategory::isValid() const
{
    return id != 0;
}
