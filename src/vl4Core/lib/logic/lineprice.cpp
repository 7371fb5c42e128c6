#include "logic/lineprice.h"

#include "logic/moneymath.h"
#include "models/entity/menu.h"
#include "models/entity/receiptitem.h"
#include "models/entity/recipe.h"

#include <cmath>

LinePrice LinePrice::fromItem(const ReceiptItem &item)
{
    return {item.menu_price(), item.recipe_price(), item.quantity()};
}

LinePrice LinePrice::forMenu(const Menu &menu, const QString &nomenclatureType, const Recipe &recipe,
                             double quantity, int freePrice, bool skipRecipe)
{
    LinePrice line;
    line.quantity = quantity;
    line.menu_price = menu.is_free_price() && freePrice != 0 ? freePrice : menu.price();
    if (recipe.id != 0 && !skipRecipe && nomenclatureType == QLatin1String("recipe")) {
        line.recipe_price = recipe.quantity_in != 0
            ? static_cast<int>(std::trunc(recipe.price / recipe.quantity_in))
            : recipe.price;
    }
    return line;
}

std::pair<int, int> LinePrice::withTotalChange(int change) const
{
    const int unit = unitPrice();
    const double q = quantity;
    const int preferred = q != 0 ? unit + static_cast<int>(std::trunc(change / q)) : unit;
    const int total = MoneyMath::nearestReachableTotal(
        change + static_cast<int>(MoneyMath::mulRound(unit, q)), q);
    const int price = MoneyMath::unitPriceRange(total, q, preferred).value_or(preferred);
    return {price, total};
}
