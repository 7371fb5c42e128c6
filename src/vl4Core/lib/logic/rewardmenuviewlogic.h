#pragma once

#include "logic/rewardsrow.h"

#include <QFuture>
#include <QList>
#include <QString>

// The rewards panel of an order: the positions that n+1 promotions give away, grouped under a
// caption by the name of their reward group.
class RewardMenuViewLogic
{
public:
    // Groups in the order of their first rows; items in menu order.
    QFuture<QList<RewardsRow>> rewardMenuView(const QString &orderUuid) const;

    // True when some live n+1 promotion is triggered by the position with that uuid.
    static QString nPlusOneTriggerExists(const QString &menuUuidExpression);
};
