#include "flows/warehouseapi/warehousedocument.h"

#include <QSet>

namespace WarehouseDocument {

bool isKnownKind(const QString &tableName)
{
    static const QSet<QString> kinds{QStringLiteral("warehouse_invoice"), QStringLiteral("warehouse_writeoff"),
                                     QStringLiteral("warehouse_inventory"), QStringLiteral("warehouse_produce"),
                                     QStringLiteral("warehouse_moving")};
    return kinds.contains(tableName);
}

} // namespace WarehouseDocument
