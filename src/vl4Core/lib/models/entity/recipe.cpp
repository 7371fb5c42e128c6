#include "models/entity/recipe.h"

#include "models/entity/sqlrowreader.h"

QString Recipe::tableName() const
{
    return QStringLiteral("recipe");
}

void Recipe::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    nomenclature_id = row.toInt(QStringLiteral("nomenclature_id"));
    recipe_size_id = row.toInt(QStringLiteral("recipe_size_id"));
    is_default = row.toBool(QStringLiteral("is_default"));
    name = row.toText(QStringLiteral("name"));
    price = row.toInt(QStringLiteral("price"));
    quantity = row.toDouble(QStringLiteral("quantity"));
    // Whole seconds, whether the row holds a number or ISO-8601 text.
    active_from = double(row.toEpochSeconds(QStringLiteral("active_from")));
    active_to = double(row.toEpochSeconds(QStringLiteral("active_to")));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
    quantity_in = row.toDouble(QStringLiteral("quantity_in"));
    min_quantity_in = row.toDouble(QStringLiteral("min_quantity_in"));
    step_quantity_in = row.toDouble(QStringLiteral("step_quantity_in"));
    process_description = row.toText(QStringLiteral("process_description"));
}

bool Recipe::isValid() const
{
    return id != 0;
}
