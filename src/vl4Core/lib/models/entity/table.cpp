#include "models/entity/table.h"

#include "models/entity/sqlrowreader.h"

QString Table::tableName() const
{
    return QStringLiteral("table");
}

void Table::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    hall_uuid = row.toText(QStringLiteral("hall_uuid"));
    name = row.toText(QStringLiteral("name"));
    x = row.toDouble(QStringLiteral("x"));
    y = row.toDouble(QStringLiteral("y"));
    width = row.toDouble(QStringLiteral("width"));
    height = row.toDouble(QStringLiteral("height"));
    shape = row.toText(QStringLiteral("shape"));
    max_guests = row.toInt(QStringLiteral("max_guests"));
}

bool Table::isValid() const
{
    return id != 0;
}
