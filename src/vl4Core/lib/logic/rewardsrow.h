#pragma once

#include <QJsonArray>
#include <QString>

struct RewardMenuRow;

// One captioned group of the rewards panel: the reward positions whose reward groups share a name.
struct RewardsRow
{
    QString groupName;
    QJsonArray menuItemArray;
    int rewardDiscountId = 0;
    QString groupUuidBuy;
    double nPlusOneQuantity = 0.0;
    bool isToAll = false;
    bool enablePromo = false;

    // Opens the group with its first row: caption, first item and the promotion's fields.
    void fromItem(const RewardMenuRow &row);
};
