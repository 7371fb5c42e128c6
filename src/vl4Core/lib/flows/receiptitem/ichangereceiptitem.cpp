#include "flows/receiptitem/ichangereceiptitem.h"

#include "flows/order/orderflowrun.h"

#include "logic/discountlogic.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/linemoney.h"
#include "logic/moneymath.h"
#include "logic/orderlogic.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"
#include "logic/recalculationrequest.h"
#include "logic/recipechangelogic.h"
#include "logic/recipechangetologic.h"
#include "logic/servicefee.h"
#include "models/entity/entityjson.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/datetimeutils.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace {

// Whether two values of a property have the same JSON form, answered without writing it: equal
// numbers, flags and texts do; times do when they are the same moment written the same way.
bool sameMoment(const QDateTime &left, const QDateTime &right)
{
    if (!left.isValid() || !right.isValid())
        return left.isValid() == right.isValid();
    return left == right && left.timeSpec() == right.timeSpec() && left.offsetFromUtc() == right.offsetFromUtc();
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != QMetaType::QDateTime || b.typeId() != QMetaType::QDateTime)
        return a == b;
    return sameMoment(a.toDateTime(), b.toDateTime());
}

template<typename V>
bool sameOwn(const SyncEntityV3 &a, const SyncEntityV3 &b, int local)
{
    V left{};
    V right{};
    a.readOwnProperty(local, &left);
    b.readOwnProperty(local, &right);
    return left == right;
}

// Whether the own property at `local` holds the same value in both records by the rule of
// sameValue(), read in its own type; false also for the kinds not read so, which are then compared
// as variants.
bool equalOwnValues(const SyncEntityV3 &a, const SyncEntityV3 &b, int local, int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
        return sameOwn<int>(a, b, local);
    case QMetaType::UInt:
        return sameOwn<uint>(a, b, local);
    case QMetaType::LongLong:
        return sameOwn<qint64>(a, b, local);
    case QMetaType::Double:
        return sameOwn<double>(a, b, local);
    case QMetaType::Bool:
        return sameOwn<bool>(a, b, local);
    case QMetaType::QString:
        return sameOwn<QString>(a, b, local);
    case QMetaType::QDateTime: {
        QDateTime left;
        QDateTime right;
        a.readOwnProperty(local, &left);
        b.readOwnProperty(local, &right);
        return sameMoment(left, right);
    }
    default:
        return false;
    }
}

// The own properties of a record's class that tell two of its stored forms apart: all but the
// moment of the last change and the identity and creation time the JSON form writes over them.
struct ComparedProperty
{
    int index;
    int local;
    int typeId;
};

QList<ComparedProperty> comparedProperties(const QMetaObject &meta)
{
    QList<ComparedProperty> properties;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const char *name = property.name();
        if (qstrcmp(name, "updated_at") == 0 || qstrcmp(name, "uuid") == 0 || qstrcmp(name, "created_at") == 0)
            continue;
        properties.append({i, i - meta.propertyOffset(), property.typeId()});
    }
    return properties;
}

// Two stored forms are the same record when nothing but the moment of the last change differs,
// that is when their JSON forms without updated_at agree. An order's lines are compared by the
// hundred in every change: the values are compared first, and only values that differ are compared
// in their JSON forms, which may still agree (an empty text and none are both null). The JSON form
// writes the record's uuid and creation time over properties of those names.
template<typename T>
bool sameContent(const T &a, const T &b)
{
    if (a.uuid() != b.uuid())
        return false;
    if (!sameMoment(a.created_at(), b.created_at())
        && dateTimeToIsoText(a.created_at()) != dateTimeToIsoText(b.created_at()))
        return false;
    const QMetaObject &meta = T::staticMetaObject;
    static const QList<ComparedProperty> compared = comparedProperties(meta);
    // The own positions are those of this class only when both records are of it.
    const bool ownTyped = a.entityMetaObject() == &meta && b.entityMetaObject() == &meta;
    for (const ComparedProperty &own : compared) {
        if (ownTyped && equalOwnValues(a, b, own.local, own.typeId))
            continue;
        const QMetaProperty property = meta.property(own.index);
        const QVariant left = property.readOnGadget(&a);
        const QVariant right = property.readOnGadget(&b);
        if (!sameValue(left, right) && entityJsonForm(property, left) != entityJsonForm(property, right))
            return false;
    }
    return true;
}

// The position of each record by uuid, the first one winning: lookups stay linear in the list,
// however many items an order holds.
template<typename T>
QHash<QString, qsizetype> indexByUuid(const QList<T> &records)
{
    QHash<QString, qsizetype> index;
    index.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        if (!index.contains(records[i].uuid()))
            index.insert(records[i].uuid(), i);
    return index;
}

// The given records that are new or differ from their stored form.
template<typename T>
QList<T> changedRecords(const QList<T> &given, const QList<T> &stored)
{
    const QHash<QString, qsizetype> index = indexByUuid(stored);
    QList<T> changed;
    for (const T &record : given) {
        const auto match = index.constFind(record.uuid());
        if (match == index.cend() || !sameContent(record, stored[*match]))
            changed.append(record);
    }
    return changed;
}

// Lays the changed records over the working list: the first record of the same uuid is replaced,
// a record of a new uuid is appended.
template<typename T>
void mergeInto(QList<T> &working, const QList<T> &changed)
{
    QHash<QString, qsizetype> index = indexByUuid(working);
    for (const T &record : changed) {
        const auto match = index.constFind(record.uuid());
        if (match != index.cend()) {
            working[*match] = record;
        } else {
            index.insert(record.uuid(), working.size());
            working.append(record);
        }
    }
}

template<typename T>
void overwriteByUuid(QList<T> &working, const QList<T> &results)
{
    const QHash<QString, qsizetype> index = indexByUuid(working);
    for (const T &record : results) {
        const auto match = index.constFind(record.uuid());
        if (match != index.cend())
            working[*match] = record;
    }
}

} // namespace

IChangeReceiptItem::IChangeReceiptItem(AppEnv *env, const AppServices &services, const QJsonObject &args,
                                       const QString &name)
    : IFlow(env, services, args, name)
    , journalModel(env ? &env->syncModel : nullptr)
{
}

const QStringList &IChangeReceiptItem::saleReceiptTypes()
{
    static const QStringList types{QStringLiteral("full"), QStringLiteral("advance"), QStringLiteral("pre_payment")};
    return types;
}

QFuture<QList<QJSValue>> IChangeReceiptItem::start(const LogSite &site, std::function<QList<QJSValue>()> body) const
{
    // A list longer than an order can hold names items that do not exist; it is refused before the
    // write lock is taken, so that it never keeps other flows waiting.
    const bool tooLong = args.value(QStringLiteral("uuids_array")).toArray().size() > maxOrderItems;
    const OrderFlowRun::LogSite frame{site.tag, site.file, site.function, LogLevel::Warning};
    return OrderFlowRun::start(frame, [tooLong, body = std::move(body)]() -> QList<QJSValue> {
        if (tooLong)
            throw TextException(text("Невозможно изменить заказ"), text("Позиция не найдена"));
        return body();
    });
}

QString IChangeReceiptItem::text(const char *source)
{
    return QCoreApplication::translate("ReceiptItemFlow", source);
}

void IChangeReceiptItem::requireEditableOrder(const QString &message) const
{
    auto *rules = qobject_cast<BusinessAccessService *>(businessAccessService);
    // Without the rule service nothing can vouch for the change, so it is refused.
    if (!rules)
        throw TextException(message, QString());
    const QString named = args.value(QStringLiteral("order_uuid")).toString();
    const QString selected = appEnv->order.get().uuid();
    OrderFlowRun::requireNamedOrderSelected(named, selected, message);
    // An edit that names its order is judged on that order, not on whatever is selected meanwhile.
    const BusinessRuleResult verdict = rules->check(6, QVariant(named));
    if (!verdict.allowed)
        throw TextException(message, verdict.message);
    m_order = OrderFlowRun::liveOrder(logicService, named.isEmpty() ? selected : named, message);
}

void IChangeReceiptItem::requireSelectedOrder(const QString &message) const
{
    const QString named = args.value(QStringLiteral("order_uuid")).toString();
    const Order selected = appEnv->order.get();
    OrderFlowRun::requireNamedOrderSelected(named, selected.uuid(), message);
    if (!named.isEmpty())
        m_order = selected;
}

QList<ReceiptItem> IChangeReceiptItem::ownItems(const QStringList &uuids, const QString &message) const
{
    const QString orderUuid = currentOrder().uuid();
    QSet<QString> ownReceipts;
    for (const Receipt &receipt : logicService->orderLogic(orderUuid).receipts(saleReceiptTypes()).result())
        ownReceipts.insert(receipt.uuid());
    const QList<ReceiptItem> stored = logicService->receiptItemLogic(QString()).listByUuids(uuids).result();

    const QHash<QString, qsizetype> index = indexByUuid(stored);
    QList<ReceiptItem> items;
    for (const QString &uuid : uuids) {
        const auto match = index.constFind(uuid);
        const ReceiptItem *found = match != index.cend() ? &stored[*match] : nullptr;
        if (orderUuid.isEmpty() || !found || found->deleted_at().isValid() || !ownReceipts.contains(found->receipt_uuid()))
            throw TextException(message, text("Позиция не найдена"));
        items.append(*found);
    }
    return items;
}

ReceiptItem IChangeReceiptItem::ownItem(const QString &uuid, const QString &message) const
{
    return ownItems({uuid}, message).first();
}

QString IChangeReceiptItem::amountRefusalMessage() const
{
    return text("Невозможно изменить заказ");
}

QString IChangeReceiptItem::amountRefusalDescription() const
{
    return text("Неверное количество");
}

void IChangeReceiptItem::requireBoundedOrder(const QList<ReceiptItem> &items) const
{
    const int feePercent = appEnv ? serviceFeeRule(appEnv->pointConfig.get()).percent : 0;
    qint64 sum = 0;
    qint64 lines = 0;
    for (const ReceiptItem &item : items) {
        if (item.deleted_at().isValid())
            continue;
        if (item.total() < 0 || item.total() > MoneyMath::kMaxAmount)
            throw TextException(amountRefusalMessage(), amountRefusalDescription());
        sum += item.total();
        ++lines;
    }
    // The fee is added on top of each line after the discounts, rounded per line.
    const qint64 withFee = feePercent > 0 ? sum + sum * feePercent / 10000 + lines : sum;
    if (withFee > MoneyMath::kMaxAmount)
        throw TextException(amountRefusalMessage(), amountRefusalDescription());
}

MathCoreService *IChangeReceiptItem::math() const
{
    auto *service = qobject_cast<MathCoreService *>(mathCoreService);
    if (!service)
        throw TextException(text("Невозможно изменить заказ"), text("Ошибка логики приложения"));
    return service;
}

Order IChangeReceiptItem::currentOrder() const
{
    return m_order ? *m_order : appEnv->order.get();
}

OrderContent IChangeReceiptItem::recalculate(const QList<ReceiptItem> &changedItems,
                                              const QList<ReceiptItemRecipeChange> &changedRecipeChanges, int menuId,
                                              int recipeId) const
{
    return recalculate(storedSaleContent(), changedItems, changedRecipeChanges, menuId, recipeId);
}

OrderContent IChangeReceiptItem::storedSaleContent() const
{
    OrderContent stored;
    stored.order = currentOrder();
    OrderLogic orderLogic = logicService->orderLogic(stored.order.uuid());
    stored.receipts = orderLogic.receipts(saleReceiptTypes()).result();
    stored.items = orderLogic.items(saleReceiptTypes()).result();
    stored.changes = orderLogic.receiptItemRecipeChange().result();
    if (m_holdStoredRows)
        holdStored(stored.receipts, stored.items, stored.changes, true);
    return stored;
}

OrderContent IChangeReceiptItem::recalculate(OrderContent stored, const QList<ReceiptItem> &changedItems,
                                              const QList<ReceiptItemRecipeChange> &changedRecipeChanges, int menuId,
                                              int recipeId) const
{
    MathCoreService *money = math();
    const QList<Receipt> storedReceipts = std::move(stored.receipts);
    QList<ReceiptItem> items = std::move(stored.items);
    QList<ReceiptItemRecipeChange> changes = std::move(stored.changes);

    mergeInto(items, changedItems);
    mergeInto(changes, changedRecipeChanges);
    requireBoundedOrder(items);

    // A paid receipt is settled money: it and its lines stay out of every spread, so that neither
    // their discounts nor their totals move after the payment.
    QSet<QString> paidReceipts;
    for (const Receipt &receipt : storedReceipts)
        if (receipt.is_paid())
            paidReceipts.insert(receipt.uuid());

    if (menuId != 0) {
        const DiscountSpec spec = itemGroupDiscount(items, menuId, recipeId);
        if (!spec.calcType.isEmpty() && spec.kind != QLatin1String("n_plus_one")) {
            RecalculationRequest request;
            request.discount = spec;
            for (const ReceiptItem &item : std::as_const(items)) {
                if (item.menu_id() != menuId || item.recipe_id() != recipeId || item.deleted_at().isValid()
                    || paidReceipts.contains(item.receipt_uuid()))
                    continue;
                request.content.items.append(item);
                if (!item.is_recipe_change())
                    continue;
                for (const ReceiptItemRecipeChange &change : std::as_const(changes))
                    if (change.receipt_item_uuid() == item.uuid())
                        request.content.changes.append(change);
            }
            const OrderContent result = money->recalculate(request);
            overwriteByUuid(items, result.items);
            overwriteByUuid(changes, result.changes);
        }
    }

    OrderContent content{stored.order, storedReceipts, items, changes};

    const DiscountSpec receiptSpec = receiptDiscount(storedReceipts);
    if (!receiptSpec.calcType.isEmpty()) {
        QSet<QString> paidItems;
        // The part of a fixed sum that paid receipts already carry is given: only the rest is
        // spread over the open receipts, or the order would get that part twice.
        qint64 paidShare = 0;
        for (const ReceiptItem &item : std::as_const(content.items)) {
            if (!paidReceipts.contains(item.receipt_uuid()))
                continue;
            paidItems.insert(item.uuid());
            if (!item.deleted_at().isValid())
                paidShare += item.discount_receipt();
        }

        RecalculationRequest request;
        request.content.order = content.order;
        request.discount = receiptSpec;
        const bool fixedSum = !receiptSpec.isPercent();
        if (fixedSum)
            request.discount.sum = int(std::max<qint64>(qint64(receiptSpec.sum) - paidShare, 0));
        for (const Receipt &receipt : std::as_const(content.receipts))
            if (!paidReceipts.contains(receipt.uuid()))
                request.content.receipts.append(receipt);
        for (const ReceiptItem &item : std::as_const(content.items))
            if (!paidItems.contains(item.uuid()))
                request.content.items.append(item);
        for (const ReceiptItemRecipeChange &change : std::as_const(content.changes))
            if (!paidItems.contains(change.receipt_item_uuid()))
                request.content.changes.append(change);

        const OrderContent result = money->recalculate(request);
        content.order = result.order;
        overwriteByUuid(content.receipts, result.receipts);
        // The order's fixed sum is what all its receipts carry, the paid ones included.
        if (fixedSum && result.order.updated_at() != request.content.order.updated_at()) {
            qint64 given = 0;
            for (const Receipt &receipt : std::as_const(content.receipts))
                if (!receipt.deleted_at().isValid())
                    given += receipt.discount_amount();
            content.order.setDiscountBaseSum(int(std::min(given, MoneyMath::kMaxAmount)));
        }
        overwriteByUuid(content.items, result.items);
        overwriteByUuid(content.changes, result.changes);
    }

    money->applyServiceFee(content.items, content.changes, content.receipts);
    return content;
}

DiscountSpec IChangeReceiptItem::itemGroupDiscount(const QList<ReceiptItem> &items, int menuId, int recipeId) const
{
    int counter = 0;
    double percentTotal = 0.0;
    int largestSum = 0;
    for (const ReceiptItem &item : items) {
        if (item.menu_id() != menuId || item.recipe_id() != recipeId || item.deleted_at().isValid())
            continue;
        if (item.discount_id() != 0) {
            // Read from the database rather than from the list model, which the GUI thread may be reloading.
            const Discount discount = logicService->discountLogic(item.discount_id()).discount().result();
            if (discount.id == 0)
                continue;
            DiscountSpec spec;
            spec.calcType = discount.calc_type;
            spec.percent = discount.percent;
            spec.sum = discount.sum;
            spec.scope = 0;
            spec.kind = discount.type;
            return spec;
        }
        ++counter;
        percentTotal += item.discount_base_percent();
        largestSum = std::max(largestSum, item.discount_base_sum());
    }
    DiscountSpec spec;
    spec.scope = 0;
    if (percentTotal != 0.0 && counter > 0) {
        spec.calcType = QStringLiteral("percent");
        spec.percent = int(percentTotal / counter);
    } else if (largestSum != 0) {
        spec.calcType = QStringLiteral("sum");
        spec.sum = largestSum;
    }
    return spec;
}

DiscountSpec IChangeReceiptItem::receiptDiscount(const QList<Receipt> &receipts) const
{
    int counter = 0;
    double percentTotal = 0.0;
    int sumTotal = 0;
    DiscountSpec spec;
    spec.scope = 1;
    for (const Receipt &receipt : receipts) {
        if (receipt.discount_id() != 0) {
            const Discount discount = logicService->discountLogic(receipt.discount_id()).discount().result();
            if (discount.id == 0)
                continue;
            spec.calcType = discount.calc_type;
            spec.percent = discount.percent;
            spec.sum = discount.sum;
            spec.discountId = discount.id;
            return spec;
        }
        if (receipt.discount_base_percent() != 0) {
            percentTotal += receipt.discount_base_percent();
            ++counter;
        }
        if (receipt.discount_base_sum() != 0) {
            sumTotal += receipt.discount_base_sum();
            ++counter;
        }
    }
    if (percentTotal != 0.0 && counter > 0) {
        spec.calcType = QStringLiteral("percent");
        spec.percent = int(percentTotal / counter);
    } else if (sumTotal != 0) {
        spec.calcType = QStringLiteral("sum");
        spec.sum = sumTotal;
    }
    return spec;
}

bool IChangeReceiptItem::saveOrder(const Order &order, bool publish) const
{
    if (sameContent(order, currentOrder()))
        return false;
    EntityRepo::insert(order).waitForFinished();
    journalModel->insert(order).waitForFinished();
    if (publish)
        appEnv->order.set(order);
    return true;
}

void IChangeReceiptItem::holdStored(const QList<Receipt> &receipts, const QList<ReceiptItem> &items,
                                    const QList<ReceiptItemRecipeChange> &changes, bool complete) const
{
    const QString orderUuid = currentOrder().uuid();
    m_heldReceipts = HeldStoredRows<Receipt>{orderUuid, receipts, complete};
    m_heldItems = HeldStoredRows<ReceiptItem>{orderUuid, items, complete};
    m_heldChanges = HeldStoredRows<ReceiptItemRecipeChange>{orderUuid, changes, complete};
}

template<typename T, typename Read>
QList<T> IChangeReceiptItem::changedSinceRead(const QList<T> &given, std::optional<HeldStoredRows<T>> &held, Read read) const
{
    // Used once: the save about to follow writes the table, after which the rows are stale.
    const std::optional<HeldStoredRows<T>> rows = std::exchange(held, std::nullopt);
    if (rows && rows->orderUuid == currentOrder().uuid()) {
        bool answered = rows->complete;
        if (!answered) {
            const QHash<QString, qsizetype> index = indexByUuid(rows->rows);
            answered = std::all_of(given.cbegin(), given.cend(),
                                   [&index](const T &record) { return index.contains(record.uuid()); });
        }
        if (answered)
            return changedRecords(given, rows->rows);
    }
    return changedRecords(given, read());
}

void IChangeReceiptItem::saveReceipts(const QList<Receipt> &receipts) const
{
    const QList<Receipt> changed = changedSinceRead(receipts, m_heldReceipts, [this] {
        return logicService->orderLogic(currentOrder().uuid()).receipts(saleReceiptTypes()).result();
    });
    if (changed.isEmpty())
        return;
    EntityRepo::insert(changed).waitForFinished();
    journalModel->insert(changed).waitForFinished();
}

void IChangeReceiptItem::saveReceiptItems(const QList<ReceiptItem> &items) const
{
    const QList<ReceiptItem> changed = changedSinceRead(items, m_heldItems, [this] {
        return logicService->orderLogic(currentOrder().uuid()).items(saleReceiptTypes()).result();
    });
    if (changed.isEmpty())
        return;
    EntityRepo::insert(changed).waitForFinished();
    journalModel->insert(changed).waitForFinished();
}

void IChangeReceiptItem::saveRecipeChanges(const QList<ReceiptItemRecipeChange> &changes) const
{
    const QList<ReceiptItemRecipeChange> changed = changedSinceRead(changes, m_heldChanges, [this] {
        return logicService->orderLogic(currentOrder().uuid()).receiptItemRecipeChange().result();
    });
    if (changed.isEmpty())
        return;
    EntityRepo::insert(changed).waitForFinished();
    journalModel->insert(changed).waitForFinished();
}

void IChangeReceiptItem::saveKeg(const Keg &keg, bool skipJournal) const
{
    EntityRepo::insert(keg).waitForFinished();
    if (!skipJournal)
        journalModel->insert(keg).waitForFinished();
}

void IChangeReceiptItem::saveKegActions(const QList<KegAction> &actions, bool skipJournal) const
{
    EntityRepo::insert(actions).waitForFinished();
    if (!skipJournal)
        journalModel->insert(actions).waitForFinished();
}

bool IChangeReceiptItem::skipKegJournal(const Keg &)
{
    return false;
}

bool IChangeReceiptItem::removeReceiptIfEmpty(const QString &receiptUuid, const QDateTime &now,
                                              const QList<ReceiptItem> &items, QList<Receipt> &receipts) const
{
    for (const ReceiptItem &item : items)
        if (item.receipt_uuid() == receiptUuid && !item.deleted_at().isValid())
            return false;
    for (Receipt &receipt : receipts) {
        if (receipt.uuid() == receiptUuid) {
            receipt.setDiscountAmount(0);
            receipt.setUpdatedAt(now);
            receipt.setDeletedAt(now);
            return true;
        }
    }
    Receipt receipt = logicService->receiptLogic(receiptUuid).receipt().result();
    // A receipt that cannot be read is not written back as an empty row.
    if (receipt.uuid().isEmpty())
        return false;
    receipt.setDiscountAmount(0);
    receipt.setUpdatedAt(now);
    receipt.setDeletedAt(now);
    receipts.append(receipt);
    return true;
}

ReceiptItem IChangeReceiptItem::withoutPromotion(ReceiptItem reward, const QDateTime &now)
{
    const int full = int(MoneyMath::mulRound(reward.menu_price() + reward.recipe_price(), reward.quantity()));
    reward.setDiscountAmount(0);
    reward.setDiscountId(0);
    reward.setDiscountUuid(QString());
    reward.setDiscountBasePercent(0);
    reward.setDiscountBaseSum(0);
    reward.setUpdatedAt(now);
    reward.setTotal(full - reward.discount_receipt());
    reward.setPrice(reward.quantity() != 0.0 ? int(reward.total() / reward.quantity()) : 0);
    reward.setServiceFeeAmount(0);
    return reward;
}

RepricedRecipeChanges IChangeReceiptItem::repriceRecipeChanges(const ReceiptItem &target, const ReceiptItem &source) const
{
    RepricedRecipeChanges repriced;
    for (ReceiptItemRecipeChange change : logicService->receiptItemLogic(source.uuid()).receiptItemRecipeChanges().result()) {
        if (change.is_removed()) {
            repriced.changes.append(change);
            continue;
        }
        const RecipeChangeTo option = logicService->recipeChangeToLogic(change.recipe_change_to_id()).recipeChangeTo().result();
        const RecipeChange group = logicService->recipeChangeLogic(QString()).byId(option.recipe_change_id).result();
        // Priced by the same line rule as when the modifier was chosen, so that an option taken
        // away for free stays free instead of turning into a negative amount.
        const std::optional<LineMoney::LineAmounts> bounded = LineMoney::boundedLineTotal(
            RecipeChangeKind::from(group, option), change.base_price(), change.quantity(), target.quantity());
        if (!bounded)
            throw TextException(amountRefusalMessage(), amountRefusalDescription());
        const LineMoney::LineAmounts &line = *bounded;
        // The change keeps its uuid, so writing it moves the modifier to the target item.
        change.setReceiptItemUuid(target.uuid());
        change.setPrice(line.unitPrice);
        change.setTotal(line.total);
        change.setDiscountAmount(0);
        change.setDiscountReceiptAmount(0);
        change.setServiceFeeAmount(0);
        change.setUpdatedAt(QDateTime::currentDateTimeUtc());
        repriced.changes.append(change);
        repriced.total += change.total();
    }
    return repriced;
}

QString IChangeReceiptItem::newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QList<Receipt> IChangeReceiptItem::changedReceipts(const QList<Receipt> &given, const QList<Receipt> &stored)
{
    return changedRecords(given, stored);
}

QList<ReceiptItem> IChangeReceiptItem::changedReceiptItems(const QList<ReceiptItem> &given,
                                                           const QList<ReceiptItem> &stored)
{
    return changedRecords(given, stored);
}

QList<ReceiptItemRecipeChange> IChangeReceiptItem::changedRecipeChanges(const QList<ReceiptItemRecipeChange> &given,
                                                                        const QList<ReceiptItemRecipeChange> &stored)
{
    return changedRecords(given, stored);
}

bool IChangeReceiptItem::orderChanged(const Order &given, const Order &stored)
{
    return !sameContent(given, stored);
}
