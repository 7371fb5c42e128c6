#pragma once

#include "models/recordlistmodel.h"

// The print task queue, row by row.
class PrinterTaskModel : public RecordListModel<QVariantMap>
{
public:
    explicit PrinterTaskModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][PRINTERTASK]"), QStringLiteral("SELECT * FROM printer_task;"), parent)
    {
    }
};
