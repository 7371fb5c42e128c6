/*
 * Does the money arithmetic of an order in whole kopecks: it spreads discounts over lines, divides
 * orders, counts n+1 promotions, and spends and accrues bonuses. Static methods compute from the
 * data handed to them, while the const members first fetch menus, discounts, clients and settings
 * through the context and then call the static ones. Every route to a discount ends in spread(),
 * which clears the service fee of the lines it reprices, so the fee has to be applied after the
 * discount. Results go back as altered copies or through the lists passed in, and nothing is
 * stored here. Several lookups block until their query has finished.
 */
#include "logic/mathcoreservice.h"

#include "logic/linemoney.h"
#include "logic/moneymath.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"
#include "logic/servicefee.h"
#include "shared/alivecontinuation.h"

#include <QDateTime>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

// The discount kind for which spread() keeps a fully discounted line at 100 kopecks instead of 0.
const QString kNPlusOne = QStringLiteral("n_plus_one");

// Deleted lines stay in the lists with their deletion time set, so each loop over money has to
// skip them itself; otherwise they would take a share of the discount.
bool isLive(const ReceiptItem &item)
{
    return item.deleted_at().isNull();
}

// A whole number of kopecks from a single-precision product, or 0 when the product is not finite.
int truncFloat(float x)
{
    // Converting an infinite or NaN float to int is undefined in C++, hence the test first.
    // Cutting toward zero means a share such as 33.9 becomes 33, and the lost fraction is made up
    // later, if at all, by the caller.
    return std::isfinite(x) ? static_cast<int>(std::trunc(x)) : 0;
}

} // namespace

// The owner under which coverage is asked for, both when a receipt discount is spread and when
// bonuses are accrued, so the two read the same set of positions.
const MenuGroupOwner &MathCoreService::discountSlot()
{
    return discountOwner;
}

// Leaves both discount view models without a source. The context is kept as a plain pointer and
// has to outlive the service.
MathCoreService::MathCoreService(MathCoreContext *context, QObject *parent)
    : MathCoreService(context, nullptr, parent)
{
}

MathCoreService::MathCoreService(MathCoreContext *context, QAbstractItemModel *discounts, QObject *parent)
    : IService(parent)
    , m_context(context)
{
    m_discountReceiptItemViewModel.setSourceModel(discounts);
    m_discountReceiptViewModel.setSourceModel(discounts);
}

// Captures the context pointer rather than the service, so the returned function depends only on
// the context staying alive.
MathCoreService::MenusLookup MathCoreService::menusLookup() const
{
    const MathCoreContext *context = m_context;
    return [context](const QList<int> &menuIds) { return context->menusByIds(menuIds); };
}

// ---------------------------------------------------------------------------------------------
// Discount spreading

OrderContent MathCoreService::spreadDiscount(const MenuLookup &menuById, const RecalculationRequest &request)
{
    // spread() asks for all menus in one call, so the one-by-one lookup is wrapped into a batch.
    // Without a lookup the wrapper stays empty too, and spread() then treats each line as having
    // no menu limit.
    MenusLookup menusByIds;
    if (menuById) {
        // Capturing by reference is enough because spread() uses the function before this method
        // returns.
        menusByIds = [&menuById](const QList<int> &menuIds) {
            QHash<int, Menu> menus;
            for (int id : menuIds)
                menus.insert(id, menuById(id));
            return menus;
        };
    }
    return spread(menusByIds, request);
}

// Works in passes: find each line's base, compute raw shares, even out the rounding remainder, cut
// shares to their caps, snap the payable totals, then write the lines, receipts and order. The
// arrays share the index of the items list, so items must not be added, removed or reordered in
// between.
OrderContent MathCoreService::spread(const MenusLookup &menusByIds, const RecalculationRequest &request)
{
    OrderContent result = request.content;
    const DiscountSpec &spec = request.discount;
    const bool receiptLevel = spec.isReceiptLevel();
    const QDateTime firstTime = QDateTime::currentDateTimeUtc();
    QList<ReceiptItem> &items = result.items;
    QList<ReceiptItemRecipeChange> &changes = result.changes;
    const qsizetype count = items.size();

    QList<bool> eligible(count, false);
    QList<int> base(count, 0);
    QList<int> share(count, 0);
    QList<int> cap(count, 0);
    QHash<QString, int> recipeChangeBases;
    bool cleared = false;

    for (qsizetype i = 0; i < count; ++i) {
        ReceiptItem &item = items[i];
        if (!isLive(item))
            continue;
        // An item-level discount ignores the exclusion list. At receipt level an excluded line
        // also loses the receipt discount it already carries, or it would keep a share of a
        // discount that no longer covers it.
        if (!receiptLevel || !request.excludedItemUuids.contains(item.uuid())) {
            eligible[i] = true;
        } else if (LineMoney::hasReceiptDiscount(item, changes)) {
            LineMoney::clearReceiptDiscount(item, changes, firstTime);
            // Remembered so that the receipt and order sums are refreshed even when no line is
            // left to discount.
            cleared = true;
        }
    }

    double totalBase = 0;
    int eligibleCount = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!eligible[i])
            continue;
        const ReceiptItem &item = items[i];
        // Taken up front, before spreadRecipeChangeDiscount() rewrites the changes. A value of 0
        // later means there is nothing to spread inside this item.
        recipeChangeBases.insert(item.uuid(),
                                 item.is_recipe_change() ? LineMoney::recipeChangesBase(changes, item.uuid()) : 0);
        // A receipt discount applies to what the item's own discount has left: a discount base of
        // 1000 with an own discount of 200 gives 800 here. An item discount works on the full
        // base.
        base[i] = LineMoney::discountBase(item, changes) - (receiptLevel ? item.discount_amount() : 0);
        totalBase += base[i];
        ++eligibleCount;
    }

    // The proportional share divides by this total, so zero has to leave here. Lines keep their
    // amounts, and the receipts and the order are rewritten only for a percent or when a discount
    // was cleared above.
    if (totalBase == 0) {
        if (receiptLevel && (spec.isPercent() || cleared)) {
            setReceiptDiscountBase(result.receipts, items, spec);
            setOrderDiscountBase(result.order, result.receipts, spec);
        }
        return result;
    }

    int given = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!eligible[i])
            continue;
        // The percent is held in hundredths, so 1000 becomes 10.0 for percentOf(). Each line is
        // rounded on its own, which is why the sum can differ from the percent of the whole.
        if (spec.isPercent()) {
            share[i] = MoneyMath::percentOf(spec.percent / 100.0, base[i]);
        } else if (receiptLevel) {
            // The proportion is taken in single precision; the remainder pass below corrects it.
            const float ratio = static_cast<float>(static_cast<double>(static_cast<float>(base[i])) / totalBase);
            // With three lines of 100 and a sum of 100, each ratio is about 0.333 and each share
            // is cut to 33. That hands out 99 and leaves 1 for the remainder pass.
            share[i] = truncFloat(ratio * static_cast<float>(spec.sum));
        } else {
            // A fixed item discount gives each line the full sum, even above its base; the cap
            // below brings it down.
            share[i] = spec.sum;
        }
        given += share[i];
    }

    int target = 0;
    if (spec.isPercent())
        target = MoneyMath::percentOf(spec.percent / 100.0, static_cast<int>(std::trunc(totalBase)));
    else if (receiptLevel)
        target = spec.sum;
    else
        // Only the items that take the amount count; a deleted line in the list must not hand
        // its amount out as extra kopecks to the others.
        target = eligibleCount * spec.sum;
    // Positive when rounding handed out too little, negative when it handed out too much.
    int remainder = target - given;

    QList<qsizetype> itemOrder;
    for (qsizetype i = 0; i < count; ++i) {
        if (eligible[i])
            itemOrder.append(i);
    }
    // Spare kopecks go to the oldest lines first. The uuid breaks ties so that the same lines get
    // the same kopecks whatever order the list arrives in; without it a recalculation could move a
    // kopeck between lines created at the same moment.
    std::sort(itemOrder.begin(), itemOrder.end(), [&items](qsizetype a, qsizetype b) {
        const QDateTime &ca = items[a].created_at();
        const QDateTime &cb = items[b].created_at();
        if (ca != cb)
            return ca < cb;
        return items[a].uuid() < items[b].uuid();
    });

    // Each line moves by at most one kopeck, and a share stays between 0 and its base. Shares of
    // 33, 33, 33 with a remainder of 1 become 34, 33, 33.
    for (qsizetype i : itemOrder) {
        if (remainder == 0)
            break;
        if (remainder > 0 && share[i] < base[i]) {
            ++share[i];
            --remainder;
        } else if (remainder < 0 && share[i] > 0) {
            --share[i];
            ++remainder;
        }
    }

    // The positions are looked up together, each once: an order holds many lines of the same few
    // positions, and those the menu no longer offers are read from the database.
    QList<int> menuIds;
    QSet<int> seenMenus;
    for (qsizetype i : itemOrder) {
        if (!seenMenus.contains(items[i].menu_id())) {
            seenMenus.insert(items[i].menu_id());
            menuIds.append(items[i].menu_id());
        }
    }
    const QHash<int, Menu> menus = menusByIds ? menusByIds(menuIds) : QHash<int, Menu>();
    const Menu noMenu;
    // The menu's limit covers both discounts of a line together. With a limit of 20%, a full
    // amount of 1000 and 150 already given by the other discount, 200 is allowed in total and 50
    // remains as room. A line whose menu was not found may be discounted by 100%.
    for (qsizetype i : itemOrder) {
        const ReceiptItem &item = items[i];
        const auto held = menus.constFind(item.menu_id());
        const Menu &menu = held == menus.cend() ? noMenu : held.value();
        const double limit = menu.isValid() ? menu.max_discount_percent() : 100.0;
        const int otherDiscount = receiptLevel ? item.discount_amount() : item.discount_receipt();
        const int lineAmount = receiptLevel ? base[i] + otherDiscount : base[i];
        int room = std::max(MoneyMath::percentOf(limit, lineAmount) - otherDiscount, 0);
        // The minimum price is per unit. At 300 and a quantity of 2 the line may not go below 600,
        // so a base of 1000 leaves at most 400 for the discount.
        if (item.min_price() > 0) {
            const int floor = static_cast<int>(MoneyMath::mulRound(item.min_price(), item.quantity()));
            room = std::min(room, std::max(base[i] - floor, 0));
        }
        cap[i] = std::max(std::min(room, base[i]), 0);
        // What the cap cuts off is not handed to other lines in this loop, so a fixed sum can end
        // up smaller than asked.
        share[i] = std::min(share[i], cap[i]);
    }

    // Snapping works on what is paid, not on the discount. Each entry holds the quantity, the
    // payable total, the lowest total (whole cap taken) and the highest (no discount). Entries
    // follow itemOrder, which the loop reading them back relies on.
    QList<MoneyMath::SnapEntry> entries;
    entries.reserve(itemOrder.size());
    for (qsizetype i : itemOrder)
        entries.append({items[i].quantity(), base[i] - share[i], base[i] - cap[i], base[i]});
    // Rewrites the totals in place, so each share has to be derived again as base minus total.
    MoneyMath::snapTotals(entries);
    for (qsizetype k = 0; k < itemOrder.size(); ++k)
        share[itemOrder[k]] = base[itemOrder[k]] - entries[k].total;

    const QDateTime secondTime = QDateTime::currentDateTimeUtc();
    for (qsizetype i = 0; i < count; ++i) {
        if (!eligible[i])
            continue;
        ReceiptItem &item = items[i];
        bool writeAmounts = true;
        int amount = 0;
        if (receiptLevel) {
            item.setDiscountReceipt(share[i]);
            // A line already brought to zero by its own discount has nothing to reprice. It gets
            // its receipt share, but its price, total and fee stay as they are.
            writeAmounts = base[i] != 0;
            amount = std::max(base[i] - share[i], 0);
        } else {
            item.setDiscountAmount(share[i]);
            // The base percent and the base sum exclude each other: setting one clears the other,
            // so a line does not keep the terms of an earlier discount.
            if (spec.isPercent()) {
                item.setDiscountBasePercent(static_cast<double>(spec.percent));
                item.setDiscountBaseSum(0);
            } else {
                item.setDiscountBaseSum(share[i]);
                item.setDiscountBasePercent(0.0);
            }
            amount = std::max(base[i] - share[i], 0);
            // A promotion's free line still costs one rouble.
            if (amount == 0 && spec.kind == kNPlusOne)
                amount = 100;
        }
        if (writeAmounts) {
            // The amount is free of the service fee, so the stored fee is reset with it. A caller
            // that needs the fee has to apply it again afterwards, as recalculateOrder() does.
            item.setPrice(LineMoney::unitPrice(amount, item.quantity()));
            item.setTotal(amount);
            item.setServiceFeeAmount(0);
        }
        const int recipeChangeBase = recipeChangeBases.value(item.uuid());
        if (item.is_recipe_change() && recipeChangeBase != 0)
            spreadRecipeChangeDiscount(changes, item.uuid(), base[i], spec, recipeChangeBase);
        item.setUpdatedAt(secondTime);
    }

    // The order matters: the order's sum is added up from the discount amounts that the first call
    // has just written to the receipts.
    if (receiptLevel) {
        setReceiptDiscountBase(result.receipts, items, spec);
        setOrderDiscountBase(result.order, result.receipts, spec);
    }
    return result;
}

// Passes the item's discount on to its recipe changes in two steps: first the part that falls on
// all changes together, then each change's portion of it. At 10%, changes of 150 and 50 have a
// base of 200 and a part of 20, which splits into 15 and 5. Fractions are cut per change and no
// remainder is handed out.
void MathCoreService::spreadRecipeChangeDiscount(QList<ReceiptItemRecipeChange> &changes, const QString &itemUuid,
                                                 int itemBase, const DiscountSpec &spec, int recipeChangeBase)
{
    const int b = recipeChangeBase;
    float m = 0;
    if (spec.isPercent())
        m = static_cast<float>(MoneyMath::percentOf(spec.percent / 100.0, b));
    else if (itemBase != 0)
        m = (static_cast<float>(b) / static_cast<float>(itemBase)) * static_cast<float>(spec.sum);
    // An item whose own discount covers it whole has no base to share a fixed sum by; its
    // changes then take nothing, which keeps their amount before discounts unchanged.

    for (ReceiptItemRecipeChange &change : changes) {
        if (change.receipt_item_uuid() != itemUuid || change.is_removed())
            continue;
        const int itemDiscount = change.discount_amount();
        const int receiptDiscount = change.discount_receipt_amount();
        // Rebuilds the earlier amounts from the current total. A total of 100 with a receipt
        // discount of 10, a fee of 5 and an item discount of 20 gives 105 after the item discount
        // and 125 before both discounts.
        const int afterItemDiscount = change.total() + receiptDiscount - change.service_fee_amount();
        const int full = afterItemDiscount + itemDiscount;
        if (spec.isReceiptLevel()) {
            const float ratio = b != 0 ? static_cast<float>(afterItemDiscount) / static_cast<float>(b) : 0.0f;
            const int part = truncFloat(m * ratio);
            change.setDiscountReceiptAmount(part);
            // The old receipt part is added back as the new one is taken off, so repeated
            // recalculation replaces the discount instead of piling it up. The item branch does
            // the same with its own part.
            change.setTotal(change.total() - part + receiptDiscount);
        } else {
            const float ratio = b != 0 ? static_cast<float>(full) / static_cast<float>(b) : 0.0f;
            const int part = truncFloat(m * ratio);
            change.setDiscountAmount(part);
            change.setTotal(change.total() - part + itemDiscount);
        }
        // The change's total still contains its service fee, unlike the item's after spreading, so
        // the fee is taken out before the unit price is derived.
        change.setPrice(LineMoney::unitPrice(change.total() - change.service_fee_amount(), change.quantity()));
        change.setUpdatedAt(QDateTime::currentDateTimeUtc());
    }
}

// Stores what the live lines really received, not what was asked for. If a sum of 100 was capped
// to 80 across the lines, the receipt records 80. A receipt without live lines records 0.
void MathCoreService::setReceiptDiscountBase(QList<Receipt> &receipts, const QList<ReceiptItem> &items,
                                             const DiscountSpec &spec)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (Receipt &receipt : receipts) {
        int sum = 0;
        for (const ReceiptItem &item : items) {
            if (item.receipt_uuid() == receipt.uuid() && isLive(item))
                sum += item.discount_receipt();
        }
        receipt.setDiscountAmount(sum);
        if (spec.isPercent()) {
            receipt.setDiscountBasePercent(spec.percent);
            receipt.setDiscountBaseSum(0);
        } else {
            receipt.setDiscountBaseSum(sum);
            receipt.setDiscountBasePercent(0);
        }
        receipt.setUpdatedAt(now);
    }
}

// Adds up the discount amounts of the order's receipts that are not deleted, so
// setReceiptDiscountBase() has to run first. For a percent only the percent is kept and the sum is
// cleared.
void MathCoreService::setOrderDiscountBase(Order &order, const QList<Receipt> &receipts, const DiscountSpec &spec)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int sum = 0;
    for (const Receipt &receipt : receipts) {
        if (receipt.order_uuid() == order.uuid() && receipt.deleted_at().isNull())
            sum += receipt.discount_amount();
    }
    if (spec.isPercent()) {
        order.setDiscountBasePercent(spec.percent);
        order.setDiscountBaseSum(0);
    } else {
        order.setDiscountBaseSum(sum);
        order.setDiscountBasePercent(0);
    }
    order.setUpdatedAt(now);
}

// ---------------------------------------------------------------------------------------------
// Divided orders

DiscountSpec MathCoreService::receiptSumDiscount(const MathCoreContext &context, const QList<Receipt> &receipts)
{
    // The first receipt with a valid fixed-sum discount decides, and later receipts are not looked
    // at. An empty calcType tells the caller that there is none.
    DiscountSpec spec;
    spec.scope = 1;
    for (const Receipt &receipt : receipts) {
        if (receipt.discount_id() == 0)
            continue;
        const Discount discount = context.discountById(receipt.discount_id());
        if (discount.isValid() && discount.calc_type == QLatin1String("sum")) {
            spec.calcType = discount.calc_type;
            spec.percent = discount.percent;
            spec.sum = discount.sum;
            return spec;
        }
    }
    return spec;
}

// Splits the lines into selected and remaining ones and, for a fixed-sum discount, puts the whole
// sum on the remaining ones. With 300 on three equal lines and one selected, the other two carry
// 150 each if their caps allow. A percent needs no such step, since a line's percentage does not
// depend on its neighbours.
OrderBundle MathCoreService::recalculateOrder(const MathCoreContext &context, const SplitRequest &request)
{
    OrderBundle bundle;
    bundle.order = request.content.order;
    bundle.receipts = request.content.receipts;
    bundle.changes = request.content.changes;
    for (const ReceiptItem &item : request.content.items) {
        if (request.selectedItemUuids.contains(item.uuid()))
            bundle.selectedItems.append(item);
        else
            bundle.remainingItems.append(item);
    }

    const DiscountSpec spec = receiptSumDiscount(context, bundle.receipts);
    // Without a fixed-sum discount the lines go back as they came, with their discounts and
    // service fees untouched.
    if (spec.calcType.isEmpty())
        return bundle;

    bundle.discountRespread = true;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Has to happen before the changes are copied into the request below. Otherwise spread() would
    // return the changes of the selected lines with their old receipt discount, and that copy
    // replaces the bundle's.
    for (ReceiptItem &item : bundle.selectedItems)
        LineMoney::clearReceiptDiscount(item, bundle.changes, now);

    RecalculationRequest respread;
    respread.content.order = request.content.order;
    respread.content.receipts = request.content.receipts;
    respread.content.items = bundle.remainingItems;
    respread.content.changes = bundle.changes;
    respread.discount = spec;
    const auto menusByIds = [&context](const QList<int> &menuIds) { return context.menusByIds(menuIds); };
    // The class name is needed because the local variable hides the method. Going to spread()
    // directly skips the coverage lookup of recalculate(), so each live remaining line takes part.
    const OrderContent spread = MathCoreService::spread(menusByIds, respread);
    bundle.remainingItems = spread.items;
    bundle.changes = spread.changes;
    bundle.receipts = spread.receipts;
    bundle.order = spread.order;

    // The fee comes last because it depends on the discounted amounts and spread() has reset it.
    // Both groups share one list of changes, which each call updates in place.
    const ServiceFeeRule rule = serviceFeeRule(context.pointConfig());
    applyServiceFeeToItems(rule, bundle.selectedItems, bundle.changes, bundle.receipts);
    applyServiceFeeToItems(rule, bundle.remainingItems, bundle.changes, bundle.receipts);
    return bundle;
}

OrderBundle MathCoreService::recalculateOrder(const SplitRequest &request) const
{
    return recalculateOrder(*m_context, request);
}

Menu MathCoreService::menuById(int menuId) const
{
    return m_context->menuById(menuId);
}

// ---------------------------------------------------------------------------------------------
// Recalculation, coverage and prices

OrderContent MathCoreService::recalculate(const RecalculationRequest &request) const
{
    // The copy is needed because the exclusion list grows below. For a receipt discount, live
    // lines outside the coverage are excluded; coverage supplied by the caller is used as it is
    // and saves the lookups.
    RecalculationRequest copy = request;
    if (copy.discount.isReceiptLevel()) {
        const QSet<QString> covered = copy.coveredItemUuids
                                          ? *copy.coveredItemUuids
                                          : coveredItems(copy.discount.discountId, copy.content.order.client_uuid(),
                                                         copy.content.items);
        for (const ReceiptItem &item : copy.content.items) {
            if (isLive(item) && !covered.contains(item.uuid()))
                copy.excludedItemUuids.insert(item.uuid());
        }
    }
    return spread(menusLookup(), copy);
}

// Runs a single line through the same path as a whole order, with only the changes that belong to
// it, so caps and rounding match those of an order recalculation.
OrderContent MathCoreService::applyItemDiscount(const ReceiptItem &item, const Discount &discount,
                                                const QList<ReceiptItemRecipeChange> &changes) const
{
    RecalculationRequest request;
    ReceiptItem copy = item;
    // The cap of an item discount subtracts the line's receipt discount from its room, so the copy
    // starts without one.
    copy.setDiscountReceipt(0);
    request.content.items.append(copy);
    for (const ReceiptItemRecipeChange &change : changes) {
        if (change.receipt_item_uuid() == item.uuid())
            request.content.changes.append(change);
    }
    request.discount.calcType = discount.calc_type;
    request.discount.percent = discount.percent;
    request.discount.sum = discount.sum;
    request.discount.scope = 0;
    request.discount.kind = discount.type;
    request.discount.discountId = 0;

    OrderContent result = recalculate(request);
    // spread() knows only the terms of the discount, not which record they came from, so the link
    // to the discount is put on the line here.
    if (!result.items.isEmpty()) {
        ReceiptItem &first = result.items.first();
        first.setDiscountId(discount.id);
        first.setDiscountUuid(discount.uuid);
        first.setUpdatedAt(QDateTime::currentDateTimeUtc());
    }
    return result;
}

// Answers with the uuids of live lines only. A discount id of 0 stands for the client's own
// discount; if that yields no id either, no restriction applies and each live line counts as
// covered.
QSet<QString> MathCoreService::coveredItems(int discountId, const QString &clientUuid,
                                            const QList<ReceiptItem> &items) const
{
    QList<ReceiptItem> live;
    for (const ReceiptItem &item : items) {
        if (isLive(item))
            live.append(item);
    }
    if (discountId == 0)
        discountId = clientDiscount(m_context->client(clientUuid)).id;

    QSet<QString> covered;
    if (discountId == 0) {
        for (const ReceiptItem &item : live)
            covered.insert(item.uuid());
        return covered;
    }
    const QSet<QString> keys = discountPositionKeys(discountId, discountSlot(), live);
    // Coverage is decided per position, so two lines with the same position key are covered or
    // left out together.
    for (const ReceiptItem &item : live) {
        if (keys.contains(MenuApplicability::positionKey(item)))
            covered.insert(item.uuid());
    }
    return covered;
}

// An order without live lines answers false: having nothing to cover is different from a discount
// that misses each line present.
bool MathCoreService::discountCoversNoItem(int discountId, const QString &clientUuid,
                                           const QList<ReceiptItem> &items) const
{
    if (std::none_of(items.cbegin(), items.cend(), isLive))
        return false;
    return coveredItems(discountId, clientUuid, items).isEmpty();
}

QSet<QString> MathCoreService::discountPositionKeys(int discountId, const MenuGroupOwner &slot,
                                                    const QList<ReceiptItem> &items) const
{
    return m_context->coveredPositions(discountId, slot, items);
}

// Only an active discount of the simple client type qualifies. Otherwise a default record comes
// back, which callers recognise by isValid() or by its id.
Discount MathCoreService::clientDiscount(const Client &client) const
{
    if (!client.isValid())
        return {};
    const Discount discount = m_context->discount(client.discount_id());
    if (discount.isValid() && discount.is_active && discount.type == QLatin1String("client_simple"))
        return discount;
    return {};
}

void MathCoreService::applyServiceFee(QList<ReceiptItem> &items, QList<ReceiptItemRecipeChange> &changes,
                                      const QList<Receipt> &receipts) const
{
    applyServiceFeeToItems(serviceFeeRule(m_context->pointConfig()), items, changes, receipts);
}

// The changes can be read only after the item has arrived, so the second read starts inside the
// first continuation and the nested future is flattened. The item is captured by value because the
// inner continuation runs after the outer one has returned.
QFuture<int> MathCoreService::itemDiscountBase(const QString &itemUuid) const
{
    return unwrapOnce(thenOnce(ReceiptItemLogic(itemUuid)
        .item(), [itemUuid](const ReceiptItem &item) {
            return thenOnce(ReceiptItemLogic(itemUuid).receiptItemRecipeChanges(), [item](const QList<ReceiptItemRecipeChange> &changes) {
                    return LineMoney::discountBase(item, changes);
                });
        }));
}

LinePrice MathCoreService::itemPrices(const Menu &menu, const QString &nomenclatureType, int recipeId,
                                      double quantity, int freePrice, bool skipRecipe) const
{
    // A recipe id of 0 means the position has no recipe, and no query is made for it.
    const Recipe recipe = recipeId != 0 ? m_context->recipe(recipeId) : Recipe();
    return LinePrice::forMenu(menu, nomenclatureType, recipe, quantity, freePrice, skipRecipe);
}

RecipeChangeKind MathCoreService::recipeChangeKind(int recipeChangeToId) const
{
    const RecipeChangeTo option = m_context->recipeChangeToById(recipeChangeToId);
    // The option has to be read first, because it holds the id of the recipe change it belongs to.
    const RecipeChange change = m_context->recipeChangeById(option.recipe_change_id);
    return RecipeChangeKind::from(change, option);
}

// ---------------------------------------------------------------------------------------------
// n+1 promotions

QMap<int, MathCoreService::PromotionCount> MathCoreService::countPromotions(const QList<ReceiptItem> &items,
                                                                            const QMap<int, Discount> &discounts,
                                                                            const NPlusOneTriggers &triggers)
{
    // Sums quantities, not lines. If promotion 7 is active and its position appears with 3 paid
    // units and 1 unit carrying discount 7, the result for 7 is 3 triggers and 1 reward.
    // Promotions that are not active in the given map get no entry.
    QMap<int, PromotionCount> counts;
    // A long order holds many lines of the same few positions: each position's promotions are
    // looked up once.
    QHash<QPair<int, int>, QSet<int>> triggeredByPosition;
    for (const ReceiptItem &item : items) {
        const double quantity = item.quantity();
        const int own = item.discount_id();
        if (discounts.value(own).is_active)
            counts[own].rewards += quantity;
        const QPair<int, int> position(item.menu_id(), item.recipe_id());
        auto triggered = triggeredByPosition.constFind(position);
        if (triggered == triggeredByPosition.cend())
            triggered =
                triggeredByPosition.insert(position, triggers.triggeredDiscounts(item.menu_id(), item.recipe_id()));
        for (int id : *triggered) {
            // A reward never triggers its own promotion, but it may trigger another one.
            if (id != own && discounts.value(id).is_active)
                counts[id].triggers += quantity;
        }
    }
    return counts;
}

// The rewards already taken and the new one must all be paid for. With n = 5, one reward taken and
// 3 units carried over, 7 triggers give 10 against the required 10 and the reward is granted; 6
// triggers are not enough. An n of 0 would make the requirement 0 and grant it without a purchase.
bool MathCoreService::rewardAvailable(int discountId, double n, const PromotionUsageData &usage)
{
    if (n <= 0)
        return false;
    const PromotionCount count = usage.counts.value(discountId);
    const double carried = usage.remaining.value(discountId);
    return count.triggers + carried >= (count.rewards + 1) * n;
}

MathCoreService::PromotionUsageData MathCoreService::promotionUsageData(const QString &orderUuid,
                                                                        const QString &clientUuid) const
{
    PromotionUsageData usage;
    const Client client = m_context->client(clientUuid);
    const QList<ReceiptItem> items = m_context->promoItems(orderUuid);
    // Carried-over units belong to a known client. For an order without one the map stays empty
    // and only the order's own lines count.
    if (!client.uuid().isEmpty())
        usage.remaining = m_context->nPlusOneRemainByClient(client.uuid());
    usage.counts = countPromotions(items, m_context->discountsPromo(), m_context->menusPromo());
    return usage;
}

// Judges the order currently selected in the environment, so the answer changes with the
// selection. An unknown discount is refused.
bool MathCoreService::canApplyReward(int discountId) const
{
    const Discount discount = m_context->discount(discountId);
    if (!discount.isValid())
        return false;
    const Order order = m_context->selectedOrder();
    return rewardAvailable(discountId, discount.n_plus_one_quantity,
                           promotionUsageData(order.uuid(), order.client_uuid()));
}

// A line that is no reward, or has no promotion behind it, is allowed without a lookup.
bool MathCoreService::isRewardAllowed(bool isReward, int discountId) const
{
    return isReward && discountId != 0 ? canApplyReward(discountId) : true;
}

// Builds the counter rows a sale (positive sign) or a return (negative sign) leaves behind,
// without storing them. With n = 5, 6 triggers and 1 reward, the total moves by 6 and the
// remainder by 6 - 5 = 1; the opposite sign takes the same amounts back.
QList<NPlusOneToClient> MathCoreService::promotionCounters(const QString &clientUuid, const QList<ReceiptItem> &items,
                                                           int sign) const
{
    QList<NPlusOneToClient> rows;
    if (clientUuid.isEmpty() || items.isEmpty())
        return rows;
    if (m_context->client(clientUuid).uuid().isEmpty())
        return rows;
    const QMap<int, Discount> discounts = m_context->discountsPromo();
    const QMap<int, PromotionCount> counts = countPromotions(items, discounts, m_context->menusPromo());
    if (counts.isEmpty())
        return rows;

    // Quantities are doubles, so a tiny residue from summing them is treated as zero.
    const auto negligible = [](double x) { return std::abs(x) <= 1e-12; };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Discount discount = discounts.value(it.key());
        if (!discount.isValid())
            continue;
        const double triggers = it->triggers;
        const double used = discount.n_plus_one_quantity * it->rewards;
        if (negligible(triggers) && negligible(used))
            continue;
        NPlusOneToClient row = m_context->nPlusOneByDiscountAndClient(discount.id, clientUuid);
        // An empty uuid means the client has no counter for this promotion yet. A new row starts
        // at zero, so the additions below serve new and existing rows alike.
        if (row.uuid().isEmpty()) {
            // A return that takes back no reward creates no counter.
            if (sign < 0 && negligible(used))
                continue;
            row.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
            row.setDiscountUuid(discount.uuid);
            row.setClientUuid(clientUuid);
            row.setTotalQuantity(0);
            row.setRemainQuantity(0);
            row.setDeletedAt({});
            row.setCreatedAt(now);
        }
        row.setTotalQuantity(row.total_quantity() + sign * triggers);
        row.setRemainQuantity(row.remain_quantity() + sign * (triggers - used));
        row.setUpdatedAt(now);
        rows.append(row);
    }
    return rows;
}

// The counts serve only to find which promotions the items touch. Counters that already exist are
// returned unchanged, and none are created.
QList<NPlusOneToClient> MathCoreService::clientCountersForItems(const QString &clientUuid,
                                                                const QList<ReceiptItem> &items) const
{
    QList<NPlusOneToClient> rows;
    if (clientUuid.isEmpty() || items.isEmpty())
        return rows;
    const QMap<int, PromotionCount> counts =
        countPromotions(items, m_context->discountsPromo(), m_context->menusPromo());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const NPlusOneToClient row = m_context->nPlusOneByDiscountAndClient(it.key(), clientUuid);
        if (!row.uuid().isEmpty())
            rows.append(row);
    }
    return rows;
}

// Tells whether the next item is the free one, given how many are already there. With quantities
// [2], two present items make the third free (3 % 3 = 0), while a fourth is paid (4 % 3 = 1). Only
// the first element of the list is read.
bool MathCoreService::completesPromotionGroup(int count, const QJsonArray &quantities)
{
    // Without a usable n nothing is free: an empty or malformed list must not make every item free,
    // and n + 1 must never be zero.
    const int n = quantities.isEmpty() ? 0 : quantities.first().toInt(0);
    if (n <= 0)
        return false;
    return (count + 1) % (n + 1) == 0;
}

bool MathCoreService::isNPlusOneFreeItem(const QString &receiptUuid, int menuId, int recipeId, bool enabled,
                                         const QJsonArray &quantities) const
{
    if (!enabled)
        return false;
    // Blocks the calling thread until the receipt's items have been read, which is why the
    // disabled case leaves earlier.
    const int count = static_cast<int>(ReceiptLogic(receiptUuid).groupsItems(menuId, recipeId).result().size());
    return completesPromotionGroup(count, quantities);
}

bool MathCoreService::isNPlusOneFreeItemForOrder(const Order &order, const Menu &menu, int recipeId, bool enabled,
                                                 const QJsonArray &quantities) const
{
    if (!enabled)
        return false;
    // An order can have several receipts, so the one matching the menu's legal entity and taxation
    // is looked up first. This wait comes on top of the one in isNPlusOneFreeItem().
    const Receipt receipt =
        ReceiptLogic(QString()).search(order.uuid(), menu.legal_entity_uuid(), menu.taxation()).result();
    return isNPlusOneFreeItem(receipt.uuid(), menu.id(), recipeId, true, quantities);
}

// ---------------------------------------------------------------------------------------------
// Client discounts and the bonus programme

MathCoreService::ClientDiscountPercent MathCoreService::clientDiscountPercent(const Client &client) const
{
    // found tells a client without a discount from one whose discount is 0%. In a stepped discount
    // the step reached by the client's total spending replaces the base percent; if no valid step
    // is found, the base percent stays.
    ClientDiscountPercent result;
    const Discount discount = clientDiscount(client);
    if (!discount.isValid())
        return result;
    result.found = true;
    result.percent = discount.percent;
    if (discount.is_steps) {
        const DiscountStep step = m_context->discountStepByAmount(discount.id, client.total_spent());
        if (step.isValid())
            result.percent = step.percent;
    }
    return result;
}

// Folds a missing client, a missing discount and a real 0% into the same 0. The percent is in
// hundredths, as stored in the discount.
int MathCoreService::clientDiscountPercentByUuid(const QString &clientUuid) const
{
    if (clientUuid.isEmpty())
        return 0;
    const Client client = m_context->client(clientUuid);
    if (client.uuid().isEmpty())
        return 0;
    const ClientDiscountPercent result = clientDiscountPercent(client);
    return result.found ? result.percent : 0;
}

// In per-item mode the fee counts as part of the line's price. A total of 1100 with a fee of 100
// gives 1100 in that mode and 1000 in the others.
int MathCoreService::netLineAmount(const ReceiptItem &item, const PointConfig &config)
{
    return config.service_fee_receipt_mode == QLatin1String("per_item") ? item.total()
                                                                       : item.total() - item.service_fee_amount();
}

// Spreads the bonus in proportion to the line totals, within each line's cap, then lowers prices
// and totals; add = false computes shares the same way but gives the amount back. The caps can
// hold less than the amount, and the excess is then not spent.
QList<ReceiptItem> MathCoreService::spendBonus(const QList<ReceiptItem> &items, int amount, bool add) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int sumTotals = 0;
    for (const ReceiptItem &item : items)
        sumTotals += item.total();
    // Also keeps the division by the sum of totals below from meeting zero.
    if (amount <= 0 || sumTotals <= 0)
        return items;

    const PointConfig settings = m_context->pointConfig();
    const qsizetype count = items.size();
    QList<int> caps(count, 0);
    QList<int> shares(count, 0);
    for (qsizetype i = 0; i < count; ++i) {
        const ReceiptItem &item = items[i];
        const Menu menu = m_context->menuById(item.menu_id());
        // The limit is cut to a whole percent, so 33.9 allows 33%. A line without a valid menu may
        // be paid by bonus in full.
        const double limit = menu.isValid() ? std::trunc(menu.max_expense_bonus_percent()) : 100.0;
        int c = MoneyMath::percentOf(limit, item.total() - item.service_fee_amount());
        if (item.min_price() > 0) {
            const int floor = static_cast<int>(MoneyMath::mulRound(item.min_price(), item.quantity()));
            // The bonus may not push the line below its minimum price times quantity; a line
            // already at or under that floor gets a cap of 0.
            c = std::min(c, std::max(0, netLineAmount(item, settings) - floor));
        }
        caps[i] = std::max(0, c);
    }

    int rest = amount;
    for (qsizetype i = 0; i < count; ++i) {
        // Totals of 300 and 700 with an amount of 100 give 30 and 70. If the second line is capped
        // at 50, a rest of 20 is left over for the next pass.
        const float s = static_cast<float>(items[i].total()) / static_cast<float>(sumTotals)
            * static_cast<float>(amount);
        const int rounded = std::isfinite(s) ? static_cast<int>(std::round(s)) : 0;
        shares[i] = std::max(0, std::min(caps[i], rounded));
        rest -= shares[i];
    }
    // Fills the rest into lines that still have room, starting from the last one. In the case
    // above the first line rises from 30 to 50 if its cap allows.
    for (qsizetype i = count - 1; i >= 0 && rest > 0; --i) {
        const int more = std::min(caps[i] - shares[i], rest);
        shares[i] += more;
        rest -= more;
    }
    // Rounding can also hand out too much: two equal lines and an amount of 101 give 51 each, so
    // the last one drops to 50.
    for (qsizetype i = count - 1; i >= 0 && rest < 0; --i) {
        const int take = std::min(shares[i], -rest);
        shares[i] -= take;
        rest += take;
    }

    // Only a new spend is fitted to the fiscal lines; giving a bonus back uses the proportional
    // shares as they are.
    if (add)
        fitBonusToFiscalLines(items, caps, shares);

    QList<ReceiptItem> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        ReceiptItem item = items[i];
        // Only this call's share moves the line: the bonus the item already carried is already
        // out of its price and total.
        const int delta = add ? shares[i] : -shares[i];
        item.setExpenseBonus(item.expense_bonus() + delta);
        // A line without quantity has no unit price to lower.
        const double perUnit = delta / item.quantity();
        // The price moves by the rounded amount per unit, while the total moves by the exact
        // amount. With a quantity of 2 and a share of 100, the price falls by 50 and the total by
        // 100.
        item.setPrice(item.price() - (std::isfinite(perUnit) ? static_cast<int>(MoneyMath::roundToInt(perUnit)) : 0));
        item.setTotal(item.total() - delta);
        item.setUpdatedAt(now);
        result.append(item);
    }
    return result;
}

// Groups the item indexes by the fiscal line they are printed on, waiting for one query per
// distinct receipt. The receipt's uuid is part of the key so that equal line keys of two receipts
// do not merge.
QList<QList<int>> MathCoreService::fiscalLineGroups(const QList<ReceiptItem> &items) const
{
    const bool grouped = m_context->pointConfig().is_group_receipt_item;
    QHash<QString, QString> lineOf;
    QSet<QString> receiptsSeen;
    for (const ReceiptItem &item : items) {
        const QString receiptUuid = item.receipt_uuid();
        if (receiptsSeen.contains(receiptUuid))
            continue;
        receiptsSeen.insert(receiptUuid);
        const QHash<QString, QString> lines = ReceiptLogic(receiptUuid).kktLines(grouped).result();
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            lineOf.insert(it.key(), receiptUuid + QLatin1Char('/') + it.value());
    }

    QList<QList<int>> groups;
    QHash<QString, qsizetype> groupOfKey;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An item that appears on no fiscal line is keyed by its own uuid and so forms a group of
        // its own. Each index lands in exactly one group, and no group is empty.
        const QString key = lineOf.value(items[i].uuid(), items[i].uuid());
        auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.cend()) {
            groupOfKey.insert(key, groups.size());
            groups.append(QList<int>{static_cast<int>(i)});
        } else {
            groups[*found].append(static_cast<int>(i));
        }
    }
    return groups;
}

// Adjusts the shares in place so that items printed as one fiscal line can also share one unit
// price. The caps must have the same order and length as the items.
void MathCoreService::fitBonusToFiscalLines(const QList<ReceiptItem> &items, const QList<int> &caps,
                                            QList<int> &shares) const
{
    const PointConfig settings = m_context->pointConfig();
    QList<int> net(items.size(), 0);
    for (qsizetype i = 0; i < items.size(); ++i)
        net[i] = netLineAmount(items[i], settings) - items[i].expense_bonus();

    const QList<QList<int>> groups = fiscalLineGroups(items);
    QList<MoneyMath::SnapEntry> entries;
    for (const QList<int> &group : groups) {
        // One entry stands for a whole fiscal line: its lowest total is reached when each member
        // takes its full cap, its highest when none takes a bonus.
        MoneyMath::SnapEntry entry;
        for (int i : group) {
            entry.quantity += items[i].quantity();
            entry.total += net[i] - shares[i];
            entry.lowest += net[i] - caps[i];
            entry.highest += net[i];
        }
        entries.append(entry);
    }
    // Snapping overwrites the totals, so the wanted ones are kept to tell which lines were pushed
    // below them.
    const QList<MoneyMath::SnapEntry> wanted = entries;
    int left = MoneyMath::snapTotals(entries);
    for (qsizetype g = 0; g < entries.size() && left > 0; ++g) {
        MoneyMath::SnapEntry &entry = entries[g];
        if (entry.total >= wanted[g].total)
            continue;
        // Looks upward for the next total the quantity can produce, without passing the amount due
        // before this bonus. The step may exceed what is left, which then ends the outer loop.
        int j = entry.total + 1;
        while (j <= entry.highest && !MoneyMath::isReachable(j, entry.quantity))
            ++j;
        if (j <= entry.highest) {
            left -= j - entry.total;
            entry.total = j;
        }
    }

    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QList<int> &group = groups[g];
        const MoneyMath::SnapEntry &entry = entries[g];
        if (group.size() == 1) {
            // A line with a single item needs no common price, so its share follows directly from
            // the snapped total.
            shares[group.first()] = net[group.first()] - entry.total;
            continue;
        }
        const int first = group.first();
        // The lower bound keeps a zero quantity from dividing by zero. The first member's price
        // after its share is the preferred price for the group.
        const double q = std::max(items[first].quantity(), 1e-6);
        const int preferred = static_cast<int>((net[first] - shares[first]) / q);
        const std::optional<int> price = MoneyMath::unitPriceRange(entry.total, entry.quantity, preferred);
        bool fitted = false;
        if (price) {
            QList<int> newShares;
            int others = 0;
            fitted = true;
            // All members but the last are priced at the common unit price, and the last takes
            // what remains, so the parts add up exactly to the line's total. A total of 1000 at
            // 333 for three single units gives 333, 333 and 334.
            for (qsizetype k = 0; k < group.size(); ++k) {
                const int member = group[k];
                int part = 0;
                if (k + 1 < group.size()) {
                    part = static_cast<int>(MoneyMath::mulRound(*price, items[member].quantity()));
                    others += part;
                } else {
                    part = entry.total - others;
                }
                const int share = net[member] - part;
                // One share below zero or above its cap rejects the price for the whole group. The
                // new shares are collected separately so that a rejected attempt leaves the old
                // ones intact.
                if (share < 0 || share > caps[member])
                    fitted = false;
                newShares.append(share);
            }
            if (fitted) {
                for (qsizetype k = 0; k < group.size(); ++k)
                    shares[group[k]] = newShares[k];
            }
        }
        // Without a usable common price the members are snapped individually, starting from the
        // proportional shares and not from the group's snapped total.
        if (!fitted) {
            QList<MoneyMath::SnapEntry> members;
            for (int member : group)
                members.append({items[member].quantity(), net[member] - shares[member], net[member] - caps[member],
                                net[member]});
            MoneyMath::snapTotals(members);
            for (qsizetype k = 0; k < group.size(); ++k)
                shares[group[k]] = net[group[k]] - members[k].total;
        }
    }
}

// The most a programme may accrue on these items: its fixed sum plus the percent of each covered
// line. It is 0 for an inactive programme or when no position is covered.
int MathCoreService::accrualLimit(const Discount &programme, const DiscountStep &step,
                                  const QList<ReceiptItem> &items) const
{
    if (!programme.isValid() || !programme.is_active)
        return 0;
    const QSet<QString> keys = discountPositionKeys(programme.id, discountSlot(), items);
    if (keys.isEmpty())
        return 0;
    int percent = programme.percent;
    // This test comes before the step is read, so a base percent of 0 limits the accrual to the
    // fixed sum even in a stepped programme. accrueBonus() then has nothing left for its percent
    // part.
    if (percent == 0)
        return programme.sum;
    if (programme.is_steps && step.isValid())
        percent = step.percent;
    int limit = programme.sum;
    for (const ReceiptItem &item : items) {
        if (!keys.contains(MenuApplicability::positionKey(item)))
            continue;
        const Menu menu = m_context->menuById(item.menu_id());
        // The menu's limit is brought to the hundredths used by the programme's percent, with
        // 10000 meaning 100%. A programme percent of 500 against a menu limit of 3.0 becomes 300,
        // or 3% of the line without its service fee.
        const int menuLimit = menu.isValid() ? static_cast<int>(menu.max_replenishment_bonus_percent() * 100) : 10000;
        limit += MoneyMath::percentOf(std::min(percent, menuLimit) / 100.0, item.total() - item.service_fee_amount());
    }
    return limit;
}

// Writes a fresh bonus to each line, replacing the old one, so a second call does not add up.
// Uncovered lines are reset to 0, whereas an invalid or inactive programme returns the items with
// their earlier bonuses.
QList<ReceiptItem> MathCoreService::accrueBonus(const QList<ReceiptItem> &items, const Discount &programme,
                                                const DiscountStep &step) const
{
    if (!programme.isValid() || !programme.is_active)
        return items;
    const int limit = accrualLimit(programme, step, items);
    const QSet<QString> keys = discountPositionKeys(programme.id, discountSlot(), items);
    int percent = programme.percent;
    if (programme.is_steps && step.isValid())
        percent = step.percent;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The programme's fixed sum is granted once per call, as the limit counts it, on the first
    // covered line.
    int given = programme.sum;
    // The running amount above already includes the fixed sum because the limit does too. With a
    // sum of 100 and a limit of 400, the percent parts may add up to 300.
    bool fixedSumGiven = false;

    QList<ReceiptItem> result;
    result.reserve(items.size());
    for (ReceiptItem item : items) {
        if (keys.isEmpty() || !keys.contains(MenuApplicability::positionKey(item))) {
            item.setReplenishmentBonus(0);
        } else {
            const Menu menu = m_context->menuById(item.menu_id());
            const double menuLimit = menu.isValid() ? menu.max_replenishment_bonus_percent() : 100.0;
            int bonus = 0;
            // The line gets the smallest of the menu's limit, the programme's percent and what is
            // left under the accrual limit.
            if (percent != 0) {
                const int base = item.total() - item.service_fee_amount();
                // The menu's limit is read in whole hundredths by the accrual limit, so the sum of the
                // lines can reach the limit a kopeck early; a line never takes bonus away.
                bonus = std::max(0, std::min({MoneyMath::percentOf(menuLimit, base),
                                              MoneyMath::percentOf(percent / 100.0, base), limit - given}));
                given += bonus;
            }
            // Lies outside the percent branch, so a programme that has only a fixed sum still
            // grants it.
            if (!fixedSumGiven) {
                bonus += programme.sum;
                fixedSumGiven = true;
            }
            item.setReplenishmentBonus(bonus);
        }
        item.setUpdatedAt(now);
        result.append(item);
    }
    return result;
}

// Adds up what each line could take, using the lower of the menu's and the programme's limit.
// Without a valid programme only the menu limits. spendBonus() does not read the programme's
// limit, so an amount meant to respect it has to be bounded by this result beforehand.
int MathCoreService::maxSpendableBonus(const QList<ReceiptItem> &items, const Discount &programme) const
{
    const PointConfig settings = m_context->pointConfig();
    const double programmeLimit = programme.isValid() ? programme.maximum_payment_with_bonus : 10000.0;
    int total = 0;
    for (const ReceiptItem &item : items) {
        const Menu menu = m_context->menuById(item.menu_id());
        const double menuLimit = menu.isValid() ? menu.max_expense_bonus_percent() * 100 : 10000.0;
        int spendable =
            MoneyMath::percentOf(std::min(menuLimit, programmeLimit) / 100, item.total() - item.service_fee_amount());
        // The same minimum price floor as in spendBonus(), so the sum does not count a bonus that
        // the line could not take.
        if (item.min_price() > 0) {
            const int floor = static_cast<int>(MoneyMath::mulRound(item.min_price(), item.quantity()));
            spendable = std::min(spendable, std::max(0, netLineAmount(item, settings) - floor));
        }
        total += spendable;
    }
    return total;
}
