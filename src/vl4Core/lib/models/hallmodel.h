#pragma once

#include "models/recordlistmodel.h"

// The halls of the point, row by row.
class HallModel : public RecordListModel<QVariantMap>
{
public:
    explicit HallModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][HALL]"), QStringLiteral("SELECT * FROM hall;"), parent)
    {
    }
};
