#include "models/entity/receiptmanualitem.h"

QString ReceiptManualItem::tableName() const
{
    return QStringLiteral("receipt_manual_item");
}
