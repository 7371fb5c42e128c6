#include "models/warehousewriteoffreasonmodel.h"

WarehouseWriteoffReasonModel::WarehouseWriteoffReasonModel(QObject* parent)
    : RecordListModel(QStringLiteral("WAREHOUSEWRITEOFFREASON"),
                      QStringLiteral("SELECT * FROM warehouse_writeoff_reason WHERE deleted_at IS NULL ORDER BY id ASC;"),
                      parent)
{
}

QHash<int, QByteArray> WarehouseWriteoffReasonModel::roleNames() const
{
    return {{IdRole, "idRole"},
            {UuidRole, "uuidRole"},
            {NameRole, "nameRole"},
            {ForWriteoffRole, "forWriteoffRole"},
            {ForReceiptItemRole, "forReceiptItemRole"}};
}

QVariant WarehouseWriteoffReasonModel::roleValue(const WarehouseWriteoffReason& reason, int role) const
{
    switch (role) {
    case IdRole:
        return reason.id;
    case UuidRole:
        return reason.uuid;
    case NameRole:
        return reason.name;
    case ForWriteoffRole:
        return reason.for_writeoff;
    case ForReceiptItemRole:
        return reason.for_receipt_item;
    default:
        return {};
    }
}

QString WarehouseWriteoffReasonModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral("DELETE FROM warehouse_writeoff_reason WHERE deleted_at IS NOT NULL;");
}
