#pragma once

#include <QMultiHash>
#include <QSet>
#include <QString>

// Which menu positions trigger which n+1 promotions.
struct NPlusOneTriggers
{
    // Position key ("menuId-recipeId") to the ids of the promotions it triggers.
    QMultiHash<QString, int> byPosition;
    // Promotions that every position triggers.
    QSet<int> wholeMenu;

    QSet<int> discountsFor(int menuId, int recipeId) const;
};
