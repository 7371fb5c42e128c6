#pragma once

#include "flows/discount/idiscountflow.h"

// Gives the whole current order a discount the waiter typed in, a percentage or an amount, spread
// over its items in place of any receipt discount it carried.
class FreeDiscountReceiptFlow : public IDiscountFlow
{
public:
    FreeDiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

    // The discount a typed-in type and value stand for at receipt level.
    static DiscountSpec requestedDiscount(const QString &type, double value);

private:
    QString m_type;
    double m_value = 0.0;
};
