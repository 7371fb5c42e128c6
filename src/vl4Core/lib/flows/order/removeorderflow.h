#pragma once

#include "flows/iflow.h"

// Removes an empty order: the order and its table booking are marked deleted and journalled,
// and the terminal is left without a current order.
class RemoveOrderFlow : public IFlow
{
public:
    RemoveOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_uuid;
};
