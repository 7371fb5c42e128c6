#include "models/entity/department.h"

#include "models/entity/sqlrowreader.h"

QString Department::tableName() const
{
    return QStringLiteral("department");
}

void Department::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    name = row.toText(QStringLiteral("name"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool Department::isValid() const
{
    return id != 0;
}
