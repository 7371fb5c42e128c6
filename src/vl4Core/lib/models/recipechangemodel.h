#pragma once

#include "models/recordlistmodel.h"

// The recipe changes, row by row.
class RecipeChangeModel : public RecordListModel<QVariantMap>
{
public:
    explicit RecipeChangeModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][RECIPECHANGE]"), QStringLiteral("SELECT * FROM recipe_change;"), parent)
    {
    }
};
