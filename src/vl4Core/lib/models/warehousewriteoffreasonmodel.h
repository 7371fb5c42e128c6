#pragma once

#include "models/recordlistmodel.h"

// The reasons of warehouse write-offs, row by row.
class WarehouseWriteoffReasonModel : public RecordListModel<QVariantMap>
{
public:
    explicit WarehouseWriteoffReasonModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][WAREHOUSEWRITEOFFREASON]"), QStringLiteral("SELECT * FROM warehouse_writeoff_reason;"), parent)
    {
    }
};
