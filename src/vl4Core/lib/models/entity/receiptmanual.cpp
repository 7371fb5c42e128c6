#include "models/entity/receiptmanual.h"

QString ReceiptManual::tableName() const
{
    return QStringLiteral("receipt_manual");
}
