#pragma once

#include "models/recordlistmodel.h"

// The finance categories of the cash transactions, row by row.
class FinanceCategoryModel : public RecordListModel<QVariantMap>
{
public:
    explicit FinanceCategoryModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][FINANCECATEGORY]"), QStringLiteral("SELECT * FROM finance_category;"), parent)
    {
    }
};
