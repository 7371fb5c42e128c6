#pragma once

#include "models/entity/recipe.h"

#include <QFuture>

// Questions about one recipe, by its id.
class RecipeLogic
{
public:
    explicit RecipeLogic(int id);

    // The first row with this id; a record with id 0 when there is none.
    QFuture<Recipe> recipe() const;

private:
    int m_id;
};
