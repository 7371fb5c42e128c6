#include "flows/receiptitem/downreceiptitemqtyflow.h"

#include "flows/flowfactory.h"
#include "logic/logicquery.h"
#include "logic/logicservice.h"
#include "logic/moneymath.h"
#include "logic/receiptitemlogic.h"
#include "models/entity/menu.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>
#include <QtMath>

VL4_REGISTER_FLOW("down_receipt_item_qty", DownReceiptItemQtyFlow)

DownReceiptItemQtyFlow::DownReceiptItemQtyFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("down_receipt_item_qty_flow"))
    , m_reasonUuid(args.value(QStringLiteral("reason_uuid")).toString())
{
    const QJsonValue qty = args.value(QStringLiteral("qty"));
    if (qty.isDouble())
        m_wanted = qty.toDouble();
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
}

QFuture<QList<QJSValue>> DownReceiptItemQtyFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][DOWNRECEIPTITEMQTY]"), QStringLiteral("downreceiptitemqtyflow"),
                              QStringLiteral("DownReceiptItemQtyFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно изменить заказ");
        requireEditableOrder(text("Невозможно изменить заказ!"));
        if (m_uuids.isEmpty())
            throw TextException(text("Нет позиций для уменьшения"), QString());
        // Past the largest quantity a line may hold the count to remove is no number at all: it is
        // refused before it is turned into one.
        if (!qIsFinite(m_wanted) || m_wanted < 0 || m_wanted > MoneyMath::kMaxQuantity)
            throw TextException(cannot, text("Неверное количество"));
        // Every item of the group must be a live item of this order: a removed one is not removed twice.
        const QList<ReceiptItem> group = ownItems(m_uuids, cannot);
        const ReceiptItem &reference = group.first();
        const Menu menu =
            LogicQuery::first<Menu>(QStringLiteral("SELECT * FROM menu WHERE id = ?"), {reference.menu_id()}).result();
        if (menu.is_bulk())
            throw TextException(cannot, text("Ошибка логики приложения"));

        QList<ReceiptItem> newestFirst = group;
        std::stable_sort(newestFirst.begin(), newestFirst.end(),
                         [](const ReceiptItem &a, const ReceiptItem &b) { return a.created_at() > b.created_at(); });
        const int count = int(newestFirst.size() - m_wanted);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<ReceiptItem> removed = pickItemsToRemove(newestFirst, count, now);
        removed += releasePromotions(removed);

        OrderContent content = recalculate(removed, {}, reference.menu_id(), 0);
        removeReceiptIfEmpty(reference.receipt_uuid(), now, content.items, content.receipts);
        const bool orderWritten = saveOrder(content.order, false);
        saveReceipts(content.receipts);
        saveReceiptItems(content.items);
        transaction.commit();

        // Published once committed, so that a rolled back change never shows as the current order.
        if (orderWritten)
            appEnv->order.set(content.order);
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt"), QStringLiteral("receipt_item"), QStringLiteral("order")});
        return {};
    });
}

QList<ReceiptItem> DownReceiptItemQtyFlow::pickItemsToRemove(const QList<ReceiptItem> &group, int count,
                                                             const QDateTime &now) const
{
    QList<ReceiptItem> picked;
    for (bool inWork : {false, true}) {
        for (const ReceiptItem &item : group) {
            if (picked.size() >= count)
                break;
            if (item.in_work() == inWork)
                picked.append(item);
        }
    }
    for (ReceiptItem &item : picked) {
        item.setWarehouseWriteoffReasonUuid(m_reasonUuid);
        item.setInWork(false);
        item.setUpdatedAt(now);
        item.setDeletedAt(now);
    }
    return picked;
}

QList<ReceiptItem> DownReceiptItemQtyFlow::releasePromotions(const QList<ReceiptItem> &removed) const
{
    QSet<int> promotions;
    for (const Discount &discount : LogicQuery::list<Discount>(QStringLiteral("SELECT * FROM discount WHERE type = ?"
                                                                              " AND deleted_at IS NULL"),
                                                               {QStringLiteral("n_plus_one")})
                                        .result())
        promotions.insert(discount.id);

    QSet<QString> removedUuids;
    QSet<QString> seenRewards;
    QStringList rewards;
    QStringList removedRewards;
    for (const ReceiptItem &item : removed) {
        removedUuids.insert(item.uuid());
        const QString reward = item.discount_parent_receipt_item_uuid();
        if (!reward.isEmpty() && !seenRewards.contains(reward)) {
            seenRewards.insert(reward);
            rewards.append(reward);
        }
        if (item.discount_id() > 0 && promotions.contains(item.discount_id()))
            removedRewards.append(item.uuid());
    }
    if (!rewards.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<ReceiptItem> changed;
        for (const ReceiptItem &reward : logicService->receiptItemLogic(QString()).listByUuids(rewards).result())
            changed.append(withoutPromotion(reward, now));
        return changed + detachChildren(removedUuids, rewards);
    }
    if (!removedRewards.isEmpty())
        return detachChildren(removedUuids, removedRewards);
    return {};
}

QList<ReceiptItem> DownReceiptItemQtyFlow::detachChildren(const QSet<QString> &excluded, const QStringList &rewardUuids) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ReceiptItem> detached;
    for (ReceiptItem item : logicService->receiptItemLogic(QString()).itemsByDiscountParentUuids(rewardUuids).result()) {
        if (excluded.contains(item.uuid()))
            continue;
        item.setDiscountParentReceiptItemUuid(QString());
        item.setUpdatedAt(now);
        detached.append(item);
    }
    return detached;
}
