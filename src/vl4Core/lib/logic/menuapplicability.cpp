#include "logic/menuapplicability.h"

#include "models/entity/receiptitem.h"

namespace MenuApplicability {

QString positionKey(int menuId, int recipeId)
{
    return QString::number(menuId) + QLatin1Char('-') + QString::number(recipeId);
}

QString positionKey(const ReceiptItem &item)
{
    return positionKey(item.menu_id(), item.recipe_id());
}

} // namespace MenuApplicability
