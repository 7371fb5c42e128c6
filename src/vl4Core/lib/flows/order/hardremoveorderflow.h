#pragma once

#include "flows/iflow.h"

// Deletes an order physically from this terminal's database, with its receipts, items, their
// recipe changes and tags, and the journal entries of all these not yet delivered.
class HardRemoveOrderFlow : public IFlow
{
public:
    HardRemoveOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_orderUuid;
};
