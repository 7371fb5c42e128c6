#pragma once

#include "logic/discountspec.h"
#include "logic/orderbundle.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <QList>

// An order about to be divided, as the checks of the division read and judged it.
struct DivideSource
{
    Order order;
    // Its sale receipts that are not deleted, in the order read.
    QList<Receipt> receipts;
    // The items that may move, in the order read.
    QList<ReceiptItem> items;
    // The live recipe changes of the order's live items.
    QList<ReceiptItemRecipeChange> recipeChanges;
    // The chosen items, in the order of the request.
    QList<ReceiptItem> chosen;
    // The order's receipt discount; an empty calcType when it has none.
    DiscountSpec receiptDiscount;
    // The money of both parts: a fixed-sum receipt discount stays whole with the items left behind.
    OrderBundle split;
};
