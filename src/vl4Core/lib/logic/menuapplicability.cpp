#include "logic/menuapplicability.h"

#include "models/entity/receiptitem.h"

namespace MenuApplicability {

QString positionKey(int menuId, int recipeId)
{
    return QStringLiteral("%1-%2").arg(menuId).arg(recipeId);
}

QString positionKey(const ReceiptItem &item)
{
    return positionKey(item.menu_id(), item.recipe_id());
}

} // namespace MenuApplicability
