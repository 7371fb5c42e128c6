#pragma once

#include "models/recordlistmodel.h"

// The recipes of the menu items, row by row.
class RecipeModel : public RecordListModel<QVariantMap>
{
public:
    explicit RecipeModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][RECIPE]"), QStringLiteral("SELECT * FROM recipe;"), parent)
    {
    }
};
