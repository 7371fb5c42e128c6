#pragma once

#include <QMultiMap>
#include <QSet>
#include <QString>

// The trigger side of every n+1 promotion: which menu positions (a menu item sold with one recipe
// or without any) count toward which promotions. Loaded once per computation and then asked item
// by item in memory.
struct NPlusOneTriggers
{
    // Position key to the id of a promotion the position triggers; one entry per pair.
    QMultiMap<QString, int> positions;
    // Promotions that every position triggers.
    QSet<int> wholeMenu;

    // "menuId-recipeId", recipe 0 for a position sold without a recipe.
    static QString positionKey(int menuId, int recipeId);

    bool isTriggered(int discountId, int menuId, int recipeId) const;
    QSet<int> triggeredDiscounts(int menuId, int recipeId) const;
};
