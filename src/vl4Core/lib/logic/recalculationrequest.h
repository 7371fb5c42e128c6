#pragma once

#include "logic/discountspec.h"
#include "logic/ordercontent.h"

#include <QSet>
#include <QString>

// An order's content, the discount to spread over it and the items that take no share of a
// receipt-level discount.
struct RecalculationRequest
{
    OrderContent content;
    DiscountSpec discount;
    QSet<QString> excludedItemUuids;
};
