#include "flows/discount/iclientpromotionflow.h"

#include "flows/flowfactory.h"
#include "logic/discountlogic.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/menulogic.h"
#include "logic/nplusonetoclientlogic.h"
#include "logic/orderlogic.h"
#include "logic/rewardmenuviewlogic.h"
#include "logic/rewardsrow.h"
#include "services/env/appenv.h"
#include "shared/sql/transactionguard.h"

#include <QJsonObject>
#include <QMultiMap>

#include <optional>

VL4_REGISTER_FLOW("apply_client_promotion_flow", ApplyClientPromotionFlow)
VL4_REGISTER_FLOW("exclude_client_promotion_flow", ExcludeClientPromotionFlow)

IClientPromotionFlow::IClientPromotionFlow(AppEnv *env, const AppServices &services, const QJsonObject &args,
                                           const QString &name)
    : IChangeReceiptItem(env, services, args, name)
{
    // The lines are written only through the saves that follow the spread.
    holdStoredRows();
}

QFuture<QList<QJSValue>> IClientPromotionFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][CLIENTPROMOTION]"), QStringLiteral("iclientpromotionflow"),
                              QStringLiteral("IClientPromotionFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireSelectedOrder(text("Невозможно изменить заказ"));
        Order saved;
        const bool orderWritten = grantOrTakeBack(saved);
        transaction.commit();

        if (orderWritten)
            appEnv->order.set(saved);
        if (changed)
            AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt"), QStringLiteral("receipt_item"),
                                               QStringLiteral("receipt_item_recipe_change")});
        return {};
    });
}

Order IClientPromotionFlow::processWithin(const Order &order)
{
    workOn(order);
    Order saved;
    return grantOrTakeBack(saved) ? saved : order;
}

bool IClientPromotionFlow::grantOrTakeBack(Order &saved)
{
    // The order's sale content is read once: the unpaid "full" receipts' lines the promotions work
    // on are among its lines, and the spread that follows starts from the same rows.
    OrderContent stored = storedSaleContent();
    const QSet<QString> openReceipts =
        logicService->orderLogic(stored.order.uuid()).itemReceiptUuids(QStringLiteral("full"), false).result();
    items.clear();
    for (const ReceiptItem &item : std::as_const(stored.items))
        if (openReceipts.contains(item.receipt_uuid()))
            items.append(item);
    recipeChanges = stored.changes;
    promoDiscounts = logicService->discountLogic(0).discountsPromo().result();
    triggers = logicService->menuLogic(0).menusPromo().result();

    process();

    if (!changed)
        return false;
    const OrderContent content = recalculate(std::move(stored), items, recipeChanges, 0, 0);
    saveReceiptItems(content.items);
    if (!content.changes.isEmpty())
        saveRecipeChanges(content.changes);
    saveReceipts(content.receipts);
    saved = content.order;
    return saveOrder(content.order, false);
}

bool IClientPromotionFlow::isUnclaimed(const ReceiptItem &item) const
{
    return !promoDiscounts.contains(item.discount_id()) && item.discount_parent_receipt_item_uuid().isEmpty();
}

bool IClientPromotionFlow::triggersDiscount(const ReceiptItem &item, const Discount &discount) const
{
    return triggers.isTriggered(discount.id, item.menu_id(), item.recipe_id());
}

void IClientPromotionFlow::setItemDiscount(qsizetype index, const Discount &discount)
{
    const OrderContent result = math()->applyItemDiscount(items[index], discount, recipeChanges);
    if (!result.items.isEmpty())
        items[index] = result.items.first();
    for (const ReceiptItemRecipeChange &change : result.changes) {
        for (ReceiptItemRecipeChange &held : recipeChanges) {
            if (held.uuid() == change.uuid()) {
                held = change;
                break;
            }
        }
    }
    changed = true;
}

ApplyClientPromotionFlow::ApplyClientPromotionFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IClientPromotionFlow(env, services, args, QStringLiteral("apply_client_promotion_flow"))
{
}

void ApplyClientPromotionFlow::process()
{
    const Order order = currentOrder();
    if (order.client_uuid().isEmpty())
        return;

    // Reward promotions by menu position; of several, the one listed last comes first.
    QMultiMap<int, int> rewardsByMenu;
    for (const RewardsRow &row : logicService->rewardMenuViewLogic().rewardMenuView(order.uuid()).result()) {
        for (const QJsonValue &entry : row.menuItemArray) {
            const QJsonObject position = entry.toObject();
            rewardsByMenu.insert(position.value(QStringLiteral("id")).toVariant().toInt(),
                                 position.value(QStringLiteral("rewardDiscountId")).toVariant().toInt());
        }
    }
    const QMap<int, double> stock =
        logicService->nPlusOneToClientLogic(QString()).nPlusOneToClientByClient(order.client_uuid()).result();
    QMap<int, double> running = stock;

    // The counts of the lines as they stand, counted again only after a line changed: most lines
    // of a long order are rewarded by nothing and change nothing.
    std::optional<QMap<int, MathCoreService::PromotionCount>> counts;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!isUnclaimed(items[i]))
            continue;
        const ReceiptItem candidate = items[i];
        const QList<int> rewardIds = rewardsByMenu.values(candidate.menu_id());
        if (rewardIds.isEmpty())
            continue;
        if (!counts)
            counts = MathCoreService::countPromotions(items, promoDiscounts, triggers);
        const double units = candidate.quantity();
        Discount best;
        int bestAmount = candidate.discount_amount();
        for (int rewardId : rewardIds) {
            const Discount discount = promoDiscounts.value(rewardId);
            double triggered = counts->value(rewardId).triggers;
            const double given = counts->value(rewardId).rewards;
            // A line never pays for its own reward.
            if (triggersDiscount(candidate, discount))
                triggered -= units;
            const int n = discount.n_plus_one_quantity;
            if (!discount.is_active || n <= 0 || (given + units) * n > stock.value(rewardId) + triggered)
                continue;
            const OrderContent trial = math()->applyItemDiscount(candidate, discount, recipeChanges);
            const int amount = trial.items.isEmpty() ? 0 : trial.items.first().discount_amount();
            if (amount > bestAmount) {
                best = discount;
                bestAmount = amount;
            }
        }
        if (!best.isValid())
            continue;

        setItemDiscount(i, best);
        counts.reset();
        const double need = best.n_plus_one_quantity * units;
        double used = std::clamp(running.value(best.id), 0.0, need);
        running[best.id] = running.value(best.id) - used;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (ReceiptItem &trigger : items) {
            if (used >= need)
                break;
            if (!isUnclaimed(trigger) || !triggersDiscount(trigger, best))
                continue;
            trigger.setDiscountParentReceiptItemUuid(items[i].uuid());
            trigger.setUpdatedAt(now);
            used += trigger.quantity();
        }
    }
}

ExcludeClientPromotionFlow::ExcludeClientPromotionFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IClientPromotionFlow(env, services, args, QStringLiteral("exclude_client_promotion_flow"))
    , m_previousClientUuid(args.value(QStringLiteral("previous_client_uuid")).toString())
{
}

void ExcludeClientPromotionFlow::process()
{
    if (m_previousClientUuid.isEmpty())
        return;
    const QList<int> promotions =
        logicService->nPlusOneToClientLogic(QString()).nPlusOneToClientByClient(m_previousClientUuid).result().keys();
    for (int id : promotions) {
        const Discount discount = promoDiscounts.value(id);
        const int n = discount.n_plus_one_quantity;
        if (!discount.isValid() || n <= 0)
            continue;
        for (;;) {
            const MathCoreService::PromotionCount count =
                MathCoreService::countPromotions(items, promoDiscounts, triggers).value(id);
            if (count.triggers >= n * count.rewards)
                break;
            qsizetype chosen = -1;
            double chosenLinked = 0.0;
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (items[i].discount_id() != id)
                    continue;
                double linked = 0.0;
                for (const ReceiptItem &item : std::as_const(items))
                    if (item.discount_parent_receipt_item_uuid() == items[i].uuid())
                        linked += item.quantity();
                if (chosen < 0 || linked < chosenLinked) {
                    chosen = i;
                    chosenLinked = linked;
                }
            }
            if (chosen < 0)
                break;
            const QString rewardUuid = items[chosen].uuid();
            const QDateTime now = QDateTime::currentDateTimeUtc();
            for (ReceiptItem &item : items) {
                if (item.discount_parent_receipt_item_uuid() == rewardUuid) {
                    item.setDiscountParentReceiptItemUuid(QString());
                    item.setUpdatedAt(now);
                }
            }
            setItemDiscount(chosen, Discount());
        }
    }
}
