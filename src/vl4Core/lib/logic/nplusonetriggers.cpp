#include "logic/nplusonetriggers.h"

#include "logic/menuapplicability.h"

QSet<int> NPlusOneTriggers::discountsFor(int menuId, int recipeId) const
{
    QSet<int> ids = wholeMenu;
    const QString key = MenuApplicability::positionKey(menuId, recipeId);
    for (auto it = byPosition.constFind(key); it != byPosition.cend() && it.key() == key; ++it)
        ids.insert(it.value());
    return ids;
}
