#pragma once

#include "models/entity/receiptitemstatusat.h"

#include <QFuture>
#include <QString>

// The preparing and ready times of one receipt item, bound to the item's uuid.
class ReceiptItemStatusAtlLogic
{
public:
    explicit ReceiptItemStatusAtlLogic(const QString &receiptItemUuid);

    // The item's newest live status-time record; an empty record when it has none.
    QFuture<ReceiptItemStatusAt> itemStatusAt() const;

private:
    QString m_receiptItemUuid;
};
