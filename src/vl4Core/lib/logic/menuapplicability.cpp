#include "logic/menuapplicability.h"

#include "models/entity/receiptitem.h"

namespace MenuApplicability {

const Slot triggerSlot{QStringLiteral("is_to_all"), QStringLiteral("menu_group_uuid"), QStringLiteral("discount")};
const Slot rewardSlot{QStringLiteral("reward_is_to_all"), QStringLiteral("reward_menu_group_uuid"),
                      QStringLiteral("n_plus_one_reward")};
const Slot recipeChangeSlot{QStringLiteral("is_to_all"), QStringLiteral("menu_group_uuid"),
                            QStringLiteral("recipe_change")};
const Slot tagGroupSlot{QStringLiteral("is_to_all"), QStringLiteral("menu_group_uuid"),
                        QStringLiteral("menu_tag_group")};

QString positionKey(int menuId, int recipeId)
{
    return QStringLiteral("%1-%2").arg(menuId).arg(recipeId);
}

QString positionKey(const ReceiptItem &item)
{
    return positionKey(item.menu_id(), item.recipe_id());
}

} // namespace MenuApplicability
