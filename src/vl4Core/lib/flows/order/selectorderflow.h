#pragma once

#include "flows/iflow.h"

// Makes the order with the given uuid the terminal's current order.
class SelectOrderFlow : public IFlow
{
public:
    SelectOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_uuid;
};
