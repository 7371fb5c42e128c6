#include "models/entity/legalentity.h"

#include "models/entity/sqlrowreader.h"

QString LegalEntity::tableName() const
{
    return QStringLiteral("legal_entity");
}

void LegalEntity::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    parent_id = row.toInt(QStringLiteral("parent_id"));
    type = row.toText(QStringLiteral("type"));
    taxation = row.toText(QStringLiteral("taxation"));
    name = row.toText(QStringLiteral("name"));
    reverse_name = row.toText(QStringLiteral("reverse_name"));
    inn = row.toText(QStringLiteral("inn"));
    kpp = row.toText(QStringLiteral("kpp"));
    legal_address = row.toText(QStringLiteral("legal_address"));
    post_address = row.toText(QStringLiteral("post_address"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool LegalEntity::isValid() const
{
    return id != 0;
}
