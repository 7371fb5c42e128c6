#include "models/entity/warehousewriteoffreason.h"

#include "models/entity/sqlrowreader.h"

QString WarehouseWriteoffReason::tableName() const
{
    return QStringLiteral("warehouse_writeoff_reason");
}

void WarehouseWriteoffReason::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    name = row.toText(QStringLiteral("name"));
    for_writeoff = row.toBool(QStringLiteral("for_writeoff"));
    for_receipt_item = row.toBool(QStringLiteral("for_receipt_item"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool WarehouseWriteoffReason::isValid() const
{
    return id != 0;
}
