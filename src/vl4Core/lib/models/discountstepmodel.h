#pragma once

#include "models/recordlistmodel.h"

// The steps of the stepped discounts, row by row.
class DiscountStepModel : public RecordListModel<QVariantMap>
{
public:
    explicit DiscountStepModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][DISCOUNTSTEP]"), QStringLiteral("SELECT * FROM discount_step;"), parent)
    {
    }
};
