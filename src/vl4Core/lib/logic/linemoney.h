#pragma once

#include "logic/recipechangekind.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ReceiptItem;
class ReceiptItemRecipeChange;

// The money of one receipt line and of its recipe changes.
namespace LineMoney {

// The amounts of one recipe change; a free line has both amounts 0.
struct LineAmounts
{
    int unitPrice = 0;
    int total = 0;
    bool free = false;
};

// price / quantity cut to a whole kopeck; a line without quantity has no unit price.
int unitPrice(double amount, double quantity);

LineAmounts lineTotal(const RecipeChangeKind &kind, int price, double quantity, double itemQuantity);
// lineTotal for a price and quantity from outside: nothing when the price is not a kopeck amount,
// the quantity is undefined or beyond a line's, or an amount would leave the kopeck range.
std::optional<LineAmounts> boundedLineTotal(const RecipeChangeKind &kind, double price, double quantity,
                                            double itemQuantity);
// The item's recipe changes before discounts and without fee; deleted changes do not count.
int recipeChangesBase(const QList<ReceiptItemRecipeChange> &changes, const QString &itemUuid);
// The line's amount before any discount.
int discountBase(const ReceiptItem &item, const QList<ReceiptItemRecipeChange> &changes);
bool hasReceiptDiscount(const ReceiptItem &item, const QList<ReceiptItemRecipeChange> &changes);
// Takes a receipt-level discount off the line and its recipe changes.
void clearReceiptDiscount(ReceiptItem &item, QList<ReceiptItemRecipeChange> &changes, const QDateTime &now);
// Deleted items included.
int sumItemTotals(const QList<ReceiptItem> &items);

} // namespace LineMoney
