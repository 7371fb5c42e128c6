#pragma once

#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <QList>

// One order with its content, as the money computations take and return it.
struct OrderContent
{
    Order order;
    QList<Receipt> receipts;
    QList<ReceiptItem> items;
    QList<ReceiptItemRecipeChange> changes;
};
