#pragma once

#include "logic/menugrouprulecondition.h"

#include <QString>

class ReceiptItem;

namespace MenuApplicability {

// "menuId-recipeId", recipe 0 when the item has none.
QString positionKey(int menuId, int recipeId);
QString positionKey(const ReceiptItem &item);

} // namespace MenuApplicability
