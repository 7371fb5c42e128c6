#pragma once

#include "flows/discount/idiscountflow.h"

// Gives the whole current order a ready receipt discount from the discount list, spread over the
// positions it covers, in place of the receipt discount it carried.
class DiscountReceiptFlow : public IDiscountFlow
{
public:
    DiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    int m_id = 0;
};
