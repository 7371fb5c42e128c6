#pragma once

#include "flows/iflow.h"

#include <QString>

// Moves a delivery order one status along its chain, or closes it when asked to cancel.
class ChangeDeliveryOrderStatusFlow : public IFlow
{
public:
    ChangeDeliveryOrderStatusFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

    // The status after `status`: the next one of the chain, itself at its end or outside it, and
    // "closed" whenever the order is cancelled.
    static QString nextStatus(const QString &status, bool cancel);

private:
    QList<QJSValue> changeStatus();

    QString orderUuid;
    bool cancel = false;
};
