#pragma once

#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <QList>

#include <optional>

// Every record that a division creates or changes, in the order they are written.
struct DividePlan
{
    Order newOrder;
    QList<Receipt> newReceipts;
    // The moved items, pointing to the new receipts.
    QList<ReceiptItem> movedItems;
    QList<ReceiptItemRecipeChange> movedRecipeChanges;
    // Items left on the source order whose stored form changed.
    QList<ReceiptItem> remainingItems;
    QList<ReceiptItemRecipeChange> remainingRecipeChanges;
    // Receipts of the source order whose stored form changed (emptied ones are soft-deleted).
    QList<Receipt> sourceReceipts;
    // The source order, only when it changed.
    std::optional<Order> sourceOrder;
};
