#pragma once

#include "models/recordlistmodel.h"

// The departments of the point, row by row.
class DepartmentModel : public RecordListModel<QVariantMap>
{
public:
    explicit DepartmentModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][DEPARTMENT]"), QStringLiteral("SELECT * FROM department;"), parent)
    {
    }
};
