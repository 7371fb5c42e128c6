/*
 * Looks up a recipe by its bound id, with a fresh query per call.
 */
#include "logic/recipelogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

RecipeLogic::RecipeLogic(int id) : m_id(id) {}

QFuture<Recipe> RecipeLogic::recipe() const
{
    return LogicQuery::first<Recipe>(QStringLiteral(" SELECT r.*  FROM recipe r  WHERE r.id = ?"), {m_id});
}
