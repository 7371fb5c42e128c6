#pragma once

#include "flows/iflow.h"

// Empties an order: its sale receipts and their live items are soft-deleted, the items written
// off with the chosen reason, and what they drew from kegs is given back to the kegs.
class ClearOrderFlow : public IFlow
{
public:
    ClearOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_orderUuid;
    QString m_reasonUuid;
};
