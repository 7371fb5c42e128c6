#pragma once

#include "models/entity/warehousewriteoffreason.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The write-off reasons that are not deleted, by ascending id; the menu page filters them by role.
class WarehouseWriteoffReasonModel : public RecordListModel<WarehouseWriteoffReason>
{
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, UuidRole, NameRole, ForWriteoffRole, ForReceiptItemRole };

    explicit WarehouseWriteoffReasonModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const WarehouseWriteoffReason& reason, int role) const override;
    QString purgeStatement(int day) const override;
};
