#pragma once

#include <QList>
#include <QString>

class PointConfig;
class Receipt;
class ReceiptItem;
class ReceiptItemRecipeChange;

// The point's service fee: hundredths of a percent (0 when the fee is off) and whether each line
// total must stay reachable by a whole unit price ("per_item" receipt mode).
struct ServiceFeeRule
{
    int percent = 0;
    bool perItem = false;
};

ServiceFeeRule serviceFeeRule(bool isServiceFeeEnabled, int serviceFeePercent, const QString &serviceFeeReceiptMode);
ServiceFeeRule serviceFeeRule(const PointConfig &config);
int serviceFeeAmount(const ServiceFeeRule &rule, int base);
// The fee base of an item is its amount after discounts, before bonus and without the fee, so
// applying the fee again gives the same amounts.
void applyServiceFeeToItem(const ServiceFeeRule &rule, ReceiptItem &item, QList<ReceiptItemRecipeChange> &changes);
// Deleted items and items of paid receipts keep their amounts.
void applyServiceFeeToItems(const ServiceFeeRule &rule, QList<ReceiptItem> &items,
                            QList<ReceiptItemRecipeChange> &changes, const QList<Receipt> &receipts);
