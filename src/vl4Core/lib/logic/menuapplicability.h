#pragma once

#include <QString>

class ReceiptItem;

namespace MenuApplicability {

// Names the columns of an owner row of the menu catalogue that say which menu positions it
// covers: its whole-menu flag, its menu group, and the owner kind its group rules are stored under.
struct Slot
{
    QString flagColumn;
    QString groupColumn;
    QString ownerType;
};

// "menuId-recipeId", recipe 0 when the item has none.
QString positionKey(int menuId, int recipeId);
QString positionKey(const ReceiptItem &item);

} // namespace MenuApplicability
