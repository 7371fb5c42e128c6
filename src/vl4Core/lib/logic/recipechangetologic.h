#pragma once

#include "models/entity/recipechangeto.h"

#include <QFuture>

// Questions about one option of a modifier group, by its id.
class RecipeChangeToLogic
{
public:
    explicit RecipeChangeToLogic(int id);

    QFuture<RecipeChangeTo> recipeChangeTo() const;

private:
    int m_id;
};
