#pragma once

#include "flows/discount/idiscountflow.h"

#include <optional>

// Takes the receipt discount off the current order: its items, recipe changes, receipts and the
// order itself. A client's own discount stays while the order changes client.
class UndoDiscountReceiptFlow : public IDiscountFlow
{
public:
    UndoDiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;
    // The change inside the caller's write transaction, as a step of changing the order's client:
    // nothing committed nor announced. Answers the order's row as it now stands.
    Order takeOffWithin();

private:
    // The order judged and its content with the receipt discount taken off; nothing when the
    // client's own discount leaves with the client.
    std::optional<OrderContent> clearedContent();

    bool m_isChangeClient = false;
};
