#include "models/entity/receiptitemstatusat.h"

QString ReceiptItemStatusAt::tableName() const
{
    return QStringLiteral("receipt_item_status_at");
}
