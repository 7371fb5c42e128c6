#pragma once

#include "models/entity/orderstatus.h"

#include <QFuture>
#include <QString>

// Questions about the statuses an order can be in, bound to one status name.
class OrderStatusLogic
{
public:
    // The status a new order starts in when no status is active.
    static const QString createdStatus;

    explicit OrderStatusLogic(const QString &name);

    QFuture<OrderStatus> orderStatus() const;
    // The name of the active status with the smallest id, even when it is empty;
    // createdStatus when none is active. The bound name is not used.
    QFuture<QString> firstActive() const;

private:
    QString m_name;
};
