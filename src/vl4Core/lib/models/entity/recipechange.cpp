#include "models/entity/recipechange.h"

#include "models/entity/sqlrowreader.h"

#include <QSqlQuery>
#include <QSqlRecord>

QString RecipeChange::tableName() const
{
    return QStringLiteral("recipe_change");
}

void RecipeChange::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    nomenclature_recipe_id = row.toInt(QStringLiteral("nomenclature_recipe_id"));
    nomenclature_id = row.toInt(QStringLiteral("nomenclature_id"));
    is_required = row.toBool(QStringLiteral("is_required"));
    is_multiple = row.toBool(QStringLiteral("is_multiple"));
    // A choice is active unless the row says otherwise.
    const int activeColumn = query.record().indexOf(QStringLiteral("is_active"));
    is_active = activeColumn < 0 || query.isNull(activeColumn) || query.value(activeColumn).toBool();
    max_steps = row.toInt(QStringLiteral("max_steps"));
    name = row.toText(QStringLiteral("name"));
    type = row.toText(QStringLiteral("type"));
    sort_position = row.toInt(QStringLiteral("sort_position"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool RecipeChange::isValid() const
{
    return id != 0;
}
