#pragma once

#include "models/recordlistmodel.h"

// The fiscal-register task queue, row by row.
class KktTaskModel : public RecordListModel<QVariantMap>
{
public:
    explicit KktTaskModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][KKTTASK]"), QStringLiteral("SELECT * FROM kkt_task;"), parent)
    {
    }
};
