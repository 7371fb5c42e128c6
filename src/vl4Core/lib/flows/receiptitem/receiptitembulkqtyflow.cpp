#include "flows/receiptitem/receiptitembulkqtyflow.h"

#include "flows/flowfactory.h"
#include "logic/discountlogic.h"
#include "logic/keglogic.h"
#include "logic/logicservice.h"
#include "logic/moneymath.h"
#include "logic/receiptitemlogic.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>
#include <QtMath>

#include <limits>

VL4_REGISTER_FLOW("change_receipt_item_bulk_qty", ReceiptItemBulkQtyFlow)

ReceiptItemBulkQtyFlow::ReceiptItemBulkQtyFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("receipt_item_bulk_qty_flow"))
    , m_uuid(args.value(QStringLiteral("uuid")).toString())
    , m_reasonUuid(args.value(QStringLiteral("reason_uuid")).toString())
    , m_isPromo(args.value(QStringLiteral("is_promo")).toBool())
{
    // No amount at all means the item goes; an amount that is not a number is refused rather than
    // read as that removal.
    const QJsonValue qty = args.value(QStringLiteral("qty"));
    if (qty.isDouble())
        m_quantity = qty.toDouble();
    else if (!qty.isUndefined() && !qty.isNull())
        m_quantity = std::numeric_limits<double>::quiet_NaN();
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
    if (m_uuid.isEmpty() && !m_uuids.isEmpty())
        m_uuid = m_uuids.first();
}

QFuture<QList<QJSValue>> ReceiptItemBulkQtyFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][RECEIPTITEMBULKQTY]"), QStringLiteral("receiptitembulkqtyflow"),
                              QStringLiteral("ReceiptItemBulkQtyFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно изменить заказ");
        requireEditableOrder(cannot);
        // A negative amount would give volume back to the keg and price the line below zero.
        if (!qIsFinite(m_quantity) || m_quantity < 0 || m_quantity > MoneyMath::kMaxQuantity
            || (m_quantity != 0.0 && !MoneyMath::isSaleQuantity(m_quantity)))
            throw TextException(cannot, text("Неверное количество"));
        const QDateTime now = QDateTime::currentDateTimeUtc();

        // A retired item is not retired twice: its keg volume would be given back again.
        const ReceiptItem stored = ownItem(m_uuid, cannot);
        ReceiptItem retired = stored;
        retired.setWarehouseWriteoffReasonUuid(m_reasonUuid);
        retired.setInWork(false);
        retired.setUpdatedAt(now);
        retired.setDeletedAt(now);

        ReceiptItemLogic itemLogic = logicService->receiptItemLogic(stored.uuid());
        KegAction retiredAction = itemLogic.kegAction().result();
        Keg keg;
        bool skipJournal = false;
        if (!retiredAction.uuid().isEmpty()) {
            keg = logicService->kegLogic(retiredAction.keg_uuid()).keg().result();
            if (keg.uuid().isEmpty())
                throw TextException(cannot, text("Кега не найдена"));
            skipJournal = skipKegJournal(keg);
            keg.setUsedQuantity(keg.used_quantity() - stored.quantity());
            keg.setUpdatedAt(now);
            retiredAction.setDeletedAt(now);
        }

        QList<ReceiptItem> released;
        if (stored.quantity() > m_quantity && !stored.discount_parent_receipt_item_uuid().isEmpty())
            released = releasePromotion(stored, m_quantity, now);
        if (!stored.discount_parent_receipt_item_uuid().isEmpty())
            retired.setDiscountParentReceiptItemUuid(QString());

        TableSet tables{QStringLiteral("order"), QStringLiteral("receipt"), QStringLiteral("receipt_item"),
                        QStringLiteral("receipt_item_recipe_change"), QStringLiteral("keg"), QStringLiteral("keg_action")};
        std::optional<Order> written;
        if (m_quantity != 0.0) {
            const int userId = appEnv->user.get().id;
            ReceiptItem item;
            item.setUuid(newUuid());
            item.setQuantity(m_quantity);
            item.setMenuId(stored.menu_id());
            item.setReceiptUuid(stored.receipt_uuid());
            item.setNomenclatureUuid(stored.nomenclature_uuid());
            item.setRecipeId(stored.recipe_id());
            item.setRecipePrice(stored.recipe_price());
            item.setIsRecipeChange(stored.is_recipe_change());
            item.setDiscountId(stored.discount_id());
            item.setDiscountUuid(stored.discount_uuid());
            item.setDiscountBaseSum(stored.discount_base_sum());
            item.setDiscountBasePercent(stored.discount_base_percent());
            item.setCreatedAt(now);
            item.setUpdatedAt(now);
            item.setCreatedBy(userId);
            item.copyMarking(stored);
            item.setMenuPrice(stored.menu_price());
            // A line past the kopeck range, or a priced line that would cost nothing, is refused.
            const qint64 unitPrice = qint64(stored.menu_price()) + stored.recipe_price();
            const std::optional<int> lineTotal = MoneyMath::lineAmount(unitPrice, m_quantity);
            if (!lineTotal || (unitPrice > 0 && *lineTotal == 0))
                throw TextException(cannot, text("Неверное количество"));
            item.setPrice(int(unitPrice));
            item.setTotal(*lineTotal);
            item.setStatus(QStringLiteral("pending"));
            item.setInWork(false);
            item.setDiscountParentReceiptItemUuid(released.isEmpty() ? stored.discount_parent_receipt_item_uuid()
                                                                     : QString());

            KegAction action;
            if (!keg.uuid().isEmpty()) {
                // Compared in micro-units, so that a pour that exactly empties the keg is not refused
                // for a rounding error of the sum.
                if (MoneyMath::toMicro(keg.used_quantity()) + MoneyMath::toMicro(m_quantity)
                    > MoneyMath::toMicro(keg.quantity()))
                    throw TextException(text("Объем больше, чем осталось в кеге"), QString());
                const QDateTime then = QDateTime::currentDateTimeUtc();
                keg.setUsedQuantity(keg.used_quantity() + m_quantity);
                keg.setUpdatedAt(then);
                action.setUuid(newUuid());
                action.setKegUuid(keg.uuid());
                action.setType(QStringLiteral("sale"));
                action.setQuantity(m_quantity);
                action.setReceiptItemUuid(item.uuid());
                action.setCreatedBy(userId);
                action.setCreatedAt(then);
                action.setUpdatedAt(then);
            }

            RepricedRecipeChanges modifiers = repriceRecipeChanges(item, stored);
            if (!modifiers.changes.isEmpty()) {
                if (qint64(item.total()) + modifiers.total > MoneyMath::kMaxAmount)
                    throw TextException(cannot, text("Неверное количество"));
                item.setTotal(int(item.total() + modifiers.total));
                item.setPrice(int(item.total() / m_quantity));
            }
            // The left-out ingredients follow the item as well, or the kitchen would lose them with
            // the retired line; they carry no money.
            for (ReceiptItemRecipeChange &modifier : modifiers.changes) {
                if (modifier.is_removed()) {
                    modifier.setReceiptItemUuid(item.uuid());
                    modifier.setUpdatedAt(now);
                }
            }

            written = saveContent(QList<ReceiptItem>{retired, item} + released, item.menu_id(), item.recipe_id(),
                                  modifiers.changes, keg, {retiredAction, action}, skipJournal);
        } else {
            QList<ReceiptItem> detached;
            if (m_isPromo && stored.discount_id() > 0)
                detached = detachChildren(itemLogic.itemsByDiscountParentUuids({stored.uuid()}).result(), stored,
                                          ReceiptItem());
            written = saveContent(QList<ReceiptItem>{retired} + released + detached, stored.menu_id(),
                                  stored.recipe_id(), {}, keg, {retiredAction}, skipJournal);
        }
        transaction.commit();

        // Published once committed, so that a rolled back change never shows as the current order.
        if (written)
            appEnv->order.set(*written);
        AppEnv::postTablesChanged(appEnv, tables);
        return {};
    });
}

QList<ReceiptItem> ReceiptItemBulkQtyFlow::releasePromotion(const ReceiptItem &retired, double quantity,
                                                            const QDateTime &now) const
{
    const QString rewardUuid = retired.discount_parent_receipt_item_uuid();
    if (rewardUuid.isEmpty())
        return {};
    const QList<ReceiptItem> group =
        logicService->receiptItemLogic(QString()).itemsByDiscountParentUuids({rewardUuid}).result();
    double count = 0.0;
    for (const ReceiptItem &item : group)
        count += item.uuid() == retired.uuid() ? quantity : item.quantity();

    const ReceiptItem reward = logicService->receiptItemLogic(rewardUuid).item().result();
    if (reward.uuid().isEmpty() || reward.discount_id() == 0)
        return {};
    const Discount discount = logicService->discountLogic(reward.discount_id()).discount().result();
    if (discount.id == 0 || count >= double(discount.n_plus_one_quantity))
        return {};

    return QList<ReceiptItem>{withoutPromotion(reward, now)} + detachChildren(group, reward, retired);
}

QList<ReceiptItem> ReceiptItemBulkQtyFlow::detachChildren(const QList<ReceiptItem> &items, const ReceiptItem &first,
                                                          const ReceiptItem &second)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ReceiptItem> detached;
    for (ReceiptItem item : items) {
        if (item.uuid() == first.uuid() || item.uuid() == second.uuid())
            continue;
        item.setDiscountParentReceiptItemUuid(QString());
        item.setUpdatedAt(now);
        detached.append(item);
    }
    return detached;
}

std::optional<Order> ReceiptItemBulkQtyFlow::saveContent(const QList<ReceiptItem> &items, int menuId, int recipeId,
                                                         const QList<ReceiptItemRecipeChange> &modifiers,
                                                         const Keg &keg, const QList<KegAction> &actions,
                                                         bool skipJournal) const
{
    OrderContent content = recalculate(items, modifiers, menuId, recipeId);
    removeReceiptIfEmpty(items.first().receipt_uuid(), QDateTime::currentDateTimeUtc(), content.items, content.receipts);
    const bool orderWritten = saveOrder(content.order, false);
    saveReceipts(content.receipts);
    // The modifiers go before the items: once the retired item is written, its modifiers no longer
    // count among the order's stored ones, and would all be taken for changed.
    if (!content.changes.isEmpty())
        saveRecipeChanges(content.changes);
    saveReceiptItems(content.items);
    if (!keg.uuid().isEmpty()) {
        saveKeg(keg, skipJournal);
        saveKegActions(actions, skipJournal);
    }
    if (!orderWritten)
        return std::nullopt;
    return content.order;
}
