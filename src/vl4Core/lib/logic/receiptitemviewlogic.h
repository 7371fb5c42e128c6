#pragma once

#include <QString>

// The queries behind the receipt-item views. Keyless: one object serves every view.
class ReceiptItemViewLogic
{
public:
    // The select-list expression of column group_id over the aliases ri (receipt_item), m (menu),
    // n (nomenclature) and kpo (kkt_payment_object). Without grouping every item is its own group.
    // With grouping, items that must be sold one by one (bulk, recipe changes, marked goods with
    // payment object 31 or 33, a special sale specification) keep their own uuid; the rest are keyed
    // by menu position, recipe, price, discount and discount percent, a missing part as empty text.
    static QString groupIdColumn(bool grouping);
};
