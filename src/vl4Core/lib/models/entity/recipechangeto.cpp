#include "models/entity/recipechangeto.h"

#include "models/entity/sqlrowreader.h"

#include <QSqlQuery>
#include <QSqlRecord>

QString RecipeChangeTo::tableName() const
{
    return QStringLiteral("recipe_change_to");
}

void RecipeChangeTo::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    recipe_change_id = row.toInt(QStringLiteral("recipe_change_id"));
    nomenclature_recipe_id = row.toInt(QStringLiteral("nomenclature_recipe_id"));
    nomenclature_id = row.toInt(QStringLiteral("nomenclature_id"));
    step_quantity = row.toDouble(QStringLiteral("step_quantity"));
    step_max = row.toInt(QStringLiteral("step_max"));
    step_min = row.toInt(QStringLiteral("step_min"));
    is_sub_free = row.toBool(QStringLiteral("is_sub_free"));
    // A choice is active unless the row says otherwise.
    const int activeColumn = query.record().indexOf(QStringLiteral("is_active"));
    is_active = activeColumn < 0 || query.isNull(activeColumn) || query.value(activeColumn).toBool();
    price = row.toInt(QStringLiteral("price"));
    sort_position = row.toInt(QStringLiteral("sort_position"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool RecipeChangeTo::isValid() const
{
    return id != 0;
}
