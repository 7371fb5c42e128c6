#pragma once

#include "models/recordlistmodel.h"

// The discounts, row by row.
class DiscountModel : public RecordListModel<QVariantMap>
{
public:
    explicit DiscountModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][DISCOUNT]"), QStringLiteral("SELECT * FROM discount;"), parent)
    {
    }
};
