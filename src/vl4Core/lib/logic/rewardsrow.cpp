#include "logic/rewardsrow.h"

#include "logic/rewardmenurow.h"

#include <QCoreApplication>

void RewardsRow::fromItem(const RewardMenuRow &row)
{
    QString group = row.group_name_buy;
    if (group.isEmpty())
        group = row.is_to_all ? QStringLiteral("Любой группы") : QStringLiteral("Группа не выбрана");
    groupName = QCoreApplication::translate("RewardsRow", "%1: купи %2 шт из '%3'")
                    .arg(row.discount_name)
                    .arg(row.n_plus_one_quantity, 0, 'g', 15)
                    .arg(group);
    menuItemArray = QJsonArray{row.toJson()};
    isToAll = row.is_to_all;
    nPlusOneQuantity = row.n_plus_one_quantity;
    groupUuidBuy = row.group_uuid_buy;
    rewardDiscountId = row.rewards_discount_id;
}
