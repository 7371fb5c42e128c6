#pragma once

#include "flows/iflow.h"

// Clears the printed pre-check mark of an order, so that its dangerous operations no longer
// ask for confirmation, and makes the order current.
class CancelPrecheckFlow : public IFlow
{
public:
    CancelPrecheckFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_orderUuid;
};
