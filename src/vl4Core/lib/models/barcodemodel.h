#pragma once

#include "models/recordlistmodel.h"

// The barcodes of the goods, row by row.
class BarcodeModel : public RecordListModel<QVariantMap>
{
public:
    explicit BarcodeModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][BARCODE]"), QStringLiteral("SELECT * FROM barcode;"), parent)
    {
    }
};
