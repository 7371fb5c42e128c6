#include "models/entity/hall.h"

#include "models/entity/sqlrowreader.h"

QString Hall::tableName() const
{
    return QStringLiteral("hall");
}

void Hall::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    name = row.toText(QStringLiteral("name"));
}

bool Hall::isValid() const
{
    return id != 0;
}
