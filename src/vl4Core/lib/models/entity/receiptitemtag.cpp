#include "models/entity/receiptitemtag.h"

QString ReceiptItemTag::tableName() const
{
    return QStringLiteral("receipt_item_tag");
}
