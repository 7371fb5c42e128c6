#include "models/orderstatusmodel.h"

OrderStatusModel::OrderStatusModel(QObject* parent)
    : RecordListModel(QStringLiteral("ORDERSTATUS"),
                      QStringLiteral("SELECT * FROM order_status WHERE is_active = 1  ORDER BY id ASC;"), parent)
{
}

QHash<int, QByteArray> OrderStatusModel::roleNames() const
{
    return {{NameRole, "nameRole"}, {TextRole, "textRole"}, {ColorRole, "colorRole"}, {ActiveRole, "activeRole"}};
}

QVariant OrderStatusModel::roleValue(const OrderStatus& status, int role) const
{
    switch (role) {
    case NameRole:
        return status.name;
    case TextRole:
        return status.title;
    case ColorRole:
        return status.color;
    case ActiveRole:
        return status.is_active;
    default:
        return {};
    }
}

OrderStatus OrderStatusModel::orderStatusByName(const QString& name) const
{
    // QString compares a null text equal to an empty one.
    return firstRow([&name](const OrderStatus& status) { return status.name == name; });
}

int OrderStatusModel::indexByName(const QString& name) const
{
    return firstRowIndex([&name](const OrderStatus& row) { return row.name == name; });
}

QString OrderStatusModel::firstActiveName() const
{
    return firstRow([](const OrderStatus& status) { return status.is_active; }).name;
}
