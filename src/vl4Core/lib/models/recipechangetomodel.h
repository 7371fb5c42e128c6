#pragma once

#include "models/recordlistmodel.h"

// The targets of the recipe changes, row by row.
class RecipeChangeToModel : public RecordListModel<QVariantMap>
{
public:
    explicit RecipeChangeToModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][RECIPECHANGETO]"), QStringLiteral("SELECT * FROM recipe_change_to;"), parent)
    {
    }
};
