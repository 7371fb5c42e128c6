/*
 * Reduces a modifier group and one of its options to two flags; any type other than exactly
 * "change" leaves isChange false.
 */
#include "logic/recipechangekind.h"

#include "models/entity/recipechange.h"
#include "models/entity/recipechangeto.h"

RecipeChangeKind RecipeChangeKind::from(const RecipeChange &change, const RecipeChangeTo &option)
{
    return {change.type == QLatin1String("change"), option.is_sub_free};
}
