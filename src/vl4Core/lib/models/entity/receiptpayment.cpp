#include "models/entity/receiptpayment.h"

QString ReceiptPayment::tableName() const
{
    return QStringLiteral("receipt_payment");
}
