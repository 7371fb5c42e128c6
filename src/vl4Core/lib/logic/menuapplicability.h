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

// The positions that take part in a discount or trigger an n+1 promotion.
extern const Slot triggerSlot;
// The positions an n+1 promotion gives away as its reward.
extern const Slot rewardSlot;
// The positions a modifier group of a recipe is offered for.
extern const Slot recipeChangeSlot;
// The positions the tags of a menu tag group may be set on.
extern const Slot tagGroupSlot;

// "menuId-recipeId", recipe 0 when the item has none.
QString positionKey(int menuId, int recipeId);
QString positionKey(const ReceiptItem &item);

} // namespace MenuApplicability
