#include "logic/linemoney.h"

#include "logic/moneymath.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <cmath>

namespace LineMoney {

int unitPrice(double amount, double quantity)
{
    const double price = amount / quantity;
    return std::isfinite(price) ? static_cast<int>(std::trunc(price)) : 0;
}

LineAmounts lineTotal(const RecipeChangeKind &kind, int price, double quantity, double itemQuantity)
{
    if (kind.isSubFree && quantity < 0)
        return {0, 0, true};
    LineAmounts amounts;
    amounts.unitPrice = kind.isChange ? static_cast<int>(MoneyMath::mulRound(price, itemQuantity)) : price;
    amounts.total = static_cast<int>(MoneyMath::mulRound(amounts.unitPrice, quantity));
    return amounts;
}

std::optional<LineAmounts> boundedLineTotal(const RecipeChangeKind &kind, double price, double quantity,
                                            double itemQuantity)
{
    const std::optional<int> base = MoneyMath::boundedAmount(price);
    if (!base || !std::isfinite(quantity) || std::abs(quantity) > MoneyMath::kMaxQuantity)
        return std::nullopt;
    if (kind.isSubFree && quantity < 0)
        return LineAmounts{0, 0, true};
    int unit = *base;
    if (kind.isChange) {
        const std::optional<int> perItem = MoneyMath::lineAmount(*base, itemQuantity);
        if (!perItem)
            return std::nullopt;
        unit = *perItem;
    }
    LineAmounts amounts;
    amounts.unitPrice = unit;
    const double magnitude = std::abs(quantity);
    if (MoneyMath::toMicro(magnitude) >= 1) {
        const std::optional<int> total = MoneyMath::lineAmount(unit, magnitude);
        if (!total)
            return std::nullopt;
        amounts.total = quantity < 0 ? -*total : *total;
    }
    return amounts;
}

int recipeChangesBase(const QList<ReceiptItemRecipeChange> &changes, const QString &itemUuid)
{
    int base = 0;
    for (const ReceiptItemRecipeChange &change : changes) {
        if (change.receipt_item_uuid() != itemUuid || !change.deleted_at().isNull())
            continue;
        base += change.discount_receipt_amount() + change.total() + change.discount_amount()
            - change.service_fee_amount();
    }
    return base;
}

int discountBase(const ReceiptItem &item, const QList<ReceiptItemRecipeChange> &changes)
{
    int base = static_cast<int>(MoneyMath::mulRound(item.menu_price() + item.recipe_price(), item.quantity()));
    if (item.is_recipe_change())
        base += recipeChangesBase(changes, item.uuid());
    return base;
}

bool hasReceiptDiscount(const ReceiptItem &item, const QList<ReceiptItemRecipeChange> &changes)
{
    if (item.discount_receipt() != 0)
        return true;
    for (const ReceiptItemRecipeChange &change : changes) {
        if (change.receipt_item_uuid() == item.uuid() && !change.is_removed()
            && change.discount_receipt_amount() != 0)
            return true;
    }
    return false;
}

void clearReceiptDiscount(ReceiptItem &item, QList<ReceiptItemRecipeChange> &changes, const QDateTime &now)
{
    for (ReceiptItemRecipeChange &change : changes) {
        if (change.receipt_item_uuid() != item.uuid() || change.is_removed())
            continue;
        change.setTotal(change.total() + change.discount_receipt_amount());
        change.setDiscountReceiptAmount(0);
        change.setPrice(unitPrice(change.total() - change.service_fee_amount(), change.quantity()));
        change.setUpdatedAt(now);
    }
    const int amount = discountBase(item, changes) - item.discount_amount();
    item.setDiscountReceipt(0);
    item.setUpdatedAt(now);
    // A line that its own discount covers whole keeps the minimum a promotion left on it.
    if (amount != 0) {
        item.setPrice(unitPrice(amount, item.quantity()));
        item.setTotal(amount);
        item.setServiceFeeAmount(0);
    }
}

int sumItemTotals(const QList<ReceiptItem> &items)
{
    int sum = 0;
    for (const ReceiptItem &item : items)
        sum += item.total();
    return sum;
}

} // namespace LineMoney
