#include "logic/servicefee.h"

#include "logic/moneymath.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"
#include "services/env/config/pointconfig.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

ServiceFeeRule serviceFeeRule(bool isServiceFeeEnabled, int serviceFeePercent, const QString &serviceFeeReceiptMode)
{
    return {isServiceFeeEnabled ? serviceFeePercent : 0, serviceFeeReceiptMode == QLatin1String("per_item")};
}

ServiceFeeRule serviceFeeRule(const PointConfig &config)
{
    return serviceFeeRule(config.is_service_fee_enabled, config.service_fee_percent, config.service_fee_receipt_mode);
}

int serviceFeeAmount(const ServiceFeeRule &rule, int base)
{
    if (rule.percent <= 0 || base <= 0)
        return 0;
    return MoneyMath::percentOf(rule.percent / 100.0, base);
}

void applyServiceFeeToItem(const ServiceFeeRule &rule, ReceiptItem &item, QList<ReceiptItemRecipeChange> &changes)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int base = item.total() + item.expense_bonus() - item.service_fee_amount();
    int fee = serviceFeeAmount(rule, base);
    if (rule.perItem && fee > 0) {
        const int reachable = MoneyMath::nearestReachableTotal(base + fee, item.quantity());
        fee = std::max(reachable, base) - base;
    }
    if (fee != item.service_fee_amount()) {
        item.setTotal(base + fee - item.expense_bonus());
        item.setServiceFeeAmount(fee);
        item.setUpdatedAt(now);
    }
    for (ReceiptItemRecipeChange &change : changes) {
        if (change.receipt_item_uuid() != item.uuid() || !change.deleted_at().isNull())
            continue;
        const int changeBase = change.total() - change.service_fee_amount();
        const int part = base > 0 && changeBase > 0
            ? static_cast<int>(static_cast<qint64>(changeBase) * fee / base)
            : 0;
        if (part != change.service_fee_amount()) {
            change.setTotal(changeBase + part);
            change.setServiceFeeAmount(part);
            change.setUpdatedAt(now);
        }
    }
}

void applyServiceFeeToItems(const ServiceFeeRule &rule, QList<ReceiptItem> &items,
                            QList<ReceiptItemRecipeChange> &changes, const QList<Receipt> &receipts)
{
    QSet<QString> paid;
    for (const Receipt &receipt : receipts) {
        if (receipt.is_paid())
            paid.insert(receipt.uuid());
    }
    for (ReceiptItem &item : items) {
        if (item.deleted_at().isNull() && !paid.contains(item.receipt_uuid()))
            applyServiceFeeToItem(rule, item, changes);
    }
}
