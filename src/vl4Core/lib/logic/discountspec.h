#pragma once

#include <QString>

// The one discount that a recalculation applies.
struct DiscountSpec
{
    // "percent", or anything else for a fixed sum ("sum" in the discount records).
    QString calcType;
    // Hundredths of a percent.
    int percent = 0;
    // Kopecks: the whole sum of a receipt-level discount, the amount per item otherwise.
    int sum = 0;
    // 1 for a receipt-level discount; any other value is item-level.
    int scope = 0;
    // The discount's type; only "n_plus_one" changes the computation.
    QString kind;
    int discountId = 0;

    bool isPercent() const { return calcType == QLatin1String("percent"); }
    bool isReceiptLevel() const { return scope == 1; }
};
