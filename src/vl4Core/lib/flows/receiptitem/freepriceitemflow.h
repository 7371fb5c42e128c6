#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"

// Sets the price the waiter entered on items of the current order (positions sold at a free
// price) and recomputes the order's money.
class FreePriceItemFlow : public IChangeReceiptItem
{
public:
    FreePriceItemFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

protected:
    QString amountRefusalMessage() const override;
    QString amountRefusalDescription() const override;

private:
    QString m_uuid;
    double m_value = 0.0;
    QStringList m_uuids;
};
