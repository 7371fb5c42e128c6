#include <QtTest>

#include "fakemathcorecontext.h"
#include "logic/linemoney.h"
#include "logic/mathcoreservice.h"
#include "logic/moneymath.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(DiscountSpec)

namespace {

struct SpreadCase
{
    QList<ReceiptItem> items;
    QList<ReceiptItemRecipeChange> changes;
    DiscountSpec spec;
    QSet<QString> excluded;
};

DiscountSpec receiptSum(int sum)
{
    return {QStringLiteral("sum"), 0, sum, 1, QString(), 0};
}

DiscountSpec receiptPercent(int hundredths)
{
    return {QStringLiteral("percent"), hundredths, 0, 1, QString(), 0};
}

DiscountSpec itemSum(int sum, const QString &kind = QString())
{
    return {QStringLiteral("sum"), 0, sum, 0, kind, 0};
}

DiscountSpec itemPercent(int hundredths)
{
    return {QStringLiteral("percent"), hundredths, 0, 0, QString(), 0};
}

Receipt makeReceipt(const QString &uuid, const QString &orderUuid = QStringLiteral("o1"))
{
    Receipt receipt;
    receipt.setUuid(uuid);
    receipt.setOrderUuid(orderUuid);
    return receipt;
}

Order makeOrder(const QString &uuid = QStringLiteral("o1"))
{
    Order order;
    order.setUuid(uuid);
    return order;
}

Discount makeDiscount(int id, const QString &type, const QString &calcType, int percent, int sum, bool active = true)
{
    Discount d;
    d.id = id;
    d.uuid = QStringLiteral("d-%1").arg(id);
    d.type = type;
    d.calc_type = calcType;
    d.percent = percent;
    d.sum = sum;
    d.is_active = active;
    return d;
}

QList<int> field(const QList<ReceiptItem> &items, int (ReceiptItem::*getter)() const)
{
    QList<int> values;
    for (const ReceiptItem &item : items)
        values << (item.*getter)();
    return values;
}

} // namespace

class TestMathCore : public QObject
{
    Q_OBJECT
private slots:
    void spread_data();
    void spread();
    void spreadWritesReceiptAndOrderBases();
    void excludedItemLosesReceiptDiscount();
    void itemAmountIgnoresDeletedLines();
    void spreadOverRecipeChangesKeepsTheirBase();
    void recalculateExcludesUncoveredPositions();
    void applyItemDiscountTakesOnlyItsChanges();
    void pricesAndRecipeChangeKind();
    void dividedOrderRespreadsFixedSum();
    void dividedOrderWithoutSumDiscountOnlySplits();
    void promotionCounts();
    void rewardAvailability_data();
    void rewardAvailability();
    void promotionGroup_data();
    void promotionGroup();
    void promotionCounters();
    void clientDiscountPercent_data();
    void clientDiscountPercent();
    void accrualGrantsFixedSumOnce();
    void maxSpendableBonus();
    void randomOrdersAddUp();
};

void TestMathCore::spread_data()
{
    QTest::addColumn<QList<ReceiptItem>>("items");
    QTest::addColumn<DiscountSpec>("spec");
    QTest::addColumn<QList<int>>("shares");
    QTest::addColumn<QList<int>>("totals");

    {
        // Single-precision shares 1100 and 3899; the kopeck left goes to the older item.
        QList<ReceiptItem> items{makeItem("a", 2200, 1, "r1", 1, 0), makeItem("b", 7800, 1, "r1", 1, 1)};
        QTest::newRow("fixed receipt sum") << items << receiptSum(5000) << QList<int>{1101, 3899}
                                           << QList<int>{1099, 3901};
    }
    {
        QList<ReceiptItem> items{makeItem("c", 333, 1, "r1", 1, 2), makeItem("a", 333, 1, "r1", 1, 0),
                                 makeItem("b", 333, 1, "r1", 1, 1)};
        QTest::newRow("percent remainder to the oldest") << items << receiptPercent(1000) << QList<int>{33, 34, 33}
                                                          << QList<int>{300, 299, 300};
    }
    {
        QList<ReceiptItem> items{makeItem("b", 333, 1, "r1", 1, 0), makeItem("a", 333, 1, "r1", 1, 0),
                                 makeItem("c", 333, 1, "r1", 1, 0)};
        QTest::newRow("equal times ordered by uuid") << items << receiptPercent(1000) << QList<int>{33, 34, 33}
                                                      << QList<int>{300, 299, 300};
    }
    {
        QList<ReceiptItem> items{makeItem("a", 333, 3)};
        QTest::newRow("total moved to a reachable one") << items << receiptPercent(1000) << QList<int>{99}
                                                         << QList<int>{900};
    }
    {
        QList<ReceiptItem> items{makeItem("a", 1000, 1, "r1", 2)};
        QTest::newRow("menu limit caps the share") << items << receiptPercent(5000) << QList<int>{200}
                                                    << QList<int>{800};
    }
    {
        QList<ReceiptItem> items{makeItem("a", 1000, 2)};
        items[0].setMinPrice(900);
        QTest::newRow("minimum price caps the share") << items << receiptPercent(5000) << QList<int>{200}
                                                       << QList<int>{1800};
    }
    {
        QList<ReceiptItem> items{makeItem("a", 1000, 1, "r1", 2)};
        items[0].setDiscountAmount(150);
        items[0].setTotal(850);
        QTest::newRow("limit covers both discounts") << items << receiptPercent(5000) << QList<int>{50}
                                                      << QList<int>{800};
    }
    {
        QList<ReceiptItem> items{makeItem("a", 500, 1)};
        QTest::newRow("free n+1 line costs a rouble") << items << itemSum(500, QStringLiteral("n_plus_one"))
                                                       << QList<int>{500} << QList<int>{100};
    }
    {
        QList<ReceiptItem> items{makeItem("a", 1005, 1)};
        QTest::newRow("item percent") << items << itemPercent(1000) << QList<int>{101} << QList<int>{904};
    }
}

void TestMathCore::spread()
{
    QFETCH(QList<ReceiptItem>, items);
    QFETCH(DiscountSpec, spec);
    QFETCH(QList<int>, shares);
    QFETCH(QList<int>, totals);
    QHash<int, Menu> menus{{1, makeMenu(1)}, {2, makeMenu(2, 20.0)}};
    RecalculationRequest request;
    request.content.order = makeOrder();
    request.content.receipts = {makeReceipt("r1")};
    request.content.items = items;
    request.discount = spec;
    const OrderContent result =
        MathCoreService::spreadDiscount([&menus](int id) { return menus.value(id); }, request);
    QCOMPARE(field(result.items, spec.isReceiptLevel() ? &ReceiptItem::discount_receipt : &ReceiptItem::discount_amount),
             shares);
    QCOMPARE(field(result.items, &ReceiptItem::total), totals);
    for (const ReceiptItem &item : result.items) {
        QCOMPARE(item.service_fee_amount(), 0);
        QVERIFY(MoneyMath::isReachable(item.total(), item.quantity()));
    }
}

void TestMathCore::spreadWritesReceiptAndOrderBases()
{
    RecalculationRequest request;
    request.content.order = makeOrder();
    request.content.receipts = {makeReceipt("r1"), makeReceipt("r2")};
    request.content.items = {makeItem("a", 2200, 1, "r1", 1, 0), makeItem("b", 7800, 1, "r2", 1, 1)};
    request.discount = receiptSum(5000);
    const OrderContent result = MathCoreService::spreadDiscount({}, request);
    QCOMPARE(result.receipts[0].discount_amount(), 1101);
    QCOMPARE(result.receipts[0].discount_base_sum(), 1101);
    QCOMPARE(result.receipts[1].discount_amount(), 3899);
    QCOMPARE(result.order.discount_base_sum(), 5000);
    QCOMPARE(result.order.discount_base_percent(), 0);

    request.discount = receiptPercent(1000);
    const OrderContent percent = MathCoreService::spreadDiscount({}, request);
    QCOMPARE(percent.receipts[0].discount_base_percent(), 1000);
    QCOMPARE(percent.receipts[0].discount_base_sum(), 0);
    QCOMPARE(percent.order.discount_base_percent(), 1000);
}

void TestMathCore::excludedItemLosesReceiptDiscount()
{
    RecalculationRequest request;
    request.content.order = makeOrder();
    request.content.receipts = {makeReceipt("r1")};
    request.content.items = {makeItem("a", 1000, 1), makeItem("b", 1000, 1), makeItem("c", 1000, 1)};
    request.content.items[0].setDiscountReceipt(100);
    request.content.items[0].setTotal(900);
    request.content.items[2].setDeletedAt(QDateTime::currentDateTimeUtc());
    request.content.items[2].setDiscountReceipt(100);
    request.content.items[2].setTotal(900);
    request.discount = receiptSum(300);
    request.excludedItemUuids = {QStringLiteral("a")};
    const OrderContent result = MathCoreService::spreadDiscount({}, request);
    QCOMPARE(field(result.items, &ReceiptItem::discount_receipt), (QList<int>{0, 300, 100}));
    QCOMPARE(field(result.items, &ReceiptItem::total), (QList<int>{1000, 700, 900}));
    QCOMPARE(result.receipts[0].discount_amount(), 300);
}

void TestMathCore::itemAmountIgnoresDeletedLines()
{
    // A deleted line in the list must not raise the others' discount by a kopeck each.
    RecalculationRequest request;
    request.content.items = {makeItem("a", 1000, 1), makeItem("b", 1000, 1), makeItem("c", 1000, 1)};
    request.content.items[2].setDeletedAt(QDateTime::currentDateTimeUtc());
    request.discount = itemSum(200);
    const OrderContent result = MathCoreService::spreadDiscount({}, request);
    QCOMPARE(field(result.items, &ReceiptItem::discount_amount), (QList<int>{200, 200, 0}));
    QCOMPARE(field(result.items, &ReceiptItem::discount_base_sum), (QList<int>{200, 200, 0}));
    QCOMPARE(field(result.items, &ReceiptItem::total), (QList<int>{800, 800, 1000}));
}

void TestMathCore::spreadOverRecipeChangesKeepsTheirBase()
{
    RecalculationRequest request;
    request.content.order = makeOrder();
    request.content.receipts = {makeReceipt("r1")};
    ReceiptItem item = makeItem("a", 25000, 2);
    item.setIsRecipeChange(true);
    item.setTotal(53000);
    ReceiptItemRecipeChange change;
    change.setUuid(QStringLiteral("ch"));
    change.setReceiptItemUuid(QStringLiteral("a"));
    change.setTotal(3000);
    change.setQuantity(1);
    request.content.items = {item, makeItem("b", 47000, 1)};
    request.content.changes = {change};
    for (const DiscountSpec &spec : {receiptSum(10000), receiptPercent(1000), itemPercent(1000), itemSum(5300)}) {
        request.discount = spec;
        const OrderContent result = MathCoreService::spreadDiscount({}, request);
        QCOMPARE(LineMoney::recipeChangesBase(result.changes, QStringLiteral("a")), 3000);
        QCOMPARE(LineMoney::discountBase(result.items[0], result.changes), 53000);
        const ReceiptItemRecipeChange &spread = result.changes[0];
        QVERIFY(spread.discount_amount() + spread.discount_receipt_amount() > 0);
    }
}

void TestMathCore::recalculateExcludesUncoveredPositions()
{
    FakeMathCoreContext context;
    Client client;
    client.setUuid(QStringLiteral("cl"));
    client.setDiscountId(7);
    context.clients.insert(client.uuid(), client);
    context.discounts.insert(7, makeDiscount(7, "client_simple", "percent", 1000, 0));
    context.covered.insert(7, {QStringLiteral("1-0")});
    MathCoreService service(&context);

    RecalculationRequest request;
    request.content.order = makeOrder();
    request.content.order.setClientUuid(QStringLiteral("cl"));
    request.content.receipts = {makeReceipt("r1")};
    request.content.items = {makeItem("a", 1000, 1, "r1", 1), makeItem("b", 1000, 1, "r1", 2),
                             makeItem("c", 1000, 1, "r1", 2)};
    request.content.items[2].setDeletedAt(QDateTime::currentDateTimeUtc());
    request.discount = receiptPercent(1000);
    OrderContent result = service.recalculate(request);
    QCOMPARE(field(result.items, &ReceiptItem::discount_receipt), (QList<int>{100, 0, 0}));
    QVERIFY(!service.discountCoversNoItem(0, QStringLiteral("cl"), request.content.items));

    // An inactive client discount leaves every live item eligible.
    context.discounts[7].is_active = false;
    result = service.recalculate(request);
    QCOMPARE(field(result.items, &ReceiptItem::discount_receipt), (QList<int>{100, 100, 0}));

    // Item-level discounts leave the exclusions alone.
    request.discount = itemPercent(1000);
    result = service.recalculate(request);
    QCOMPARE(field(result.items, &ReceiptItem::discount_amount), (QList<int>{100, 100, 0}));

    // A discount whose positions match none of the items covers nothing; deleted items only: false.
    context.covered.insert(9, {QStringLiteral("5-0")});
    QVERIFY(service.discountCoversNoItem(9, QString(), request.content.items));
    QVERIFY(!service.discountCoversNoItem(9, QString(), {request.content.items[2]}));
}

void TestMathCore::applyItemDiscountTakesOnlyItsChanges()
{
    FakeMathCoreContext context;
    MathCoreService service(&context);
    ReceiptItem item = makeItem("a", 1000, 1);
    item.setDiscountReceipt(100);
    item.setTotal(900);
    ReceiptItemRecipeChange own;
    own.setUuid(QStringLiteral("own"));
    own.setReceiptItemUuid(QStringLiteral("a"));
    ReceiptItemRecipeChange other;
    other.setUuid(QStringLiteral("other"));
    other.setReceiptItemUuid(QStringLiteral("b"));
    const OrderContent result =
        service.applyItemDiscount(item, makeDiscount(3, "simple", "percent", 1500, 40), {other, own});
    QCOMPARE(result.items.size(), 1);
    QCOMPARE(result.items[0].discount_receipt(), 0);
    QCOMPARE(result.items[0].discount_amount(), 150);
    QCOMPARE(result.items[0].discount_id(), 3);
    QCOMPARE(result.items[0].discount_uuid(), QStringLiteral("d-3"));
    QCOMPARE(result.changes.size(), 1);
    QCOMPARE(result.changes[0].uuid(), QStringLiteral("own"));
}

void TestMathCore::pricesAndRecipeChangeKind()
{
    FakeMathCoreContext context;
    Recipe recipe;
    recipe.id = 7;
    recipe.price = 1000;
    recipe.quantity_in = 3;
    context.recipes.insert(7, recipe);
    RecipeChange group;
    group.id = 2;
    group.type = QStringLiteral("change");
    context.recipeChanges.insert(2, group);
    RecipeChangeTo option;
    option.id = 5;
    option.recipe_change_id = 2;
    option.is_sub_free = true;
    context.recipeChangeOptions.insert(5, option);
    MathCoreService service(&context);
    Menu menu = makeMenu(1);
    menu.setPrice(500);

    QCOMPARE(service.itemPrices(menu, QStringLiteral("recipe"), 7, 2, 0, false).recipe_price, 333);
    context.queries = 0;
    QCOMPARE(service.itemPrices(menu, QStringLiteral("recipe"), 0, 2, 0, false).recipe_price, 0);
    QCOMPARE(context.queries, 0);

    const RecipeChangeKind kind = service.recipeChangeKind(5);
    QVERIFY(kind.isChange && kind.isSubFree);
    const RecipeChangeKind unknown = service.recipeChangeKind(99);
    QVERIFY(!unknown.isChange && !unknown.isSubFree);
}

void TestMathCore::dividedOrderRespreadsFixedSum()
{
    FakeMathCoreContext context;
    context.discounts.insert(4, makeDiscount(4, "simple", "sum", 0, 5000));
    context.settings.is_service_fee_enabled = true;
    context.settings.service_fee_percent = 1000;

    RecalculationRequest before;
    before.content.order = makeOrder();
    before.content.receipts = {makeReceipt("r1")};
    before.content.receipts[0].setDiscountId(4);
    before.content.items = {makeItem("a", 2200, 1, "r1", 1, 0), makeItem("b", 7800, 1, "r1", 1, 1),
                            makeItem("c", 10000, 1, "r1", 1, 2)};
    before.discount = receiptSum(5000);
    const OrderContent spread = MathCoreService::spreadDiscount({}, before);

    SplitRequest split;
    split.content = spread;
    split.selectedItemUuids = {QStringLiteral("c")};
    const OrderBundle bundle = MathCoreService::recalculateOrder(context, split);
    QVERIFY(bundle.discountRespread);
    QCOMPARE(bundle.selectedItems.size(), 1);
    QCOMPARE(bundle.selectedItems[0].discount_receipt(), 0);
    QCOMPARE(bundle.selectedItems[0].total(), 11000);
    QCOMPARE(field(bundle.remainingItems, &ReceiptItem::discount_receipt), (QList<int>{1101, 3899}));
    QCOMPARE(field(bundle.remainingItems, &ReceiptItem::service_fee_amount), (QList<int>{110, 390}));
    QCOMPARE(bundle.receipts[0].discount_amount(), 5000);
    QCOMPARE(bundle.order.discount_base_sum(), 5000);

    // Every item leaving: nothing to spread over, the bases stay, the leaving items are cleared.
    split.selectedItemUuids = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const OrderBundle all = MathCoreService::recalculateOrder(context, split);
    QVERIFY(all.remainingItems.isEmpty());
    QCOMPARE(field(all.selectedItems, &ReceiptItem::discount_receipt), (QList<int>{0, 0, 0}));
    QCOMPARE(all.receipts[0].discount_amount(), spread.receipts[0].discount_amount());
}

void TestMathCore::dividedOrderWithoutSumDiscountOnlySplits()
{
    FakeMathCoreContext context;
    context.discounts.insert(4, makeDiscount(4, "simple", "percent", 1000, 0));
    SplitRequest split;
    split.content.order = makeOrder();
    split.content.receipts = {makeReceipt("r1")};
    split.content.receipts[0].setDiscountId(4);
    split.content.items = {makeItem("a", 1000, 1), makeItem("b", 1000, 1)};
    split.content.items[0].setTotal(900);
    split.selectedItemUuids = {QStringLiteral("b")};
    const OrderBundle bundle = MathCoreService::recalculateOrder(context, split);
    QVERIFY(!bundle.discountRespread);
    QCOMPARE(bundle.remainingItems.size(), 1);
    QCOMPARE(bundle.remainingItems[0].total(), 900);
    QCOMPARE(bundle.selectedItems[0].uuid(), QStringLiteral("b"));
}

void TestMathCore::promotionCounts()
{
    QMap<int, Discount> discounts{{10, makeDiscount(10, "n_plus_one", "sum", 0, 0)},
                                  {11, makeDiscount(11, "n_plus_one", "sum", 0, 0)},
                                  {12, makeDiscount(12, "n_plus_one", "sum", 0, 0, false)}};
    NPlusOneTriggers triggers;
    triggers.positions.insert(QStringLiteral("1-0"), 10);
    triggers.positions.insert(QStringLiteral("1-0"), 11);
    triggers.positions.insert(QStringLiteral("1-0"), 12);
    triggers.wholeMenu.insert(11);
    QList<ReceiptItem> items{makeItem("a", 100, 0.5, "r1", 1), makeItem("b", 100, 1, "r1", 1),
                             makeItem("c", 100, 2, "r1", 2)};
    items[1].setDiscountId(10);
    const auto counts = MathCoreService::countPromotions(items, discounts, triggers);
    QCOMPARE(counts.value(10).triggers, 0.5);
    QCOMPARE(counts.value(10).rewards, 1.0);
    QCOMPARE(counts.value(11).triggers, 3.5);
    QCOMPARE(counts.value(11).rewards, 0.0);
    QVERIFY(!counts.contains(12));
}

void TestMathCore::rewardAvailability_data()
{
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("triggers");
    QTest::addColumn<double>("rewards");
    QTest::addColumn<double>("carried");
    QTest::addColumn<bool>("available");
    QTest::newRow("carried units complete the group") << 3.0 << 2.0 << 0.0 << 1.0 << true;
    QTest::newRow("one reward already taken") << 3.0 << 2.0 << 1.0 << 1.0 << false;
    QTest::newRow("n zero") << 0.0 << 10.0 << 0.0 << 0.0 << false;
    QTest::newRow("nothing counted") << 1.0 << 0.0 << 0.0 << 0.0 << false;
}

void TestMathCore::rewardAvailability()
{
    QFETCH(double, n);
    QFETCH(double, triggers);
    QFETCH(double, rewards);
    QFETCH(double, carried);
    QFETCH(bool, available);
    MathCoreService::PromotionUsageData usage;
    if (triggers > 0 || rewards > 0)
        usage.counts.insert(5, {triggers, rewards});
    if (carried > 0)
        usage.remaining.insert(5, carried);
    QCOMPARE(MathCoreService::rewardAvailable(5, n, usage), available);
}

void TestMathCore::promotionGroup_data()
{
    QTest::addColumn<QJsonArray>("quantities");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("free");
    QTest::newRow("first of 2+1") << QJsonArray{2} << 0 << false;
    QTest::newRow("second of 2+1") << QJsonArray{2} << 1 << false;
    QTest::newRow("third of 2+1 is free") << QJsonArray{2} << 2 << true;
    QTest::newRow("sixth of 2+1 is free") << QJsonArray{2} << 5 << true;
    QTest::newRow("empty list frees nothing") << QJsonArray{} << 0 << false;
    QTest::newRow("text is malformed") << QJsonArray{QStringLiteral("2")} << 2 << false;
    QTest::newRow("fraction is malformed") << QJsonArray{2.5} << 2 << false;
    QTest::newRow("n zero frees nothing") << QJsonArray{0} << 0 << false;
    QTest::newRow("n minus one never divides by zero") << QJsonArray{-1} << 0 << false;
}

void TestMathCore::promotionGroup()
{
    QFETCH(QJsonArray, quantities);
    QFETCH(int, count);
    QFETCH(bool, free);
    QCOMPARE(MathCoreService::completesPromotionGroup(count, quantities), free);
}

void TestMathCore::promotionCounters()
{
    FakeMathCoreContext context;
    Client client;
    client.setUuid(QStringLiteral("cl"));
    context.clients.insert(client.uuid(), client);
    Discount promo = makeDiscount(10, "n_plus_one", "sum", 0, 0);
    promo.n_plus_one_quantity = 2;
    context.discounts.insert(10, promo);
    context.triggers.positions.insert(QStringLiteral("1-0"), 10);
    MathCoreService service(&context);

    QList<ReceiptItem> items{makeItem("a", 100, 3, "r1", 1), makeItem("b", 100, 1, "r1", 2)};
    items[1].setDiscountId(10);
    QList<NPlusOneToClient> rows = service.promotionCounters(QStringLiteral("cl"), items, 1);
    QCOMPARE(rows.size(), 1);
    QVERIFY(!rows[0].uuid().isEmpty());
    QCOMPARE(rows[0].discount_uuid(), QStringLiteral("d-10"));
    QCOMPARE(rows[0].total_quantity(), 3.0);
    QCOMPARE(rows[0].remain_quantity(), 1.0);

    // A return that takes back no reward creates no counter.
    QVERIFY(service.promotionCounters(QStringLiteral("cl"), {items[0]}, -1).isEmpty());
    QVERIFY(service.promotionCounters(QString(), items, 1).isEmpty());
    QVERIFY(service.promotionCounters(QStringLiteral("nobody"), items, 1).isEmpty());

    NPlusOneToClient existing;
    existing.setUuid(QStringLiteral("row"));
    existing.setTotalQuantity(10);
    existing.setRemainQuantity(4);
    context.counters.insert(QStringLiteral("10/cl"), existing);
    rows = service.promotionCounters(QStringLiteral("cl"), items, -1);
    QCOMPARE(rows[0].uuid(), QStringLiteral("row"));
    QCOMPARE(rows[0].total_quantity(), 7.0);
    QCOMPARE(rows[0].remain_quantity(), 3.0);
}

void TestMathCore::clientDiscountPercent_data()
{
    QTest::addColumn<bool>("steps");
    QTest::addColumn<int>("totalSpent");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("percent");
    QTest::newRow("plain") << false << 0 << "client_simple" << true << 500;
    QTest::newRow("step above threshold") << true << 20001 << "client_simple" << true << 1500;
    QTest::newRow("step at its threshold does not apply") << true << 20000 << "client_simple" << true << 1000;
    QTest::newRow("below every step") << true << 100 << "client_simple" << true << 500;
    QTest::newRow("bonus programme is no client discount") << false << 0 << "client_bonus" << false << 0;
}

void TestMathCore::clientDiscountPercent()
{
    QFETCH(bool, steps);
    QFETCH(int, totalSpent);
    QFETCH(QString, type);
    QFETCH(bool, found);
    QFETCH(int, percent);
    FakeMathCoreContext context;
    Discount discount = makeDiscount(7, type, "percent", 500, 0);
    discount.is_steps = steps;
    context.discounts.insert(7, discount);
    DiscountStep low;
    low.id = 1;
    low.percent = 1000;
    low.up_amount = 10000;
    DiscountStep high;
    high.id = 2;
    high.percent = 1500;
    high.up_amount = 20000;
    context.steps.insert(7, {low, high});
    Client client;
    client.setUuid(QStringLiteral("cl"));
    client.setDiscountId(7);
    client.setTotalSpent(totalSpent);
    context.clients.insert(client.uuid(), client);
    MathCoreService service(&context);
    const auto result = service.clientDiscountPercent(client);
    QCOMPARE(result.found, found);
    if (found)
        QCOMPARE(result.percent, percent);
    QCOMPARE(service.clientDiscountPercentByUuid(QStringLiteral("cl")), percent);
    QCOMPARE(service.clientDiscountPercentByUuid(QStringLiteral("nobody")), 0);
    context.queries = 0;
    QCOMPARE(service.clientDiscountPercentByUuid(QString()), 0);
    QCOMPARE(context.queries, 0);
}

void TestMathCore::accrualGrantsFixedSumOnce()
{
    FakeMathCoreContext context;
    context.menus.insert(1, makeMenu(1));
    Discount programme = makeDiscount(20, "client_bonus", "percent", 500, 300);
    context.covered.insert(20, {QStringLiteral("1-0")});
    MathCoreService service(&context);
    const QList<ReceiptItem> items{makeItem("a", 1000, 1, "r1", 1), makeItem("b", 2000, 1, "r1", 1),
                                   makeItem("c", 3000, 1, "r1", 2)};
    QCOMPARE(service.accrualLimit(programme, {}, items), 300 + 50 + 100);
    const QList<ReceiptItem> accrued = service.accrueBonus(items, programme, {});
    QCOMPARE(field(accrued, &ReceiptItem::replenishment_bonus), (QList<int>{350, 100, 0}));

    // A programme without a percent accrues its fixed sum, once.
    programme.percent = 0;
    QCOMPARE(service.accrualLimit(programme, {}, items), 300);
    QCOMPARE(field(service.accrueBonus(items, programme, {}), &ReceiptItem::replenishment_bonus),
             (QList<int>{300, 0, 0}));

    programme.is_active = false;
    QCOMPARE(service.accrueBonus(items, programme, {}).first().changed_mask(), items.first().changed_mask());
    QCOMPARE(service.accrualLimit(programme, {}, items), 0);
}

void TestMathCore::maxSpendableBonus()
{
    FakeMathCoreContext context;
    Menu halfBonus = makeMenu(1);
    halfBonus.setMaxExpenseBonusPercent(50.0);
    context.menus.insert(1, halfBonus);
    MathCoreService service(&context);
    QList<ReceiptItem> items{makeItem("a", 1000, 1, "r1", 1), makeItem("b", 125, 2, "r1", 2)};
    items[1].setMinPrice(100);
    Discount programme = makeDiscount(20, "client_bonus", "percent", 0, 0);
    programme.maximum_payment_with_bonus = 8000;
    QCOMPARE(service.maxSpendableBonus(items, programme), 500 + 50);
    QCOMPARE(service.maxSpendableBonus(items, Discount()), 500 + 50);
}

void TestMathCore::randomOrdersAddUp()
{
    // Whatever the discount and fee, the discount given is the one asked for (less only where a
    // line's cap stops it, never more), the item totals add up to the receipt's total and no
    // amount goes negative.
    QRandomGenerator random(20260101);
    FakeMathCoreContext context;
    for (int id = 1; id <= 4; ++id)
        context.menus.insert(id, makeMenu(id, id == 4 ? 30.0 : 100.0));
    MathCoreService service(&context);
    for (int round = 0; round < 400; ++round) {
        RecalculationRequest request;
        request.content.order = makeOrder();
        request.content.receipts = {makeReceipt("r1")};
        const int count = 1 + random.bounded(8);
        for (int i = 0; i < count; ++i) {
            const double quantity = QList<double>{1, 2, 3, 0.5, 0.333, 1.25, 7}[random.bounded(7)];
            ReceiptItem item = makeItem(QStringLiteral("i%1").arg(i), 1 + random.bounded(50000), quantity, "r1",
                                        1 + random.bounded(4), random.bounded(5));
            item.setTotal(static_cast<int>(MoneyMath::mulRound(item.menu_price(), quantity)));
            if (random.bounded(4) == 0)
                item.setMinPrice(item.menu_price() / 2);
            if (random.bounded(6) == 0)
                item.setDeletedAt(QDateTime::currentDateTimeUtc());
            request.content.items.append(item);
        }
        int baseSum = 0;
        for (const ReceiptItem &item : request.content.items) {
            if (item.deleted_at().isNull())
                baseSum += item.total();
        }
        const bool percent = random.bounded(2) == 0;
        request.discount = percent ? receiptPercent(random.bounded(10001))
                                   : receiptSum(random.bounded(baseSum + 1000));
        context.settings.is_service_fee_enabled = random.bounded(2) == 0;
        context.settings.service_fee_percent = random.bounded(2000);
        context.settings.service_fee_receipt_mode = random.bounded(2) ? QStringLiteral("per_item") : QString();

        OrderContent result = service.recalculate(request);

        // The discount given against the one asked for and against each line's cap (its menu's
        // largest discount and its marked minimum price), within the kopecks that reachable line
        // totals may move by.
        const qint64 asked = percent ? MoneyMath::percentOf(request.discount.percent / 100.0, baseSum)
                                     : request.discount.sum;
        qint64 given = 0;
        qint64 slack = 1;
        // An order with no live line has nothing to take a discount.
        bool capBinds = baseSum == 0;
        for (const ReceiptItem &item : std::as_const(result.items)) {
            if (!item.deleted_at().isNull())
                continue;
            const int base = int(MoneyMath::mulRound(item.menu_price(), item.quantity()));
            int cap = MoneyMath::percentOf(context.menus.value(item.menu_id()).max_discount_percent(), base);
            if (item.min_price() > 0)
                cap = std::min(cap, base - int(MoneyMath::mulRound(item.min_price(), item.quantity())));
            cap = std::clamp(cap, 0, base);
            const QString at = QStringLiteral("round %1 item %2").arg(round).arg(item.uuid());
            QVERIFY2(item.discount_receipt() <= cap, qPrintable(at));
            given += item.discount_receipt();
            slack += qint64(std::ceil(item.quantity()));
            if (baseSum > 0 && cap < double(asked) * base / baseSum + 2.0 * std::ceil(item.quantity()) + 1.0)
                capBinds = true;
        }
        QVERIFY2(given <= asked + slack, qPrintable(QStringLiteral("round %1: %2 of %3").arg(round).arg(given).arg(asked)));
        if (!capBinds) {
            QString lines;
            for (const ReceiptItem &item : std::as_const(result.items))
                lines += QStringLiteral(" [%1 x%2 m%3 min%4 d%5 del%6]").arg(item.menu_price()).arg(item.quantity())
                             .arg(item.menu_id()).arg(item.min_price()).arg(item.discount_receipt())
                             .arg(!item.deleted_at().isNull());
            QVERIFY2(given >= asked - slack, qPrintable(QStringLiteral("round %1: %2 of %3 %4%5")
                                                            .arg(round).arg(given).arg(asked)
                                                            .arg(percent ? QStringLiteral("percent") : QStringLiteral("sum"))
                                                            .arg(lines)));
        }

        service.applyServiceFee(result.items, result.changes, result.receipts);

        int itemTotals = 0;
        int fees = 0;
        for (const ReceiptItem &item : result.items) {
            if (!item.deleted_at().isNull())
                continue;
            QVERIFY2(item.total() >= 0 && item.discount_receipt() >= 0 && item.service_fee_amount() >= 0,
                     qPrintable(QStringLiteral("round %1").arg(round)));
            itemTotals += item.total();
            fees += item.service_fee_amount();
        }
        const Receipt &receipt = result.receipts.first();
        QVERIFY(receipt.discount_amount() >= 0);
        QCOMPARE(itemTotals, baseSum - receipt.discount_amount() + fees);
    }
}



QTEST_GUILESS_MAIN(TestMathCore)
#include "tst_mathcore.moc"
