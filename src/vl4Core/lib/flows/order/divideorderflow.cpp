#include "flows/order/divideorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/findsplitpromotionitem.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/orderlogic.h"
#include "logic/splitrequest.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"
#include "shared/quoting.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <cmath>
#include <limits>

VL4_REGISTER_FLOW("divide_order", DivideOrderFlow)

namespace {

constexpr int kPrintedPrecheckRule = 7;
constexpr int kDivideOrderRule = 18;

using Quoting::textArgument;

QStringList uuidsArgument(const QJsonObject &args)
{
    QStringList uuids;
    for (const QJsonValue &value : args.value(QLatin1String("uuids_array")).toArray())
        uuids.append(value.isString() ? value.toString() : QString());
    return uuids;
}

// Kopecks come as a whole number; anything else (2.5, a text, a number past the integer range)
// reads as 0, which no total of a moving part can match unless nothing is worth anything.
int kopecksArgument(const QJsonObject &args, const char *key)
{
    const QJsonValue value = args.value(QLatin1String(key));
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

// A copy of a new record with every property marked, so that its journal row holds all of it.
template<typename T>
T withEveryPropertyChanged(const T &record)
{
    struct Marked : T
    {
        explicit Marked(const T &source)
            : T(source)
        {
            const QMetaObject *meta = this->entityMetaObject();
            for (int bit = 0; bit < meta->propertyCount() - meta->propertyOffset(); ++bit)
                this->markChanged(bit);
        }
    };
    return Marked(record);
}

} // namespace

DivideOrderFlow::DivideOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("divide_order_flow"))
    , m_orderNumberService(services.orderNumberService)
    , m_orderUuid(textArgument(args, "order_uuid"))
    , m_chosenUuids(uuidsArgument(args))
    , m_expectedTotal(kopecksArgument(args, "expected_total"))
    , m_newOrderUuid(textArgument(args, "new_order_uuid"))
{
}

QFuture<QList<QJSValue>> DivideOrderFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][DIVIDEORDER]"), QStringLiteral("divideorderflow"),
                              QStringLiteral("DivideOrderFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        const QString newOrderUuid = m_newOrderUuid.isEmpty() ? newUuid() : m_newOrderUuid;
        // A refused request asks for no number and writes nothing.
        DivideSource source;
        try {
            source = loadSource(newOrderUuid);
        } catch (const TextException &) {
            // Without the lock, the reads may fall on both sides of another divide's commit (the new
            // order not there yet, its items already gone), which would answer a repeated request
            // with "changed": the refusal given is the one judged under the write lock.
            {
                TransactionGuard recheck;
                loadSource(newOrderUuid);
            }
            throw;
        }
        if (!m_orderNumberService)
            throw TextException(text("Невозможно разделить заказ"), QString());
        // The number may have to come from the hub: asked before the write lock is taken.
        const QString number = m_orderNumberService->orderNumber(newOrderUuid, source.order.shift_uuid());

        TransactionGuard transaction;
        // Everything is judged again on what the write lock now protects: another terminal, or a
        // repeat of this very request, may have changed the order meanwhile.
        source = loadSource(newOrderUuid);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const DividePlan plan = buildPlan(source, newOrderUuid, number, now);
        savePlan(plan);
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order"), QStringLiteral("receipt"),
                                           QStringLiteral("receipt_item"),
                                           QStringLiteral("receipt_item_recipe_change")});
        if (plan.sourceOrder && appEnv->order.get().uuid() == m_orderUuid)
            appEnv->order.set(*plan.sourceOrder);
        writeLog(QStringLiteral("[FLOW][DIVIDEORDER] status=ok order=%1 new=%2 rows=%3")
                     .arg(Quoting::debugQuoted(m_orderUuid), Quoting::debugQuoted(newOrderUuid),
                          QString::number(plan.movedItems.size())),
                 site.file, site.function, __LINE__, LogLevel::Info);
        return {QJSValue(false), QJSValue(newOrderUuid)};
    });
}

DivideSource DivideOrderFlow::loadSource(const QString &newOrderUuid) const
{
    const QString refused = text("Невозможно разделить заказ");
    const QString changed = text("Заказ изменился. Список позиций обновлён, выберите позиции заново");

    if (m_orderUuid.isEmpty())
        throw TextException(text("Заказ не найден!"), QString());
    if (m_chosenUuids.isEmpty())
        throw TextException(text("Не выбраны позиции"), QString());
    if (!logicService->orderLogic(newOrderUuid).order().result().uuid().isEmpty())
        throw TextException(text("Заказ уже разделён"), QString());
    OrderFlowRun::requireRule(businessAccessService, kDivideOrderRule, m_orderUuid, refused);
    OrderFlowRun::requireRule(businessAccessService, kPrintedPrecheckRule, m_orderUuid, refused);

    OrderLogic orderLogic = logicService->orderLogic(m_orderUuid);
    DivideSource source;
    source.order = OrderFlowRun::liveOrder(logicService, m_orderUuid, refused);
    source.receipts = orderLogic.receipts(saleReceiptTypes()).result();
    source.items = orderLogic.itemsToDivide().result();
    source.recipeChanges = orderLogic.receiptItemRecipeChange().result();
    source.receiptDiscount = receiptDiscount(source.receipts);

    const QSet<QString> chosen(m_chosenUuids.cbegin(), m_chosenUuids.cend());
    if (chosen.size() < m_chosenUuids.size())
        throw TextException(changed, QString());
    QHash<QString, qsizetype> itemIndex;
    for (qsizetype i = 0; i < source.items.size(); ++i)
        itemIndex.insert(source.items.at(i).uuid(), i);
    for (const QString &uuid : m_chosenUuids) {
        const auto found = itemIndex.constFind(uuid);
        if (found == itemIndex.cend())
            throw TextException(changed, QString());
        source.chosen.append(source.items.at(*found));
    }

    source.split = math()->recalculateOrder(
        SplitRequest{OrderContent{source.order, source.receipts, source.items, source.recipeChanges}, chosen});
    qint64 movingTotal = 0;
    for (const ReceiptItem &item : std::as_const(source.split.selectedItems))
        movingTotal += item.total();
    if (movingTotal != m_expectedTotal)
        throw TextException(changed, QString());

    for (const ReceiptItem &item : std::as_const(source.chosen)) {
        if (item.expense_bonus() != 0 || item.replenishment_bonus() != 0)
            throw TextException(refused, text("По позиции «%1» уже списаны или начислены бонусы").arg(itemName(item)));
    }

    const QString splitGroup = findSplitPromotionItem(source.items, chosen);
    if (!splitGroup.isEmpty())
        throw TextException(refused, promotionSplitMessage(itemName(source.items.at(itemIndex.value(splitGroup)))));

    if (source.chosen.size() >= source.items.size())
        throw TextException(refused, text("В заказе должна остаться хотя бы одна позиция"));
    return source;
}

QString DivideOrderFlow::itemName(const ReceiptItem &item) const
{
    return math()->menuById(item.menu_id()).name();
}

DividePlan DivideOrderFlow::buildPlan(const DivideSource &source, const QString &newOrderUuid, const QString &number,
                                      const QDateTime &now) const
{
    const OrderBundle &split = source.split;
    const bool respread = split.discountRespread;
    const Order &from = source.order;
    DividePlan plan;

    Order order;
    order.setUuid(newOrderUuid);
    order.setNumber(number);
    order.setShiftUuid(from.shift_uuid());
    order.setTableUuid(from.table_uuid());
    order.setClientUuid(from.client_uuid());
    order.setStatus(from.status());
    order.setNumberGuests(1);
    order.setSource(QStringLiteral("local"));
    order.setSourceType(QStringLiteral("self"));
    order.setCreatedBy(from.created_by());
    // A fixed sum given by a discount stays whole with the source order.
    order.setDiscountId(respread ? 0 : from.discount_id());
    order.setCreatedAt(now);
    order.setUpdatedAt(now);
    plan.newOrder = withEveryPropertyChanged(order);

    // Source receipt uuid to its new receipt's uuid, in the order of the source receipts.
    QList<QPair<QString, QString>> receiptMap;
    for (const Receipt &sourceReceipt : source.receipts) {
        bool holdsChosen = false;
        for (const ReceiptItem &item : source.chosen)
            holdsChosen = holdsChosen || item.receipt_uuid() == sourceReceipt.uuid();
        if (!holdsChosen)
            continue;
        Receipt receipt;
        receipt.setUuid(newUuid());
        receipt.setOrderUuid(newOrderUuid);
        receipt.setShiftUuid(source.order.shift_uuid());
        receipt.setType(QStringLiteral("full"));
        receipt.setLegalEntityUuid(sourceReceipt.legal_entity_uuid());
        receipt.setTaxation(sourceReceipt.taxation());
        receipt.setCreatedBy(sourceReceipt.created_by());
        receipt.setDiscountId(respread ? 0 : sourceReceipt.discount_id());
        receipt.setCreatedAt(now);
        receipt.setUpdatedAt(now);
        receipt.setDeletedAt(QDateTime());
        plan.newReceipts.append(withEveryPropertyChanged(receipt));
        receiptMap.append({sourceReceipt.uuid(), receipt.uuid()});
    }
    const auto newReceiptOf = [&receiptMap](const QString &sourceReceipt) {
        for (const auto &[oldUuid, created] : receiptMap)
            if (oldUuid == sourceReceipt)
                return created;
        return QString();
    };

    QSet<QString> movedUuids;
    for (const ReceiptItem &item : split.selectedItems) {
        ReceiptItem moved = item;
        moved.setReceiptUuid(newReceiptOf(item.receipt_uuid()));
        moved.setUpdatedAt(now);
        plan.movedItems.append(moved);
        movedUuids.insert(moved.uuid());
    }

    QList<Receipt> workingReceipts;
    Order workingOrder;
    if (respread) {
        workingReceipts = split.receipts;
        workingOrder = split.order;
        plan.remainingItems = changedReceiptItems(split.remainingItems, source.items);
        for (const ReceiptItemRecipeChange &change : changedRecipeChanges(split.changes, source.recipeChanges)) {
            if (movedUuids.contains(change.receipt_item_uuid()))
                plan.movedRecipeChanges.append(change);
            else
                plan.remainingRecipeChanges.append(change);
        }
    } else {
        workingReceipts = source.receipts;
        workingOrder = source.order;
        // Any other receipt discount goes with the items: they keep their discount_receipt, and
        // both orders' receipts and the orders themselves take their bases from what they now hold.
        const DiscountSpec &spec = source.receiptDiscount;
        if (!spec.calcType.isEmpty()) {
            MathCoreService::setReceiptDiscountBase(workingReceipts, split.remainingItems, spec);
            MathCoreService::setReceiptDiscountBase(plan.newReceipts, plan.movedItems, spec);
            MathCoreService::setOrderDiscountBase(workingOrder, workingReceipts, spec);
            MathCoreService::setOrderDiscountBase(plan.newOrder, plan.newReceipts, spec);
        }
    }

    for (const auto &entry : receiptMap)
        removeReceiptIfEmpty(entry.first, now, split.remainingItems, workingReceipts);

    plan.sourceReceipts = changedReceipts(workingReceipts, source.receipts);
    if (orderChanged(workingOrder, source.order))
        plan.sourceOrder = workingOrder;
    return plan;
}

void DivideOrderFlow::savePlan(const DividePlan &plan) const
{
    // Each table write and its journal rows, waited for before the next begins.
    const auto write = [this](const auto &records) {
        EntityRepo::insert(records).waitForFinished();
        journalModel->insert(records).waitForFinished();
    };
    write(plan.newOrder);
    write(plan.newReceipts);
    write(plan.movedItems);
    if (!plan.movedRecipeChanges.isEmpty())
        write(plan.movedRecipeChanges);
    if (!plan.remainingItems.isEmpty())
        write(plan.remainingItems);
    if (!plan.remainingRecipeChanges.isEmpty())
        write(plan.remainingRecipeChanges);
    if (!plan.sourceReceipts.isEmpty())
        write(plan.sourceReceipts);
    if (plan.sourceOrder)
        write(*plan.sourceOrder);
}
