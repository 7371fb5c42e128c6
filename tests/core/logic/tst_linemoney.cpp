#include <QtTest>

#include "fakemathcorecontext.h"
#include "logic/lineprice.h"
#include "logic/linemoney.h"
#include "logic/servicefee.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitemrecipechange.h"

using namespace LineMoney;

namespace {

ReceiptItemRecipeChange makeChange(const QString &itemUuid, int total, double quantity = 1.0)
{
    ReceiptItemRecipeChange change;
    change.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    change.setReceiptItemUuid(itemUuid);
    change.setTotal(total);
    change.setPrice(total);
    change.setQuantity(quantity);
    return change;
}

} // namespace

class TestLineMoney : public QObject
{
    Q_OBJECT
private slots:
    void menuLinePrice_data();
    void menuLinePrice();
    void totalChangeStaysReachable_data();
    void totalChangeStaysReachable();
    void recipeChangeAmounts_data();
    void recipeChangeAmounts();
    void discountBaseWithRecipeChanges();
    void clearReceiptDiscountRestoresLine();
    void clearReceiptDiscountKeepsPromotionMinimum();
    void serviceFee_data();
    void serviceFee();
    void serviceFeeIsIdempotent();
    void serviceFeeSkipsPaidAndDeleted();
    void serviceFeeOffResetsLine();
};

void TestLineMoney::menuLinePrice_data()
{
    QTest::addColumn<bool>("freePriceMenu");
    QTest::addColumn<int>("freePrice");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("recipeId");
    QTest::addColumn<double>("quantityIn");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<int>("menuPrice");
    QTest::addColumn<int>("recipePrice");
    QTest::newRow("recipe price per input unit") << false << 0 << "recipe" << 7 << 3.0 << false << 500 << 333;
    QTest::newRow("recipe with no input quantity") << false << 0 << "recipe" << 7 << 0.0 << false << 500 << 1000;
    QTest::newRow("other nomenclature type") << false << 0 << "goods" << 7 << 3.0 << false << 500 << 0;
    QTest::newRow("no recipe") << false << 0 << "recipe" << 0 << 3.0 << false << 500 << 0;
    QTest::newRow("free item skips the recipe") << false << 0 << "recipe" << 7 << 3.0 << true << 500 << 0;
    QTest::newRow("free price entered") << true << 777 << "goods" << 0 << 0.0 << false << 777 << 0;
    QTest::newRow("free price zero keeps menu price") << true << 0 << "goods" << 0 << 0.0 << false << 500 << 0;
    QTest::newRow("free price ignored on fixed menu") << false << 777 << "goods" << 0 << 0.0 << false << 500 << 0;
}

void TestLineMoney::menuLinePrice()
{
    QFETCH(bool, freePriceMenu);
    QFETCH(int, freePrice);
    QFETCH(QString, type);
    QFETCH(int, recipeId);
    QFETCH(double, quantityIn);
    QFETCH(bool, skip);
    QFETCH(int, menuPrice);
    QFETCH(int, recipePrice);
    Menu menu = makeMenu(1);
    menu.setPrice(500);
    menu.setIsFreePrice(freePriceMenu);
    Recipe recipe;
    recipe.id = recipeId;
    recipe.price = 1000;
    recipe.quantity_in = quantityIn;
    const LinePrice line = LinePrice::forMenu(menu, type, recipe, 2.0, freePrice, skip);
    QCOMPARE(line.menu_price, menuPrice);
    QCOMPARE(line.recipe_price, recipePrice);
    QCOMPARE(line.quantity, 2.0);
}

void TestLineMoney::totalChangeStaysReachable_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("total");
    QTest::newRow("350 not reachable for 3") << 100 << 3.0 << 50 << 117 << 351;
    QTest::newRow("one unit") << 100 << 1.0 << 50 << 150 << 150;
    QTest::newRow("negative change") << 100 << 3.0 << -50 << 83 << 249;
    QTest::newRow("zero quantity") << 100 << 0.0 << 50 << 100 << 50;
}

void TestLineMoney::totalChangeStaysReachable()
{
    QFETCH(int, unit);
    QFETCH(double, quantity);
    QFETCH(int, change);
    QFETCH(int, price);
    QFETCH(int, total);
    const auto [newPrice, newTotal] = LinePrice{unit, 0, quantity}.withTotalChange(change);
    QCOMPARE(newPrice, price);
    QCOMPARE(newTotal, total);
}

void TestLineMoney::recipeChangeAmounts_data()
{
    QTest::addColumn<bool>("isChange");
    QTest::addColumn<bool>("isSubFree");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("unitPrice");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("free");
    QTest::newRow("free-to-remove taken away") << false << true << -1.0 << 0 << 0 << true;
    QTest::newRow("free-to-remove added") << false << true << 1.0 << 150 << 150 << false;
    QTest::newRow("paid removal is negative") << false << false << -1.0 << 150 << -150 << false;
    QTest::newRow("change priced per item unit") << true << false << 2.0 << 300 << 600 << false;
}

void TestLineMoney::recipeChangeAmounts()
{
    QFETCH(bool, isChange);
    QFETCH(bool, isSubFree);
    QFETCH(double, quantity);
    QFETCH(int, unitPrice);
    QFETCH(int, total);
    QFETCH(bool, free);
    const LineAmounts amounts = lineTotal({isChange, isSubFree}, 150, quantity, 2.0);
    QCOMPARE(amounts.unitPrice, unitPrice);
    QCOMPARE(amounts.total, total);
    QCOMPARE(amounts.free, free);
}

void TestLineMoney::discountBaseWithRecipeChanges()
{
    ReceiptItem item = makeItem(QStringLiteral("a"), 25000, 2.0);
    QList<ReceiptItemRecipeChange> changes{makeChange(QStringLiteral("a"), 3000), makeChange(QStringLiteral("b"), 900)};
    ReceiptItemRecipeChange deleted = makeChange(QStringLiteral("a"), 500);
    deleted.setDeletedAt(QDateTime::currentDateTimeUtc());
    changes.append(deleted);
    QCOMPARE(discountBase(item, changes), 50000);
    item.setIsRecipeChange(true);
    QCOMPARE(discountBase(item, changes), 53000);
    // Discounts and fee of a change are put back together into its base.
    changes[0].setDiscountAmount(200);
    changes[0].setDiscountReceiptAmount(100);
    changes[0].setServiceFeeAmount(50);
    changes[0].setTotal(3000 - 300 + 50);
    QCOMPARE(discountBase(item, changes), 53000);
}

void TestLineMoney::clearReceiptDiscountRestoresLine()
{
    ReceiptItem item = makeItem(QStringLiteral("a"), 1000, 3.0);
    item.setIsRecipeChange(true);
    item.setDiscountReceipt(300);
    item.setTotal(3000 + 200 - 300 - 20 + 10);
    item.setServiceFeeAmount(10);
    QList<ReceiptItemRecipeChange> changes{makeChange(QStringLiteral("a"), 180)};
    changes[0].setDiscountReceiptAmount(20);
    QVERIFY(hasReceiptDiscount(item, changes));

    clearReceiptDiscount(item, changes, QDateTime::currentDateTimeUtc());
    QCOMPARE(changes[0].discount_receipt_amount(), 0);
    QCOMPARE(changes[0].total(), 200);
    QCOMPARE(item.discount_receipt(), 0);
    QCOMPARE(item.total(), 3200);
    QCOMPARE(item.price(), 1066);
    QCOMPARE(item.service_fee_amount(), 0);
    QVERIFY(!hasReceiptDiscount(item, changes));
}

void TestLineMoney::clearReceiptDiscountKeepsPromotionMinimum()
{
    ReceiptItem item = makeItem(QStringLiteral("a"), 500, 1.0);
    item.setDiscountAmount(500);
    item.setTotal(100);
    item.setPrice(100);
    QList<ReceiptItemRecipeChange> changes;
    clearReceiptDiscount(item, changes, QDateTime::currentDateTimeUtc());
    QCOMPARE(item.total(), 100);
    QCOMPARE(item.price(), 100);
}

void TestLineMoney::serviceFee_data()
{
    QTest::addColumn<bool>("perItem");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("fee");
    QTest::newRow("separate item, plain percentage") << false << 3.0 << 1000 << 100;
    QTest::newRow("per item, moved to reachable total") << true << 3.0 << 1000 << 101;
    QTest::newRow("per item, already reachable") << true << 1.0 << 1005 << 101;
    QTest::newRow("zero base") << true << 1.0 << 0 << 0;
}

void TestLineMoney::serviceFee()
{
    QFETCH(bool, perItem);
    QFETCH(double, quantity);
    QFETCH(int, base);
    QFETCH(int, fee);
    const ServiceFeeRule rule = serviceFeeRule(true, 1000, perItem ? QStringLiteral("per_item") : QStringLiteral("separate_item"));
    ReceiptItem item = makeItem(QStringLiteral("a"), 0, quantity);
    item.setTotal(base);
    item.setIsRecipeChange(true);
    QList<ReceiptItemRecipeChange> changes{makeChange(QStringLiteral("a"), 200)};
    applyServiceFeeToItem(rule, item, changes);
    QCOMPARE(item.service_fee_amount(), fee);
    QCOMPARE(item.total(), base + fee);
    const int part = base > 0 ? 200 * fee / base : 0;
    QCOMPARE(changes[0].service_fee_amount(), part);
    QCOMPARE(changes[0].total(), 200 + part);
}

void TestLineMoney::serviceFeeIsIdempotent()
{
    const ServiceFeeRule rule = serviceFeeRule(true, 232, QStringLiteral("per_item"));
    ReceiptItem item = makeItem(QStringLiteral("a"), 625, 1.0);
    item.setExpenseBonus(100);
    item.setTotal(525);
    QList<ReceiptItemRecipeChange> changes;
    applyServiceFeeToItem(rule, item, changes);
    QCOMPARE(item.service_fee_amount(), 14);
    QCOMPARE(item.total(), 625 + 14 - 100);
    const ReceiptItem once = item;
    applyServiceFeeToItem(rule, item, changes);
    QCOMPARE(item.total(), once.total());
    QCOMPARE(item.service_fee_amount(), once.service_fee_amount());
}

void TestLineMoney::serviceFeeSkipsPaidAndDeleted()
{
    Receipt paid;
    paid.setUuid(QStringLiteral("paid"));
    paid.setIsPaid(true);
    Receipt open;
    open.setUuid(QStringLiteral("open"));
    QList<ReceiptItem> items{makeItem(QStringLiteral("a"), 1000, 1.0, QStringLiteral("paid")),
                             makeItem(QStringLiteral("b"), 1000, 1.0, QStringLiteral("open")),
                             makeItem(QStringLiteral("c"), 1000, 1.0, QStringLiteral("open"))};
    items[2].setDeletedAt(QDateTime::currentDateTimeUtc());
    QList<ReceiptItemRecipeChange> changes;
    applyServiceFeeToItems(serviceFeeRule(true, 1000, QString()), items, changes, {paid, open});
    QCOMPARE(items[0].total(), 1000);
    QCOMPARE(items[1].total(), 1100);
    QCOMPARE(items[2].total(), 1000);
}

void TestLineMoney::serviceFeeOffResetsLine()
{
    ReceiptItem item = makeItem(QStringLiteral("a"), 1000, 1.0);
    item.setServiceFeeAmount(100);
    item.setTotal(1100);
    QList<ReceiptItemRecipeChange> changes;
    applyServiceFeeToItem(serviceFeeRule(false, 1000, QStringLiteral("per_item")), item, changes);
    QCOMPARE(item.service_fee_amount(), 0);
    QCOMPARE(item.total(), 1000);
}

QTEST_GUILESS_MAIN(TestLineMoney)
#include "tst_linemoney.moc"
