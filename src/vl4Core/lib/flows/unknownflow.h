#pragma once

#include "flows/iflow.h"

// Stands in for a key that no flow is registered under: it does nothing and fails at once
// with "Неизвестное действие".
class UnknownFlow : public IFlow
{
public:
    UnknownFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;
};
