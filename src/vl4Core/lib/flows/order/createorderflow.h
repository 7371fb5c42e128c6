#pragma once

#include "flows/iflow.h"

class OrderNumberService;

// Opens a new, empty order on a table and makes it the terminal's current order.
class CreateOrderFlow : public IFlow
{
public:
    CreateOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    OrderNumberService *m_orderNumberService;
    QString m_tableUuid;
    QString m_sourceType;
    QString m_source;
};
