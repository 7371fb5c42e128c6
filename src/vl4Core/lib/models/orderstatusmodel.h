#pragma once

#include "models/recordlistmodel.h"

// The statuses an order at a table can carry, row by row.
class OrderStatusModel : public RecordListModel<QVariantMap>
{
public:
    explicit OrderStatusModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][ORDERSTATUS]"), QStringLiteral("SELECT * FROM order_status;"), parent)
    {
    }
};
