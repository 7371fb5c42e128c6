/*
 * Fetches one modifier option by the id given at construction, querying the database anew on each
 * call.
 */
#include "logic/recipechangetologic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

RecipeChangeToLogic::RecipeChangeToLogic(int id) : m_id(id) {}

QFuture<RecipeChangeTo> RecipeChangeToLogic::recipeChangeTo() const
{
    return LogicQuery::first<RecipeChangeTo>(QStringLiteral("SELECT * from `recipe_change_to` WHERE id = ?"), {m_id});
}
