#pragma once

#include "flows/iflow.h"
#include "models/entity/order.h"

// Changes the header of an order: status, table, waiter, comment and client. A client with a
// client discount brings it as a percentage discount over the order's unpaid receipts.
class ChangeParametersOrderFlow : public IFlow
{
public:
    ChangeParametersOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;
    // The change inside the caller's write transaction, nothing committed nor announced: answers the
    // order's row as written; `contentChanged` tells whether receipts and items were rewritten.
    Order changeWithin(bool *contentChanged);

private:
    // Returns true when it rewrote receipts and items.
    bool applyClientDiscount(Order &order, int percent);

    QString m_orderUuid;
    QString m_orderStatus;
    QString m_clientUuid;
    QString m_comment;
    QString m_tableUuid;
    int m_userId = 0;
    bool m_unPinClient = false;
    bool m_clearComment = false;
};
