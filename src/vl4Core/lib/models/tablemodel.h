#pragma once

#include "models/entity/table.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The dining tables of the point that are not deleted, with their place on the hall plan.
class TableModel : public RecordListModel<Table>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        HallUuidRole,
        NameRole,
        XRole,
        YRole,
        WidthRole,
        HeightRole,
        ShapeRole,
        MaxGuestRole,
    };

    explicit TableModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first table with exactly this uuid, or the empty table.
    Table tableByUuid(const QString& uuid) const;

protected:
    QVariant roleValue(const Table& table, int role) const override;
    QString purgeStatement(int day) const override;
};
