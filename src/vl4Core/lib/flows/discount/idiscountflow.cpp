#include "flows/discount/idiscountflow.h"

#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/moneymath.h"
#include "logic/orderlogic.h"
#include "logic/receiptitemlogic.h"
#include "models/discountmodel.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>

namespace {

// Each record of the working list is replaced by the first record of the same uuid among the
// results; results of other uuids are not added.
template<typename T>
void overwriteByUuid(QList<T> &working, const QList<T> &results)
{
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < results.size(); ++i)
        if (!index.contains(results[i].uuid()))
            index.insert(results[i].uuid(), i);
    for (T &record : working) {
        const auto match = index.constFind(record.uuid());
        if (match != index.cend())
            record = results[*match];
    }
}

} // namespace

IDiscountFlow::IDiscountFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name)
    : IChangeReceiptItem(env, services, args, name)
    , discountList(env ? &env->discountModel : nullptr)
{
}

IDiscountFlow::SaleLists IDiscountFlow::loadSaleLists() const
{
    OrderLogic orderLogic = logicService->orderLogic(currentOrder().uuid());
    SaleLists lists;
    lists.receipts = orderLogic.receipts(QStringLiteral("full")).result();
    lists.items = orderLogic.items(QStringLiteral("full")).result();
    lists.changes = orderLogic.receiptItemRecipeChange().result();
    // The flow writes these rows only through the saves: they answer for what is stored.
    holdStored(lists.receipts, lists.items, lists.changes, false);
    return lists;
}

QStringList IDiscountFlow::uuidTexts(const QJsonArray &array)
{
    QStringList uuids;
    uuids.reserve(array.size());
    for (const QJsonValue &uuid : array)
        uuids.append(uuid.toString());
    return uuids;
}

QList<ReceiptItem> IDiscountFlow::chosenItems(const QStringList &uuids, const QString &message) const
{
    const QString orderUuid = currentOrder().uuid();
    QSet<QString> openReceipts;
    if (!orderUuid.isEmpty()) {
        for (const Receipt &receipt : logicService->orderLogic(orderUuid).receipts(QStringLiteral("full")).result())
            if (!receipt.is_paid())
                openReceipts.insert(receipt.uuid());
    }
    const QList<ReceiptItem> items = logicService->receiptItemLogic(QString()).listByUuids(uuids).result();
    for (const ReceiptItem &item : items)
        if (item.deleted_at().isValid() || !openReceipts.contains(item.receipt_uuid()))
            throw TextException(message, text("Позиция не найдена"));
    return items;
}

QList<ReceiptItemRecipeChange> IDiscountFlow::recipeChangesOf(const QList<ReceiptItem> &items) const
{
    QList<ReceiptItemRecipeChange> changes;
    for (const ReceiptItem &item : items)
        if (item.is_recipe_change())
            changes += logicService->receiptItemLogic(item.uuid()).receiptItemRecipeChanges().result();
    return changes;
}

void IDiscountFlow::requireScheduleAllows(const Discount &discount, const QString &message) const
{
    const QJsonObject schedule = QJsonDocument::fromJson(discount.schedule.toLatin1()).object();
    OrderFlowRun::requireRule(businessAccessService, 15, QVariant::fromValue(schedule), message);
}

DiscountSpec IDiscountFlow::orderReceiptDiscount(const QList<Receipt> &receipts) const
{
    DiscountSpec spec;
    spec.scope = 1;
    for (const Receipt &receipt : receipts) {
        if (receipt.discount_id() != 0) {
            const Discount discount = discountList ? discountList->discountById(receipt.discount_id()) : Discount();
            // A receipt whose discount is gone from the list says nothing; the next one may.
            if (!discount.isValid())
                continue;
            spec.calcType = discount.calc_type;
            spec.percent = discount.percent;
            spec.sum = discount.sum;
            spec.discountId = discount.id;
            return spec;
        }
        if (receipt.discount_base_percent() != 0) {
            spec.calcType = QStringLiteral("percent");
            spec.percent = receipt.discount_base_percent();
            return spec;
        }
        if (receipt.discount_base_sum() != 0) {
            spec.calcType = QStringLiteral("sum");
            spec.sum = receipt.discount_base_sum();
            return spec;
        }
    }
    return spec;
}

OrderContent IDiscountFlow::spread(const Order &order, const SaleLists &lists, const DiscountSpec &spec,
                                   const std::optional<QSet<QString>> &covered) const
{
    QSet<QString> paidReceipts;
    for (const Receipt &receipt : lists.receipts)
        if (receipt.is_paid())
            paidReceipts.insert(receipt.uuid());

    RecalculationRequest request;
    request.content.order = order;
    request.discount = spec;
    request.coveredItemUuids = covered;
    QSet<QString> paidItems;
    qint64 paidShare = 0;
    for (const Receipt &receipt : lists.receipts)
        if (!paidReceipts.contains(receipt.uuid()))
            request.content.receipts.append(receipt);
    for (const ReceiptItem &item : lists.items) {
        if (!paidReceipts.contains(item.receipt_uuid())) {
            request.content.items.append(item);
            continue;
        }
        paidItems.insert(item.uuid());
        if (!item.deleted_at().isValid())
            paidShare += item.discount_receipt();
    }
    for (const ReceiptItemRecipeChange &change : lists.changes)
        if (!paidItems.contains(change.receipt_item_uuid()))
            request.content.changes.append(change);
    const bool fixedSum = spec.isReceiptLevel() && !spec.isPercent();
    if (fixedSum && paidShare > 0)
        request.discount.sum = int(std::max<qint64>(qint64(spec.sum) - paidShare, 0));

    const OrderContent result = math()->recalculate(request);
    OrderContent content{result.order, lists.receipts, lists.items, lists.changes};
    overwriteByUuid(content.receipts, result.receipts);
    overwriteByUuid(content.items, result.items);
    overwriteByUuid(content.changes, result.changes);
    // The order's fixed sum is what all its receipts carry, the paid ones included.
    if (fixedSum && paidShare > 0 && result.order.discount_base_sum() != order.discount_base_sum()) {
        qint64 given = 0;
        for (const Receipt &receipt : std::as_const(content.receipts))
            if (!receipt.deleted_at().isValid())
                given += receipt.discount_amount();
        content.order.setDiscountBaseSum(int(std::min(given, MoneyMath::kMaxAmount)));
    }
    return content;
}

void IDiscountFlow::finishItemChange(TransactionGuard &transaction, const QList<ReceiptItem> &items,
                                     const QList<ReceiptItemRecipeChange> &changes)
{
    SaleLists lists = loadSaleLists();
    overwriteByUuid(lists.items, items);
    overwriteByUuid(lists.changes, changes);

    const DiscountSpec receiptSpec = orderReceiptDiscount(lists.receipts);
    OrderContent content;
    if (receiptSpec.calcType.isEmpty())
        content = OrderContent{currentOrder(), lists.receipts, items, changes};
    else
        content = spread(currentOrder(), lists, receiptSpec);
    saveAndAnnounce(transaction, content);
}

bool IDiscountFlow::saveContent(OrderContent &content) const
{
    math()->applyServiceFee(content.items, content.changes, content.receipts);
    saveReceiptItems(content.items);
    if (!content.changes.isEmpty())
        saveRecipeChanges(content.changes);
    saveReceipts(content.receipts);
    return saveOrder(content.order, false);
}

void IDiscountFlow::saveAndAnnounce(TransactionGuard &transaction, OrderContent content) const
{
    const bool orderWritten = saveContent(content);
    transaction.commit();

    // Published once committed, so that a rolled back change never shows as the current order.
    if (orderWritten)
        appEnv->order.set(content.order);
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item"), QStringLiteral("receipt_item_recipe_change"),
                                       QStringLiteral("receipt"), QStringLiteral("order")});
}
