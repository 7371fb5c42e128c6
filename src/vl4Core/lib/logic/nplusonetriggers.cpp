/*
 * Tells from data held in memory which promotions a menu position counts toward, joining the
 * whole-menu set with the entries under the position's key.
 */
#include "logic/nplusonetriggers.h"

#include "logic/menuapplicability.h"

QString NPlusOneTriggers::positionKey(int menuId, int recipeId)
{
    return MenuApplicability::positionKey(menuId, recipeId);
}

bool NPlusOneTriggers::isTriggered(int discountId, int menuId, int recipeId) const
{
    if (wholeMenu.contains(discountId))
        return true;
    return positions.contains(positionKey(menuId, recipeId), discountId);
}

QSet<int> NPlusOneTriggers::triggeredDiscounts(int menuId, int recipeId) const
{
    QSet<int> ids = wholeMenu;
    const QString key = positionKey(menuId, recipeId);
    // Equal keys lie side by side in a QMultiMap, so the walk ends at the first other key.
    for (auto it = positions.constFind(key); it != positions.cend() && it.key() == key; ++it)
        ids.insert(it.value());
    return ids;
}
