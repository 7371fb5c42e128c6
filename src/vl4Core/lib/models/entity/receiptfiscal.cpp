#include "models/entity/receiptfiscal.h"

QString ReceiptFiscal::tableName() const
{
    return QStringLiteral("receipt_fiscal");
}
