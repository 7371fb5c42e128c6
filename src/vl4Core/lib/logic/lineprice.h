#pragma once

#include <QString>

#include <utility>

class Menu;
class Recipe;
class ReceiptItem;

// The unit price of a line, taken apart into the menu position's and the recipe's parts.
struct LinePrice
{
    int menu_price = 0;
    int recipe_price = 0;
    double quantity = 0.0;

    int unitPrice() const { return menu_price + recipe_price; }

    static LinePrice fromItem(const ReceiptItem &item);
    // nomenclatureType is the position's nomenclature kind; only "recipe" carries a recipe price.
    static LinePrice forMenu(const Menu &menu, const QString &nomenclatureType, const Recipe &recipe,
                             double quantity, int freePrice, bool skipRecipe);

    // The unit price and line total after the line total moves by `change` kopecks; the total is
    // kept reachable by a whole unit price.
    std::pair<int, int> withTotalChange(int change) const;
};
