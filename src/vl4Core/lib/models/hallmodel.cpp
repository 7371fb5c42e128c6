#include "models/hallmodel.h"

HallModel::HallModel(QObject* parent)
    : RecordListModel(QStringLiteral("HALL"),
                      QStringLiteral("SELECT * FROM hall WHERE deleted_at IS NULL ORDER BY ")
                          + epochSecondsExpression(QStringLiteral("created_at")) + QStringLiteral(" ASC;"),
                      parent)
{
}

QHash<int, QByteArray> HallModel::roleNames() const
{
    return {{IdRole, "idRole"}, {UuidRole, "uuidRole"}, {TextRole, "textRole"}};
}

QVariant HallModel::roleValue(const Hall& hall, int role) const
{
    switch (role) {
    case IdRole:
        return hall.id;
    case UuidRole:
        return hall.uuid;
    case TextRole:
        return hall.name;
    default:
        return {};
    }
}

QString HallModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted halls that no stored table, deleted or not, stands in.
    return QStringLiteral(" DELETE FROM hall WHERE deleted_at IS NOT NULL AND uuid NOT IN ( SELECT hall_uuid FROM "
                          "`table` WHERE hall_uuid IS NOT NULL )");
}

Hall HallModel::hallByUuid(const QString& uuid) const
{
    return firstRow([&uuid](const Hall& hall) { return hall.uuid == uuid; });
}

QString HallModel::firstUuid() const
{
    return rowAt(0).uuid;
}

int HallModel::indexById(int id) const
{
    return firstRowIndex([id](const Hall& row) { return row.id == id; });
}
