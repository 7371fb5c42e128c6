#include "models/entity/barcode.h"

#include "models/entity/sqlrowreader.h"

QString Barcode::tableName() const
{
    return QStringLiteral("barcode");
}

void Barcode::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    menu_id = row.toInt(QStringLiteral("menu_id"));
    barcode = row.toUtf8(QStringLiteral("barcode"));
    recipe_uuid = row.toText(QStringLiteral("recipe_uuid"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool Barcode::isValid() const
{
    return id != 0;
}
