#include "models/tablemodel.h"

TableModel::TableModel(QObject* parent)
    : RecordListModel(QStringLiteral("TABLE"), QStringLiteral("SELECT t.* FROM `table` t WHERE deleted_at IS NULL;"),
                      parent)
{
}

QHash<int, QByteArray> TableModel::roleNames() const
{
    return {
        {IdRole, "idRole"},   {UuidRole, "uuidRole"},     {HallUuidRole, "hallUuidRole"},
        {NameRole, "nameRole"}, {XRole, "xRole"},         {YRole, "yRole"},
        {WidthRole, "widthRole"}, {HeightRole, "heightRole"}, {ShapeRole, "shapeRole"},
        {MaxGuestRole, "maxGuestRole"},
    };
}

QVariant TableModel::roleValue(const Table& table, int role) const
{
    switch (role) {
    case IdRole:
        return table.id;
    case UuidRole:
        return table.uuid;
    case HallUuidRole:
        return table.hall_uuid;
    case NameRole:
        return table.name;
    case XRole:
        return table.x;
    case YRole:
        return table.y;
    case WidthRole:
        return table.width;
    case HeightRole:
        return table.height;
    case ShapeRole:
        return table.shape;
    case MaxGuestRole:
        return table.max_guests;
    default:
        return {};
    }
}

QString TableModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted tables that no order, whatever its state, names.
    return QStringLiteral(" DELETE FROM `table`  WHERE deleted_at IS NOT NULL AND uuid NOT IN ( SELECT table_uuid FROM "
                          "`order` WHERE table_uuid IS NOT NULL )");
}

Table TableModel::tableByUuid(const QString& uuid) const
{
    return firstRow([&uuid](const Table& table) { return table.uuid == uuid; });
}
