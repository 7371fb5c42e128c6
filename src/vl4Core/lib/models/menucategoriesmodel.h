#pragma once

#include "models/recordlistmodel.h"

// The menu categories, row by row.
class MenuCategoriesModel : public RecordListModel<QVariantMap>
{
public:
    explicit MenuCategoriesModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][MENUCATEGORIES]"), QStringLiteral("SELECT * FROM menu_category;"), parent)
    {
    }
};
