#include "models/entity/menucategories.h"

#include "models/entity/sqlrowreader.h"

QString MenuCategories::tableName() const
{
    return QStringLiteral("menu_category");
}

void MenuCategories::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    parent_id = row.toInt(QStringLiteral("parent_id"));
    name = row.toText(QStringLiteral("name"));
    image = row.toText(QStringLiteral("image"));
    icon = row.toText(QStringLiteral("icon"));
    icon_color = row.toText(QStringLiteral("icon_color"));
    background_color = row.toText(QStringLiteral("background_color"));
    sort_position = row.toInt(QStringLiteral("sort_position"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool MenuCategories::isValid() const
{
    return id != 0;
}
