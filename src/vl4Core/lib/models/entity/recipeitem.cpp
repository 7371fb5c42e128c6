#include "models/entity/recipeitem.h"

#include "models/entity/sqlrowreader.h"

QString RecipeItem::tableName() const
{
    return QStringLiteral("recipe_item");
}

void RecipeItem::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    recipe_id = row.toInt(QStringLiteral("recipe_id"));
    nomenclature_id = row.toInt(QStringLiteral("nomenclature_id"));
    nomenclature_recipe_id = row.toInt(QStringLiteral("nomenclature_recipe_id"));
    quantity_writeoff = row.toDouble(QStringLiteral("quantity_writeoff"));
    quantity_gross = row.toDouble(QStringLiteral("quantity_gross"));
    quantity_net = row.toDouble(QStringLiteral("quantity_net"));
    cold_percent = row.toDouble(QStringLiteral("cold_percent"));
    hot_percent = row.toDouble(QStringLiteral("hot_percent"));
    quantity = row.toDouble(QStringLiteral("quantity"));
    can_remove = row.toBool(QStringLiteral("can_remove"));
    can_modified = row.toBool(QStringLiteral("can_modified"));
    min_quantity = row.toDouble(QStringLiteral("min_quantity"));
    max_quantity = row.toDouble(QStringLiteral("max_quantity"));
    prepare_description = row.toText(QStringLiteral("prepare_description"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool RecipeItem::isValid() const
{
    return id != 0;
}
