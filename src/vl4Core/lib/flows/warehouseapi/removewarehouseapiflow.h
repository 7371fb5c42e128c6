#pragma once

#include "flows/iflow.h"

#include <QString>

// Queues the deletion of a warehouse document the back end holds, or withdraws the queued creation
// of one that never reached it.
class RemoveWarehouseApiFlow : public IFlow
{
public:
    RemoveWarehouseApiFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> remove();
    void withdrawUnsent();

    int id = 0;
    QString uuid;
    QString tableName;
};
