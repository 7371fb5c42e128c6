#pragma once

#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <QList>

// The two parts of a divided order, with their money recomputed.
struct OrderBundle
{
    QList<ReceiptItem> selectedItems;
    QList<ReceiptItem> remainingItems;
    QList<ReceiptItemRecipeChange> changes;
    QList<Receipt> receipts;
    Order order;
    // A fixed-sum receipt discount was spread again over the staying items.
    bool discountRespread = false;
};
