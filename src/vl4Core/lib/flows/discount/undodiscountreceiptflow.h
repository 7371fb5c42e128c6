#pragma once

#include "flows/discount/idiscountflow.h"

// Takes the receipt discount off the current order: its items, recipe changes, receipts and the
// order itself. A client's own discount stays while the order changes client.
class UndoDiscountReceiptFlow : public IDiscountFlow
{
public:
    UndoDiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    bool m_isChangeClient = false;
};
