#include "logic/receiptitemstatusatllogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

ReceiptItemStatusAtlLogic::ReceiptItemStatusAtlLogic(const QString &receiptItemUuid)
    : m_receiptItemUuid(receiptItemUuid)
{
}

QFuture<ReceiptItemStatusAt> ReceiptItemStatusAtlLogic::itemStatusAt() const
{
    // The record written when the item started preparing carries a uuid of its own; the item is
    // named by receipt_item_uuid, so that the "ready" step finds it and keeps its preparing time.
    return LogicQuery::first<ReceiptItemStatusAt>(
        QStringLiteral("SELECT * FROM 'receipt_item_status_at' WHERE receipt_item_uuid = ? AND deleted_at IS NULL"
                       " ORDER BY created_at DESC, id DESC LIMIT 1"),
        {sqlText(m_receiptItemUuid)});
}
