#pragma once

#include "models/entity/orderstatus.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The active statuses an order can carry, by ascending id. Nothing is purged through it.
class OrderStatusModel : public RecordListModel<OrderStatus>
{
    Q_OBJECT
public:
    enum Roles { NameRole = Qt::UserRole + 1, TextRole, ColorRole, ActiveRole };

    explicit OrderStatusModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first status with exactly this name (a null name counts as empty), or the empty status.
    OrderStatus orderStatusByName(const QString& name) const;
    // The row of the first status with this name, or -1.
    int indexByName(const QString& name) const;
    // The name of the first active status, or an empty text.
    QString firstActiveName() const;

protected:
    QVariant roleValue(const OrderStatus& status, int role) const override;
};
