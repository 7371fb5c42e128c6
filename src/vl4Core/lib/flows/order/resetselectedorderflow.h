#pragma once

#include "flows/iflow.h"

// Leaves the terminal with no current order (the order list is shown again).
class ResetSelectedOrderFlow : public IFlow
{
public:
    ResetSelectedOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;
};
