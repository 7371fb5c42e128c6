#pragma once

#include "models/recordlistmodel.h"

// The tables of the halls, row by row.
class TableModel : public RecordListModel<QVariantMap>
{
public:
    explicit TableModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][TABLE]"), QStringLiteral("SELECT * FROM `table`;"), parent)
    {
    }
};
