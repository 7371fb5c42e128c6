#pragma once

#include "logic/discountspec.h"
#include "logic/ordercontent.h"

#include <QSet>
#include <QString>

#include <optional>

// An order's content, the discount to spread over it and the items that take no share of a
// receipt-level discount.
struct RecalculationRequest
{
    OrderContent content;
    DiscountSpec discount;
    QSet<QString> excludedItemUuids;
    // The items a receipt-level discount covers, when the caller has asked already; the covered
    // ones among the content's items are the same over any list of the order's lines that holds them.
    std::optional<QSet<QString>> coveredItemUuids;
};
