#pragma once

#include "flows/iflow.h"
#include "models/entity/order.h"

// Sets the status of one order by name, for requests by key (another terminal, compiled callers).
class OrderStatusFlow : public IFlow
{
public:
    OrderStatusFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString uuid;
    QString statusName;
    Order order;
};
