/*
 * Runs the order, shift and shift report queries against a small database and compares what they
 * return with rows known beforehand. init() builds a new OrderFixture before each test, so a test
 * may clear rows, change them or even rename a table without harming the next one. Expected uuids
 * pass through u() and us(), which give them the form the current run stores, and uuidsOf() brings
 * results into the same sorted form. The queries hand back futures: result() waits for the answer,
 * and a database failure comes out of it as an exception.
 */
#include "logic/generalshiftreportlogic.h"
#include "logic/orderlogic.h"
#include "logic/personalshiftreportlogic.h"
#include "logic/shiftlogic.h"
#include "shared/exceptions/dbexception.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "orderfixture.h"
#include "workerthread.h"

using TestSupport::OrderFixture;

// Test data columns hold lists of ReportLine, and Qt can register QList<ReportLine> on its own
// once the element type is declared. The macro has to stand outside any namespace and before the
// first use.
Q_DECLARE_METATYPE(ReportLine)

namespace {

// Works for a record type that has uuid(). Sorting makes comparisons blind to row order, while
// repeated uuids stay in the list, so a join that returns a row twice still fails the test.
template<typename Record>
QStringList uuidsOf(const QList<Record> &records)
{
    QStringList uuids;
    for (const Record &record : records)
        uuids.append(record.uuid());
    uuids.sort();
    return uuids;
}

// Turns ISO text into the whole seconds the reports use for their times, so expected values can be
// written as clock times.
qint64 epoch(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toSecsSinceEpoch();
}

} // namespace

// Every test runs twice: over plain uuids, and over uuids that carry quotes and placeholders,
// which must reach the database as they are and select the same rows.
class TestOrderLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanupTestCase();

    void orderLookups();
    void orderReceipts();
    void orderItems();
    void groupedItemsAndItemsToDivide();
    void itemCountsAndChecks();
    void kegs();
    void recipeChanges();
    void lastReceipt();
    void advanceFiscalShare();
    void advanceOffsetAmount();
    void advanceReceipts();
    void textArgumentsAreValues();
    void shiftQueries();
    void shiftNumbering();
    void lastShiftChoice();
    void orderNumberRules();
    void neighbouringOrder();
    void personalShiftReport_data();
    void personalShiftReport();
    void generalShiftReport();
    void generalShiftReportOfFirstShift();
    void generalShiftReportReadsStoredValuesAsKept();
    void generalShiftReportMoneyByPaymentType_data();
    void generalShiftReportMoneyByPaymentType();
    void unknownShiftGivesEmptyReports();
    void failuresReachTheFuture();

private:
    // A base name no row was stored under, such as "missing", is a valid argument too and serves
    // as the unknown uuid.
    QString u(const char *base) const { return m_fixture->uuid(QString::fromLatin1(base)); }
    // Sorts after the uuids have taken their stored form, as uuidsOf() does, so the two lists can
    // be compared directly. The order of the arguments does not matter.
    QStringList us(std::initializer_list<const char *> bases) const
    {
        QStringList uuids;
        for (const char *base : bases)
            uuids.append(u(base));
        uuids.sort();
        return uuids;
    }

    // Empty until the first init(); afterwards it owns the database of the running test.
    std::unique_ptr<OrderFixture> m_fixture;
};

// Global data: these rows multiply with a test's own rows, so personalShiftReport() with its three
// rows runs six times, each time on a new fixture.
void TestOrderLogic::initTestCase_data()
{
    QTest::addColumn<QString>("mark");
    QTest::newRow("plain uuids") << QString();
    // The quotes would end an SQL text literal early, and %1 and %2 would be filled in by a later
    // QString::arg(), if a uuid were pasted into a statement instead of being passed as a value.
    QTest::newRow("uuids with quotes and placeholders") << QStringLiteral("q'%2%1\"'';");
}

void TestOrderLogic::init()
{
    QFETCH_GLOBAL(QString, mark);
    // A fresh database for every test: some tests replace the standard rows.
    m_fixture.reset();
    // Assigning alone would build the new fixture while the old one still existed; the reset above
    // makes sure the old one is gone first.
    m_fixture = std::make_unique<OrderFixture>(mark);
    // A failure here makes Qt Test skip the test function, so no test runs on a database that was
    // not set up.
    QVERIFY(m_fixture->isValid());
}

void TestOrderLogic::cleanupTestCase()
{
    // init() disposes of the fixtures of earlier tests, which leaves the last one to be dropped
    // here.
    m_fixture.reset();
}

void TestOrderLogic::orderLookups()
{
    const Order open = OrderLogic(u("o1")).order().result();
    QCOMPARE(open.uuid(), u("o1"));
    QCOMPARE(open.number(), QStringLiteral("10"));
    QVERIFY(open.deleted_at().isNull());
    // A deleted order is still found by its uuid; the caller has to look at deleted_at() to tell.
    QVERIFY(OrderLogic(u("o3")).order().result().deleted_at().isValid());
    // An unknown uuid gives an empty record and no exception.
    QVERIFY(!OrderLogic(u("missing")).order().result().isValid());
    // On a worker thread the statement runs at once: the answer is there when the call returns.
    QVERIFY(TestSupport::onWorkerThread([uuid = u("o1")] { return OrderLogic(uuid).order().isFinished(); }));

    // An order is open as long as a live unpaid receipt other than a pre-payment belongs to it.
    QCOMPARE(OrderLogic(u("o1")).isClosedOrder().result(), false);
    QCOMPARE(OrderLogic(u("o4")).isClosedOrder().result(), false);
    QCOMPARE(OrderLogic(u("o2")).isClosedOrder().result(), true);
    QCOMPARE(OrderLogic(u("o3")).isClosedOrder().result(), true); // its unpaid receipt is deleted
    QCOMPARE(OrderLogic(u("o6")).isClosedOrder().result(), true); // only a pre-payment receipt
    // With no receipt to hold it open, an order that does not exist counts as closed, so true does
    // not prove that the order is there.
    QCOMPARE(OrderLogic(u("missing")).isClosedOrder().result(), true);

    const OrderDelivery delivery = OrderLogic(u("o5")).delivery().result();
    QCOMPARE(delivery.id, 1);
    QCOMPARE(delivery.client_name, QStringLiteral("Гость"));
    QVERIFY(!OrderLogic(u("o1")).delivery().result().isValid());

    QCOMPARE(OrderLogic(u("o4")).tableBooking().result().uuid(), u("b1"));
    QVERIFY(!OrderLogic(u("o1")).tableBooking().result().isValid()); // its booking is deleted

    QCOMPARE(OrderLogic(u("o1")).anyItemUuid(10).result(), u("i16")); // newest live item of the position
    // No match gives an empty text and no error, so the result must be tested before it is used as
    // a key.
    QCOMPARE(OrderLogic(u("o1")).anyItemUuid(99).result(), QString());
    QCOMPARE(OrderLogic(u("o1")).anyReceiptUuid(11).result(), u("r1"));
    QCOMPARE(OrderLogic(u("o3")).anyReceiptUuid(10).result(), u("r3")); // the receipt's deletion is not tested
    QCOMPARE(OrderLogic(u("o1")).anyReceiptUuid(12).result(), QString());
}

void TestOrderLogic::orderReceipts()
{
    OrderLogic o4(u("o4"));
    QCOMPARE(uuidsOf(o4.receipts(QList<QString>{"advance", "full"}).result()), us({"r4", "r5", "r6"}));
    QCOMPARE(uuidsOf(o4.receipts(QStringLiteral("advance")).result()), us({"r4", "r5"}));
    // An empty list of types selects nothing; it does not mean all types.
    QVERIFY(o4.receipts(QList<QString>{}).result().isEmpty());
    // Deleted receipts are left out here, whereas items() still returns the live item of this
    // order's deleted receipt.
    QVERIFY(OrderLogic(u("o3")).receipts(QStringLiteral("full")).result().isEmpty());

    QCOMPARE(uuidsOf(o4.currentReceipts("advance", false, true).result()), us({"r4", "r5"}));
    // The flags are exact filters: turning the first one to true loses r4 and r5, it does not
    // widen the search.
    QVERIFY(o4.currentReceipts("advance", true, true).result().isEmpty());
    QCOMPARE(uuidsOf(o4.currentReceipts("full", false, false).result()), us({"r6"}));

    // These are the fiscal records, with uuids of their own: rf2 and not r2.
    QCOMPARE(uuidsOf(OrderLogic(u("o2")).receiptsFiscal("full").result()), us({"rf2"}));
    QVERIFY(OrderLogic(u("o3")).receiptsFiscal("full").result().isEmpty());

    // The advances r4 and r5 are left out, but the pre-payment r10 of o6 is listed further down,
    // although isClosedOrder() ignores it.
    QCOMPARE(uuidsOf(o4.receiptsForPayment().result()), us({"r6"}));
    QCOMPARE(uuidsOf(OrderLogic(u("o2")).receiptsForPayment().result()), us({"r2"})); // paid "full" too
    QCOMPARE(uuidsOf(OrderLogic(u("o6")).receiptsForPayment().result()), us({"r10"}));

    QCOMPARE(uuidsOf(OrderLogic(u("o6")).receiptsWithoutShift().result()), us({"r10"}));
    QVERIFY(OrderLogic(u("o1")).receiptsWithoutShift().result().isEmpty());

    QCOMPARE(uuidsOf(OrderLogic(u("o2")).listPayment(QList<QString>{"full"}).result()), us({"pm2a", "pm2b"}));
    QCOMPARE(uuidsOf(OrderLogic(u("o5")).listPayment(QStringLiteral("return")).result()), us({"pm9"}));
    // Two advances, three payments: the list has a row per payment, not per receipt.
    QCOMPARE(uuidsOf(o4.listPayment(QList<QString>{"advance"}).result()), us({"pm4", "pm4b", "pm5"}));
}

void TestOrderLogic::orderItems()
{
    OrderLogic o1(u("o1"));
    const QList<QString> saleTypes{"full", "advance", "pre_payment"};
    QCOMPARE(uuidsOf(o1.items(saleTypes).result()), us({"i1", "i2", "i3", "i17", "i16"}));
    QVERIFY(o1.items(QList<QString>{}).result().isEmpty());
    QCOMPARE(uuidsOf(OrderLogic(u("o5")).items(QStringLiteral("full")).result()), us({"i8", "i9"}));
    QCOMPARE(uuidsOf(OrderLogic(u("o5")).items(QList<QString>{"return"}).result()), us({"i10"}));
    // The flag splits the items in two groups: o1 has all five under false and none under true.
    QCOMPARE(uuidsOf(o1.items("full", false).result()), us({"i1", "i2", "i3", "i17", "i16"}));
    QVERIFY(o1.items("full", true).result().isEmpty());
    // A live item of a deleted receipt still counts.
    QCOMPARE(uuidsOf(OrderLogic(u("o3")).items(QStringLiteral("full")).result()), us({"i13"}));

    // A second argument of 0 switches that filter off and finds i16 as well; 7 keeps i1 and i2,
    // and 8 matches nothing.
    QCOMPARE(uuidsOf(o1.itemsByMenuId(10, 0).result()), us({"i1", "i2", "i16"}));
    QCOMPARE(uuidsOf(o1.itemsByMenuId(10, 7).result()), us({"i1", "i2"}));
    QVERIFY(o1.itemsByMenuId(10, 8).result().isEmpty());

    // items() gives i8 and i9 for this type, and i8 drops out here. The return's own item, i10, is
    // kept when its type is asked for.
    QCOMPARE(uuidsOf(OrderLogic(u("o5")).notReturnItems(QList<QString>{"full"}).result()), us({"i9"}));
    QCOMPARE(uuidsOf(OrderLogic(u("o5")).notReturnItems(QList<QString>{"full", "return"}).result()),
             us({"i9", "i10"}));

    QCOMPARE(uuidsOf(o1.itemsWithEmptyMarkcode({u("r1")}).result()), us({"i1", "i2", "i17"}));
    // i3 is missing even with both receipts named, although items() lists it for this order.
    QCOMPARE(uuidsOf(o1.itemsWithEmptyMarkcode({u("r1"), u("r11")}).result()), us({"i1", "i2", "i17", "i16"}));
    QVERIFY(o1.itemsWithEmptyMarkcode({u("r2")}).result().isEmpty()); // another order's receipt
    QVERIFY(o1.itemsWithEmptyMarkcode({}).result().isEmpty());

    QCOMPARE(uuidsOf(o1.promoItems().result()), us({"i1", "i2", "i3", "i17", "i16"}));
    QCOMPARE(uuidsOf(OrderLogic(u("o2")).promoItems().result()), us({"i5", "i6"})); // no client: paid too
    QCOMPARE(uuidsOf(OrderLogic(u("o4")).promoItems().result()), us({"i7", "i14"}));
    // The order is picked by number because its uuid holds quotes in the second run and would
    // break the statement's text. ORDER is an SQL keyword, hence the backquotes. Once o2 has a
    // client, its paid items i5 and i6 are no longer returned.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE `order` SET client_uuid = 'c2' WHERE number = '11'")));
    QVERIFY(OrderLogic(u("o2")).promoItems().result().isEmpty());
}

void TestOrderLogic::groupedItemsAndItemsToDivide()
{
    OrderLogic o1(u("o1"));
    QCOMPARE(o1.groupedItems(QList<QString>{"full"}, false).result().size(), 5);

    const QList<ReceiptItem> grouped = o1.groupedItems(QList<QString>{"full"}, true).result();
    QCOMPARE(grouped.size(), 4);
    // i1 and i2 share position, recipe, price and (empty) discount: one line with summed figures.
    const auto merged = std::find_if(grouped.cbegin(), grouped.cend(), [this](const ReceiptItem &item) {
        // Which of the merged items lends its uuid to the line is left open, so both are accepted.
        return item.uuid() == u("i1") || item.uuid() == u("i2");
    });
    // QVERIFY leaves the test on failure, so the end iterator is not dereferenced below.
    QVERIFY(merged != grouped.cend());
    QCOMPARE(merged->quantity(), 3.0);
    QCOMPARE(merged->total(), 90000);
    QCOMPARE(merged->discount_amount(), 5000);
    QCOMPARE(merged->discount_receipt(), 0);
    // Strong alcohol (i3) stays alone; the other position (i17) and the other receipt (i16) too.
    QStringList alone;
    for (const ReceiptItem &item : grouped) {
        // Compares addresses, not uuids: merged points into grouped, which is why that list must
        // stay unchanged until here.
        if (&item != &*merged)
            alone.append(item.uuid());
    }
    alone.sort();
    QCOMPARE(alone, us({"i3", "i17", "i16"}));

    // Items alike but for a NULL part of the key against a filled one must not merge, and two
    // positions whose keys both hold NULL parts must not merge either.
    QVERIFY(m_fixture->addItem(u("i20"), u("r11"), {{"menu_id", 10}, {"menu_price", 30000}, {"discount_id", 0}}));
    // No discount is given, as with i16, so the two belong together; i20 above differs from them
    // by a discount_id of 0 alone.
    QVERIFY(m_fixture->addItem(u("i21"), u("r11"), {{"menu_id", 10}, {"menu_price", 30000}}));
    QVERIFY(m_fixture->addItem(u("i22"), u("r11"), {{"menu_id", 14}, {"menu_price", 30000}}));
    // The key holds the sum of the prices: 20000 + 10000 is 30000 + 0.
    QVERIFY(m_fixture->addItem(u("i23"), u("r11"), {{"menu_id", 10}, {"menu_price", 20000}, {"recipe_price", 10000},
                                                    {"quantity", 4}}));
    const QList<ReceiptItem> withKeys = o1.groupedItems(QList<QString>{"full"}, true).result();
    QCOMPARE(withKeys.size(), 4 + 2); // i16+i21+i23 merge; i20 and i22 stand alone
    const auto i16Group = std::find_if(withKeys.cbegin(), withKeys.cend(), [this](const ReceiptItem &item) {
        return item.uuid() == u("i16") || item.uuid() == u("i21") || item.uuid() == u("i23");
    });
    // i16 and i21 bring 1 each and i23 brings 4. Items of the same position in r1 add nothing,
    // since the receipt is part of the key.
    QCOMPARE(i16Group->quantity(), 1.0 + 1.0 + 4.0);

    // Items are listed one by one here, without the merging above, so the five of the fixture and
    // the four added ones all come back.
    QCOMPARE(uuidsOf(o1.itemsToDivide().result()), us({"i1", "i2", "i3", "i17", "i16", "i20", "i21", "i22", "i23"}));
    QVERIFY(OrderLogic(u("o6")).itemsToDivide().result().isEmpty()); // no shift
    QVERIFY(OrderLogic(u("o2")).itemsToDivide().result().isEmpty()); // paid
    QCOMPARE(uuidsOf(OrderLogic(u("o4")).itemsToDivide().result()), us({"i7", "i14"}));
}

void TestOrderLogic::itemCountsAndChecks()
{
    QCOMPARE(OrderLogic(u("o1")).receiptItemCount().result(), 5);
    QCOMPARE(OrderLogic(u("o6")).receiptItemCount().result(), 1); // without a shift: its pre-payment items
    QCOMPARE(OrderLogic(u("o3")).receiptItemCount().result(), 1); // the receipt's deletion is not tested
    QCOMPARE(OrderLogic(u("missing")).receiptItemCount().result(), 0);

    QCOMPARE(OrderLogic(u("o1")).haveItemsInWork().result(), true);
    QCOMPARE(OrderLogic(u("o2")).haveItemsInWork().result(), false);

    // Having items in work and having items for work are separate answers: o2 gives false to the
    // first and true to the second.
    QCOMPARE(OrderLogic(u("o2")).haveItemsForWork().result(), true);
    QCOMPARE(OrderLogic(u("o6")).haveItemsForWork().result(), false); // pre-payment items wait for nothing
    QCOMPARE(OrderLogic(u("missing")).haveItemsForWork().result(), false);

    QCOMPARE(OrderLogic(u("o1")).haveIsAgeRestrictedMenus().result(), true);
    QCOMPARE(OrderLogic(u("o5")).haveIsAgeRestrictedMenus().result(), false);
}

void TestOrderLogic::kegs()
{
    // k2 is poured only for a deleted item and for no item at all.
    const QList<Keg> kegs = OrderLogic(u("o1")).kegs().result();
    // One record per keg, however many actions poured from it; kegActions() below gives two
    // actions for the same order.
    QCOMPARE(uuidsOf(kegs), us({"k1"}));
    QCOMPARE(kegs.first().used_quantity(), 2.0);
    QVERIFY(OrderLogic(u("o2")).kegs().result().isEmpty());
    // Each action of a live item, its own deletion not tested.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE keg_action SET deleted_at = '2026-12-16T11:00:00.000Z'")));
    // All actions are marked deleted by now and both still come back, so a caller who wants live
    // ones has to filter them.
    QCOMPARE(uuidsOf(OrderLogic(u("o1")).kegActions().result()), us({"ka1", "ka2"}));
    QVERIFY(OrderLogic(u("o2")).kegActions().result().isEmpty());
}

void TestOrderLogic::recipeChanges()
{
    const QList<ReceiptItemRecipeChange> changes = OrderLogic(u("o1")).receiptItemRecipeChange().result();
    QCOMPARE(uuidsOf(changes), us({"rc1"}));
    // The item's columns of the same names do not reach the record.
    QCOMPARE(changes.first().price(), 1500);
    // 3000 is the price 1500 times the quantity 2.0, so the three figures belong to one row.
    QCOMPARE(changes.first().total(), 3000);
    QCOMPARE(changes.first().quantity(), 2.0);
    QCOMPARE(changes.first().receipt_item_uuid(), u("i1"));
    // The changes are read from their own table's columns alone: it holds every one the record reads.
    QSqlQuery columns(QSqlDatabase::database());
    QVERIFY(columns.exec(QStringLiteral("SELECT name FROM pragma_table_info('receipt_item_recipe_change')")));
    QStringList names;
    while (columns.next())
        names.append(columns.value(0).toString());
    // A default-made record is enough, since the names it reads do not depend on data. The check
    // runs one way: the table may have columns the record does not read.
    for (const QString &column : ReceiptItemRecipeChange().columns())
        QVERIFY2(names.contains(column), qPrintable(column));
}

void TestOrderLogic::lastReceipt()
{
    OrderLogic o1(u("o1"));
    // Type, legal entity and taxation must all match. An empty text is compared like any other: as
    // taxation it finds r11, as legal entity it finds no receipt.
    QCOMPARE(o1.lastReceipt("full", u("le1"), "osn").result().uuid(), u("r1"));
    QCOMPARE(o1.lastReceipt("full", u("le2"), "").result().uuid(), u("r11"));
    QVERIFY(!o1.lastReceipt("full", "", "").result().isValid()); // empty is no wildcard
    QVERIFY(!o1.lastReceipt("full", u("le1"), "usn").result().isValid());
    // Same creation time: the one inserted later.
    QVERIFY(m_fixture->addReceipt(u("r12"), u("o1"), {{"legal_entity_uuid", u("le1")}, {"taxation", "osn"},
                                                      {"created_at", OrderFixture::at("10:00")}}));
    // The same call gave r1 before r12 was added.
    QCOMPARE(o1.lastReceipt("full", u("le1"), "osn").result().uuid(), u("r12"));
}

void TestOrderLogic::advanceFiscalShare()
{
    OrderLogic o4(u("o4"));
    // Of 31000 paid in advances, 21000 went through fiscal receipts. That share of about 0.68 is
    // enough for isAdvanceFiscal() to say true.
    QCOMPARE(o4.advanceFiscalShare(u("le1"), "osn").result(), 21000.0 / 31000.0);
    QCOMPARE(o4.isAdvanceFiscal(u("le1"), "osn").result(), true);
    // With no matching advance the share is 1.0, not 0.0, so 1.0 must not be taken as proof that
    // an advance exists.
    QCOMPARE(o4.advanceFiscalShare("", "").result(), 1.0);
    QCOMPARE(o4.advanceFiscalShare(u("le1"), "usn").result(), 1.0);

    QVERIFY(m_fixture->clearOrders());
    const QVariantMap legal{{"legal_entity_uuid", u("le")}, {"taxation", u("tx")}, {"type", "advance"}, {"is_paid", 1}};
    QVERIFY(m_fixture->addReceipt(u("a1"), u("a"), legal));
    // Has no WHERE, so it must run while a1 is the only receipt; a2 and b1, added later, stay
    // outside the fiscal money.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE receipt SET is_fiscal = 1")));
    QVERIFY(m_fixture->addPayment(u("a1p"), u("a1"), 1, 3000));
    QVERIFY(m_fixture->addReceipt(u("a2"), u("a"), legal));
    QVERIFY(m_fixture->addPayment(u("a2p"), u("a2"), 1, 1000));
    QVERIFY(m_fixture->addPayment(u("a2q"), u("a2"), 1, 9000, {{"deleted_at", OrderFixture::at("12:00")}}));
    // 3000 of 3000 + 1000 is 0.75. The deleted payment of 9000 is ignored; counted in, it would
    // bring the share down to about 0.23.
    QCOMPARE(OrderLogic(u("a")).advanceFiscalShare(u("le"), u("tx")).result(), 0.75);
    QVERIFY(m_fixture->addReceipt(u("b1"), u("b"), legal));
    QVERIFY(m_fixture->addPayment(u("b1p"), u("b1"), 1, 2000));
    // An advance exists but none of its 2000 is fiscal, which gives 0 / 2000, in contrast to the
    // 1.0 for no advance at all.
    QCOMPARE(OrderLogic(u("b")).advanceFiscalShare(u("le"), u("tx")).result(), 0.0);
    QCOMPARE(OrderLogic(u("b")).isAdvanceFiscal(u("le"), u("tx")).result(), false);
}

void TestOrderLogic::advanceOffsetAmount()
{
    QVERIFY(m_fixture->clearOrders());
    const QVariantMap legal{{"legal_entity_uuid", u("le")}, {"taxation", u("tx")}, {"is_paid", 1}};
    // Stores a receipt with the shared legal values. They are inserted after the caller's, so for
    // a key in both the shared value wins, and the type is set last.
    const auto receipt = [&](const char *uuid, const char *order, const char *type, QVariantMap values = {}) {
        values.insert(legal);
        values.insert(QStringLiteral("type"), type);
        return m_fixture->addReceipt(u(uuid), u(order), values);
    };
    // An advance of 5000 and an earlier final receipt of 3000 on which 1000 was paid.
    QVERIFY(receipt("c1", "c", "advance") && m_fixture->addPayment(u("c1p"), u("c1"), 1, 5000));
    // The && keeps the order of receipt, item and payment and stops at the first step that fails.
    QVERIFY(receipt("cf", "c", "full") && m_fixture->addItem(u("cfi"), u("cf"), {{"total", 3000}})
            && m_fixture->addPayment(u("cfp"), u("cf"), 1, 1000));
    OrderLogic c(u("c"));
    // 3000 of goods less 1000 paid took 2000 of the advance, so 5000 - 2000 = 3000 is left for the
    // next receipt.
    QCOMPARE(c.advanceOffsetAmount(u("le"), u("tx"), u("next")).result(), 3000);
    // Asked for cf itself, the 2000 it uses is not taken off, and the whole 5000 is there to be
    // offset.
    QCOMPARE(c.advanceOffsetAmount(u("le"), u("tx"), u("cf")).result(), 5000);
    QCOMPARE(c.advanceOffsetAmount("", "", u("next")).result(), 0);
    // Money refunded without any final receipt's items: never below 0.
    QVERIFY(receipt("cr", "c", "return") && m_fixture->addPayment(u("crp"), u("cr"), 1, 6000));
    // 5000 - 2000 - 6000 would be -3000 and is cut to 0.
    QCOMPARE(c.advanceOffsetAmount(u("le"), u("tx"), u("next")).result(), 0);

    // A return of an earlier final receipt's items, 1500 of which 500 were paid out, adds 1000.
    QVERIFY(receipt("d1", "d", "advance") && m_fixture->addPayment(u("d1p"), u("d1"), 1, 5000));
    // Goods and payment are both 3000, so this receipt uses none of the advance.
    QVERIFY(receipt("df", "d", "full") && m_fixture->addItem(u("dfi"), u("df"), {{"total", 3000}})
            && m_fixture->addPayment(u("dfp"), u("df"), 1, 3000));
    QVERIFY(receipt("dr", "d", "return", {{"total_amount", 1500}})
            && m_fixture->addItem(u("dri"), u("dr"), {{"total", 1500}, {"return_uuid", u("dfi")}})
            && m_fixture->addPayment(u("drp"), u("dr"), 1, 500));
    OrderLogic d(u("d"));
    // 5000 + (1500 - 500) = 6000: goods given back without money paid out go back to the advance.
    QCOMPARE(d.advanceOffsetAmount(u("le"), u("tx"), u("next")).result(), 6000);
    // For df neither the receipt nor the return of its item counts, which leaves the 5000 paid in.
    QCOMPARE(d.advanceOffsetAmount(u("le"), u("tx"), u("df")).result(), 5000);
}

void TestOrderLogic::advanceReceipts()
{
    QVERIFY(m_fixture->clearOrders());
    const QVariantMap legal{{"legal_entity_uuid", u("le")}, {"taxation", u("tx")}, {"is_paid", 1}};
    // Puts a receipt on order e at a given time of day; the times decide how the advances are
    // ordered and which returns count.
    const auto receipt = [&](const char *uuid, const char *type, const char *time, QVariantMap values = {}) {
        values.insert(legal);
        values.insert(QStringLiteral("type"), type);
        values.insert(QStringLiteral("created_at"), OrderFixture::at(time));
        return m_fixture->addReceipt(u(uuid), u("e"), values);
    };
    QVERIFY(receipt("e1", "advance", "10:00") && m_fixture->addPayment(u("e1p"), u("e1"), 1, 1000));
    QVERIFY(receipt("e2", "advance", "11:00") && m_fixture->addPayment(u("e2p"), u("e2"), 1, 500));
    // Refunded in full by a return that names it: never open.
    QVERIFY(receipt("e3", "advance", "10:30") && m_fixture->addPayment(u("e3p"), u("e3"), 1, 700));
    // The return names the advance in return_uuid, so its 700 is set against e3 and not against
    // the oldest advance.
    QVERIFY(receipt("e3r", "return", "10:40", {{"return_uuid", u("e3")}})
            && m_fixture->addPayment(u("e3rp"), u("e3r"), 1, 700));
    // 1200 paid back naming nothing: the oldest advances are used up first.
    QVERIFY(receipt("er", "return", "12:00") && m_fixture->addPayment(u("erp"), u("er"), 1, 1200));
    // Pre-payments of one moment: without items, and with an item given back at 12:30.
    QVERIFY(receipt("f1", "pre_payment", "09:00"));
    QVERIFY(receipt("f2", "pre_payment", "09:00") && m_fixture->addItem(u("f2i"), u("f2"), {{"total", 100}}));
    // Here it is the returned item that points at f2i; the return receipt does not name f2.
    QVERIFY(receipt("f2r", "return", "12:30", {{"is_paid", 0}})
            && m_fixture->addItem(u("f2ri"), u("f2r"), {{"return_uuid", u("f2i")}}));

    OrderLogic e(u("e"));
    // Keeps the order of the answer, unlike uuidsOf(), because oldest first is part of what is
    // checked.
    const auto listed = [&](long long asOf) {
        QStringList uuids;
        for (const Receipt &receipt : e.advanceReceipts(u("le"), u("tx"), asOf).result())
            uuids.append(receipt.uuid());
        return uuids;
    };
    // By 13:00 the unnamed 1200 has used up the 1000 of e1 and 200 of the 500 of e2, so e2 is
    // still open with 300. f2 went with its item at 12:30; f1 has no item to give back and stays.
    const QStringList expectedAtOne{u("f1"), u("e2")};
    QCOMPARE(listed(epoch(OrderFixture::at("13:00"))), expectedAtOne);
    // At 11:30 neither the refund of 12:00 nor the return of 12:30 has happened, so four advances
    // are open, while e3 was refunded at 10:40.
    const QStringList expectedBefore{u("f1"), u("f2"), u("e1"), u("e2")};
    QCOMPARE(listed(epoch(OrderFixture::at("11:30"))), expectedBefore);
    // Time 0 lies before all these receipts and still lists four. The time therefore limits the
    // unnamed refund and the returned item, not the advances themselves, and e3 stays out even
    // then.
    QCOMPARE(listed(0), expectedBefore);
    QVERIFY(e.advanceReceipts("", "", 0).result().isEmpty());
}

void TestOrderLogic::textArgumentsAreValues()
{
    // Codes and uuids given as arguments are compared as they are, never read as SQL.
    OrderLogic o1(u("o1"));
    // Pasted between quotes, this text would close the literal after full and add a condition that
    // is true for all rows.
    const QString hostile = QStringLiteral("full' OR '1'='1");
    QVERIFY(o1.receipts(hostile).result().isEmpty());
    QVERIFY(o1.items(QList<QString>{hostile, QStringLiteral("%1"), QStringLiteral("%2")}).result().isEmpty());
    QVERIFY(o1.items(hostile, false).result().isEmpty());
    QVERIFY(o1.itemsWithEmptyMarkcode({hostile}).result().isEmpty());
    QVERIFY(o1.listPayment(hostile).result().isEmpty());
    QCOMPARE(ShiftLogic(u("g2")).numberReceipt(QStringLiteral("x' OR '1'='1")).result(), 1);
    QVERIFY(!ShiftLogic(u("g2")).previosOrder(QStringLiteral("%1' OR ''='")).result().isValid());
    // Pasted in as the uuid, this would turn the comparison into '' OR ''='', which is true for
    // all rows.
    QVERIFY(!OrderLogic(QStringLiteral("' OR ''='")).order().result().isValid());
}

void TestOrderLogic::shiftQueries()
{
    ShiftLogic g2(u("g2"));
    QCOMPARE(g2.shift().result().number(), 2);
    QVERIFY(!ShiftLogic(QString()).shift().result().isValid());
    // The answer does not depend on the shift the logic was made for: asked from a personal shift,
    // it is still g2.
    QCOMPARE(ShiftLogic(u("p1")).lastGeneral().result().uuid(), u("g2"));
    QCOMPARE(g2.personalByUserId(1).result().uuid(), u("p2"));
    QCOMPARE(g2.personalByUserId(2).result().uuid(), u("p3"));
    QVERIFY(!g2.personalByUserId(3).result().isValid());
    QCOMPARE(ShiftLogic(u("g1")).personalByUserId(1).result().uuid(), u("p0")); // closed, but the last
    QCOMPARE(uuidsOf(g2.personalShifts().result()), us({"p2", "p3"}));
    // The personal shift p0 of g1 is closed and not listed, though personalByUserId() finds it
    // above.
    QVERIFY(ShiftLogic(u("g1")).personalShifts().result().isEmpty());
    // o3 is deleted and o6 has no shift, so both are missing.
    QCOMPARE(uuidsOf(g2.orders().result()), us({"o1", "o2", "o4", "o5"}));
    QCOMPARE(uuidsOf(g2.receipts().result()), us({"r1", "r11", "r2", "r4", "r5", "r6", "r8", "r9"}));
}

void TestOrderLogic::shiftNumbering()
{
    ShiftLogic g2(u("g2"));
    QCOMPARE(g2.nextGeneralShiftNumber().result(), 3);
    // Counted per user, one above the highest so far: user 1 has reached 3 and user 2 has reached
    // 1, while user 3 has no shift and starts at 1.
    QCOMPARE(g2.nextPersonalShiftNumber(1).result(), 4);
    QCOMPARE(g2.nextPersonalShiftNumber(2).result(), 2);
    QCOMPARE(g2.nextPersonalShiftNumber(3).result(), 1);

    QCOMPARE(g2.numberReceipt(u("r1")).result(), 1);
    QCOMPARE(g2.numberReceipt(u("r4")).result(), 4); // r3 before it is deleted
    // r9 is the last of the eight live receipts that receipts() lists for g2.
    QCOMPARE(g2.numberReceipt(u("r9")).result(), 8);
    // r3 is deleted and r7 is not among the receipts of g2; both get 1, so 1 does not prove that a
    // receipt is the first of the shift.
    QCOMPARE(g2.numberReceipt(u("r3")).result(), 1);
    QCOMPARE(g2.numberReceipt(u("r7")).result(), 1);

    // Sorted here because the order of this list is not part of the check, unlike that of the list
    // below.
    QStringList unpaid = g2.numberUnpaidOrders().result();
    unpaid.sort();
    // The outer brackets keep the macro from taking the commas inside the braces as separate
    // arguments.
    QCOMPARE(unpaid, (QStringList{"10", "13"}));
    // o1 has two unpaid receipts and is listed once.
    QCOMPARE(g2.numberOrdersWithUnpaidReceipt().result(), (QList<QString>{"10", "13"}));

    QCOMPARE(g2.maxOrderNumber(false, true).result(), QStringLiteral("14"));
    QCOMPARE(ShiftLogic(u("g1")).maxOrderNumber(false, true).result(), QStringLiteral("9"));
    // A shift without orders gives the text 0 and not an empty one, so the result can be read as a
    // number.
    QCOMPARE(ShiftLogic(u("none")).maxOrderNumber(true, true).result(), QStringLiteral("0"));

    // "10" is the smallest number as text, so its neighbour is the one above.
    QCOMPARE(g2.previosOrder(u("o1")).result().uuid(), u("o2"));
    // 11 - 1 = 10: for a number that is not the smallest, the neighbour is the number one below. A
    // gap there is not skipped, as the next check shows with 13 - 1 = 12.
    QCOMPARE(g2.previosOrder(u("o2")).result().uuid(), u("o1"));
    QVERIFY(!g2.previosOrder(u("o4")).result().isValid()); // "12" is deleted
    QVERIFY(!g2.previosOrder(u("o3")).result().isValid());
}

void TestOrderLogic::lastShiftChoice()
{
    // Takes the shifts away too: the checks below start from a database that has none.
    QVERIFY(m_fixture->clearOrders());
    // Braces are needed, since with round brackets this would declare a function. The empty uuid
    // does no harm, because lastGeneral() does not go by it.
    ShiftLogic any{QString()};
    QVERIFY(!any.lastGeneral().result().isValid());
    QCOMPARE(any.nextGeneralShiftNumber().result(), 1);

    // An open shift without id wins over closed ones with higher numbers.
    QVERIFY(m_fixture->addShift(u("a"), {{"id", 5}, {"number", 7}, {"closed_at", OrderFixture::at("09:00")}}));
    // No id is given, which makes this open shift the current one, although its number 3 is below
    // the 7 of shift a.
    QVERIFY(m_fixture->addShift(u("b"), {{"number", 3}}));
    QCOMPARE(any.lastGeneral().result().uuid(), u("b"));
    // An open shift whose id is not above the closed ones' is no current one: the highest number wins.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE shift SET id = 4 WHERE number = 3")));
    // b now has id 4, below the 5 of a, so the highest number decides: 7 against 3, even though a
    // is closed.
    QCOMPARE(any.lastGeneral().result().uuid(), u("a"));
    // Between current shifts of one number: no id first, then the higher id, then the later creation.
    QVERIFY(m_fixture->addShift(u("c"), {{"id", 8}, {"number", 9}}));
    QVERIFY(m_fixture->addShift(u("d"), {{"id", 9}, {"number", 9}}));
    QCOMPARE(any.lastGeneral().result().uuid(), u("d"));
    QVERIFY(m_fixture->addShift(u("e"), {{"number", 9}, {"created_at", OrderFixture::at("08:00")}}));
    QVERIFY(m_fixture->addShift(u("f"), {{"number", 9}, {"created_at", OrderFixture::at("08:30")}}));
    // d loses to e and f, which have no id, and f was created half an hour after e.
    QCOMPARE(any.lastGeneral().result().uuid(), u("f"));
    QCOMPARE(any.nextGeneralShiftNumber().result(), 10);

    // Personal shifts are matched by parent and user; an empty parent matches only the empty text.
    QVERIFY(m_fixture->addShift(u("p"), {{"type", "personal"}, {"parent_uuid", ""}, {"user_id", 0}, {"number", 1}}));
    QVERIFY(m_fixture->addShift(u("q"), {{"type", "personal"}, {"user_id", 0}, {"number", 2}}));
    // q has the higher number but is given no parent, and in SQL a NULL equals nothing, not even
    // the empty text.
    QCOMPARE(any.personalByUserId(0).result().uuid(), u("p"));
    QCOMPARE(uuidsOf(any.personalShifts().result()), us({"p"}));
}

void TestOrderLogic::orderNumberRules()
{
    QVERIFY(m_fixture->clearOrders());
    ShiftLogic s(u("s"));
    QCOMPARE(s.maxOrderNumber(false, false).result(), QStringLiteral("0"));
    // The newest order's number, not the highest: numbering started again.
    QVERIFY(m_fixture->addOrder(u("a"), {{"shift_uuid", u("s")}, {"number", "99"}, {"created_at", OrderFixture::at("10:00")}}));
    QVERIFY(m_fixture->addOrder(u("b"), {{"shift_uuid", u("s")}, {"number", "100"}, {"created_at", OrderFixture::at("10:01")}}));
    QVERIFY(m_fixture->addOrder(u("c"), {{"shift_uuid", u("s")}, {"number", "1"}, {"created_at", OrderFixture::at("10:02")}}));
    QVERIFY(m_fixture->addOrder(u("d"), {{"shift_uuid", u("other")}, {"number", "5"}, {"created_at", OrderFixture::at("10:03")}}));
    QVERIFY(m_fixture->addOrder(u("e"), {{"shift_uuid", u("s")}, {"number", "2"}, {"created_at", OrderFixture::at("10:04")},
                                         {"deleted_at", OrderFixture::at("10:05")}}));
    // The newest order of all, but without a number, so maxOrderNumber() passes over it.
    QVERIFY(m_fixture->addOrder(u("f"), {{"shift_uuid", u("s")}, {"created_at", OrderFixture::at("10:06")}}));
    // The first flag lets deleted orders in, the second keeps to the shift s. With both off, d of
    // the other shift is the newest at 10:03 and gives 5. Letting deleted ones in brings up e at
    // 10:04 with 2; keeping to the shift without them leaves c at 10:02 with 1.
    QCOMPARE(s.maxOrderNumber(false, false).result(), QStringLiteral("5"));
    QCOMPARE(s.maxOrderNumber(true, false).result(), QStringLiteral("2"));
    QCOMPARE(s.maxOrderNumber(false, true).result(), QStringLiteral("1"));
    QCOMPARE(s.maxOrderNumber(true, true).result(), QStringLiteral("2"));

    // An unnumbered unpaid order is listed with an empty number.
    QStringList unpaid = s.numberUnpaidOrders().result();
    unpaid.sort();
    // The list holds a, b, c and f, none of which is given a receipt in this test; d of the other
    // shift and the deleted e are left out.
    QCOMPARE(unpaid, (QStringList{"", "1", "100", "99"}));
    // Numbers sort as text: 10 before 9.
    QVERIFY(m_fixture->addOrder(u("n9"), {{"number", "9"}}));
    QVERIFY(m_fixture->addOrder(u("n10"), {{"number", "10"}}));
    // n9 and n10 are given no shift of their own, so they are found through the shift of their
    // receipts.
    QVERIFY(m_fixture->addReceipt(u("r9"), u("n9"), {{"shift_uuid", u("s")}}));
    QVERIFY(m_fixture->addReceipt(u("r10"), u("n10"), {{"shift_uuid", u("s")}}));
    // A paid receipt beside the unpaid one does not take order 10 off the list.
    QVERIFY(m_fixture->addReceipt(u("r10b"), u("n10"), {{"shift_uuid", u("s")}, {"is_paid", 1}}));
    QCOMPARE(s.numberOrdersWithUnpaidReceipt().result(), (QList<QString>{"10", "9"}));
}

void TestOrderLogic::neighbouringOrder()
{
    QVERIFY(m_fixture->clearOrders());
    // The number is added behind the stored form of "o", so u("o10") below fits only as long as
    // the fixture leaves the base name at the end of the uuid.
    for (int number = 1; number <= 12; ++number)
        QVERIFY(m_fixture->addOrder(u("o") + QString::number(number), {{"shift_uuid", u("s")}, {"number", QString::number(number)}}));
    ShiftLogic s(u("s"));
    // The neighbour is sought by value, 10 - 1 = 9; by text the number before 10 would be 1.
    QCOMPARE(s.previosOrder(u("o10")).result().uuid(), u("o9"));
    // 1 is the smallest number, so the step goes up to 2 instead.
    QCOMPARE(s.previosOrder(u("o1")).result().uuid(), u("o2"));
    QCOMPARE(s.previosOrder(u("o2")).result().uuid(), u("o1"));
    QVERIFY(!ShiftLogic(u("other")).previosOrder(u("o10")).result().isValid());

    // With order 1 deleted the smallest number by text is "10".
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE `order` SET deleted_at = '2026-12-16T12:00:00.000Z' WHERE number = '1'")));
    QCOMPARE(s.previosOrder(u("o10")).result().uuid(), u("o11"));
    // 2 - 1 = 1 is deleted, and no other number is tried.
    QVERIFY(!s.previosOrder(u("o2")).result().isValid());
    QCOMPARE(s.previosOrder(u("o11")).result().uuid(), u("o10"));
    QVERIFY(!s.previosOrder(u("o1")).result().isValid());
}

void TestOrderLogic::personalShiftReport_data()
{
    using Lines = QList<ReportLine>;
    QTest::addColumn<QString>("shift");
    QTest::addColumn<qint64>("openedAt");
    QTest::addColumn<qint64>("closedAt");
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QList<int>>("figures"); // number, sales, refunds, refund amount, write-offs,
                                             // write-off amount, orders, guests, receipts, revenue
    QTest::addColumn<Lines>("salesPayments");
    QTest::addColumn<Lines>("netPayments");

    const QString cash = QStringLiteral("Наличные");
    const QString nonCash = QStringLiteral("Безналичные");
    // Sales are the 80000 of the items, revenue the 50000 + 29999 = 79999 paid for them. Without a
    // refund both payment lists agree.
    QTest::newRow("closed shift: sales, write-off, no refund")
        << "p1" << epoch(OrderFixture::at("09:00")) << epoch(OrderFixture::at("15:00")) << "Иванов Иван"
        << QList<int>{2, 80000, 0, 0, 1, 30000, 1, 3, 1, 79999} << Lines{{cash, 50000}, {nonCash, 29999}}
        << Lines{{cash, 50000}, {nonCash, 29999}};
    // A closing time of 0 marks the open shift. The refund leaves the sales list alone and takes
    // cash to -30000 in the net list, so revenue is 50000 - 30000 = 20000.
    QTest::newRow("open shift: a cash refund")
        << "p2" << epoch(OrderFixture::at("15:30")) << qint64(0) << "Иванов Иван"
        << QList<int>{3, 50000, 1, 30000, 0, 0, 1, 1, 2, 20000} << Lines{{cash, 0}, {nonCash, 50000}}
        << Lines{{cash, -30000}, {nonCash, 50000}};
    // Advances are no sales and add no orders or guests, yet their 10000 + 21000 make up the
    // revenue and both receipts are counted.
    QTest::newRow("advances only, one payment type missing")
        << "p3" << epoch(OrderFixture::at("09:00")) << qint64(0) << "Петрова Анна"
        << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 2, 31000} << Lines{{cash, 10000}, {nonCash, 21000}}
        << Lines{{cash, 10000}, {nonCash, 21000}};
}

void TestOrderLogic::personalShiftReport()
{
    // Holds a base name, which the test turns into the stored uuid for the current mark.
    QFETCH(QString, shift);
    QFETCH(qint64, openedAt);
    QFETCH(qint64, closedAt);
    QFETCH(QString, waiter);
    QFETCH(QList<int>, figures);
    QFETCH(QList<ReportLine>, salesPayments);
    QFETCH(QList<ReportLine>, netPayments);

    const PersonalShiftReportLogic::Report report =
        PersonalShiftReportLogic(m_fixture->uuid(shift)).report().result();
    QCOMPARE(report.openedAt, openedAt);
    QCOMPARE(report.closedAt, closedAt);
    QCOMPARE(report.waiter, waiter);
    // Follows the order of the figures column; a change to one needs the same change to the other.
    const QList<int> actual{report.number,        report.salesAmount,    report.refundCount, report.refundAmount,
                            report.writeOffCount, report.writeOffAmount, report.orderCount,  report.guestCount,
                            report.receiptCount,  report.revenue};
    QCOMPARE(actual, figures);
    QCOMPARE(report.salesPayments, salesPayments);
    QCOMPARE(report.netPayments, netPayments);
}

void TestOrderLogic::generalShiftReport()
{
    const GeneralShiftReportLogic::Report report = GeneralShiftReportLogic(u("g2")).report().result();
    QCOMPARE(report.number, 2);
    QCOMPARE(report.openedAt, epoch(OrderFixture::at("08:00")));
    QCOMPARE(report.saleCount, 2);
    // 79999 and 50000, the sales of the personal shifts p1 and p2.
    QCOMPARE(report.saleAmount, 129999);
    QCOMPARE(report.returnCount, 1);
    QCOMPARE(report.returnAmount, 30000);
    QCOMPARE(report.advanceCount, 2);
    QCOMPARE(report.advanceAmount, 31000);
    // Two sales, one return and two advances; the other live receipts of g2 are not counted.
    QCOMPARE(report.receiptCount, 5);
    QCOMPARE(report.orderCount, 3);
    QCOMPARE(report.bonusWrittenOff, 1000);
    QCOMPARE(report.bonusAccrued, 300);
    QCOMPARE(report.discount, 2500);
    QCOMPARE(report.serviceFee, 1500);
    // 79999 paid on 30000 + 50000 of items: the first line's share is truncated, the last takes the rest.
    QCOMPARE(report.departments,
             (QList<ReportLine>{{"Бар", 50000}, {"Кухня", 29999}, {"<Без цеха>", 51000}}));
    // Net of refunds: 60000 came in as cash and 30000 went out.
    QCOMPARE(report.cashPayments, (QList<ReportLine>{{"Наличные", 30000}}));
    // Money of a type without a name goes under an empty one, and СБП is listed with 0, so types
    // without money are not dropped.
    QCOMPARE(report.otherPayments, (QList<ReportLine>{{"", 1000}, {"Карта", 99999}, {"СБП", 0}}));
    QCOMPARE(report.waiters, (QMap<QString, int>{{"Иванов Иван", 99999}, {"Петрова Анна", 31000}}));
    QCOMPARE(report.openingCash, 500000);
    QCOMPARE(report.cashIncome, 60000);
    QCOMPARE(report.cashRefund, 30000);
    QCOMPARE(report.cashDeposits, 20000);
    QCOMPARE(report.cashWithdrawals, 8000);
    // 500000 + 60000 - 30000 + 20000 - 8000 = 542000.
    QCOMPARE(report.cashInDrawer, 542000);
    // 129999 - 30000 + 31000. The departments, the cash and other payments together, and the
    // waiters each add up to this same sum, so a change to one of the splits must keep it.
    QCOMPARE(report.total, 130999);
}

void TestOrderLogic::generalShiftReportOfFirstShift()
{
    // Three departments sharing 100 equally, a return of an advance, and a receipt paid on free items.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO department (id, name) VALUES (3, 'Гриль')")));
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE menu SET department_id = 3 WHERE id = 12")));
    const QString g1 = u("g1");
    const QString day0 = QStringLiteral("2026-12-15T13:00:00.000Z");
    QVERIFY(m_fixture->addReceipt(u("x1"), u("o7"), {{"shift_uuid", g1}, {"is_paid", 1}, {"created_at", day0}}));
    QVERIFY(m_fixture->addItem(u("x1a"), u("x1"), {{"menu_id", 10}, {"total", 500}}));
    QVERIFY(m_fixture->addItem(u("x1b"), u("x1"), {{"menu_id", 11}, {"total", 500}}));
    QVERIFY(m_fixture->addItem(u("x1c"), u("x1"), {{"menu_id", 12}, {"total", 500}}));
    QVERIFY(m_fixture->addPayment(u("x1p"), u("x1"), 2, 100));
    QVERIFY(m_fixture->addReceipt(u("x2"), u("o7"), {{"shift_uuid", g1}, {"type", "advance"}, {"is_paid", 1}, {"created_at", day0}}));
    QVERIFY(m_fixture->addPayment(u("x2p"), u("x2"), 1, 700));
    QVERIFY(m_fixture->addReceipt(u("x3"), u("o7"), {{"shift_uuid", g1}, {"type", "return"}, {"return_uuid", u("x2")},
                                                     {"is_paid", 1}, {"created_at", day0}}));
    // Position 10 has a department, yet this item does not steer the refund: what decides is that
    // x3 returns the advance x2.
    QVERIFY(m_fixture->addItem(u("x3a"), u("x3"), {{"menu_id", 10}, {"total", 200}}));
    QVERIFY(m_fixture->addPayment(u("x3p"), u("x3"), 1, 200));
    QVERIFY(m_fixture->addReceipt(u("x4"), u("o7"), {{"shift_uuid", g1}, {"is_paid", 1}, {"created_at", day0}}));
    // Position 11 is added before position 10, yet the 50 ends up with Кухня, the department of
    // position 10. The first line is therefore not the first item stored.
    QVERIFY(m_fixture->addItem(u("x4a"), u("x4"), {{"menu_id", 11}, {"total", 0}}));
    QVERIFY(m_fixture->addItem(u("x4b"), u("x4"), {{"menu_id", 10}, {"total", 0}}));
    QVERIFY(m_fixture->addPayment(u("x4p"), u("x4"), 1, 50));

    const GeneralShiftReportLogic::Report report = GeneralShiftReportLogic(g1).report().result();
    QCOMPARE(report.saleCount, 3);
    // The 10000 in these sums comes from the sale g1 has from the start.
    QCOMPARE(report.saleAmount, 10000 + 100 + 50);
    QCOMPARE(report.returnCount, 1);
    QCOMPARE(report.advanceCount, 1);
    // 100 over three equal lines: 33, 33 and the rest 34 for the last. The free receipt's 50 goes
    // to its first line (Кухня). The returned advance comes off the line without department.
    QCOMPARE(report.departments,
             (QList<ReportLine>{{"Бар", 33}, {"Гриль", 34}, {"Кухня", 10000 + 33 + 50}, {"<Без цеха>", 700 - 200}}));
    QCOMPARE(report.total, 10000 + 100 + 50 + 700 - 200);
    QCOMPARE(report.cashIncome, 10000 + 700 + 50);
    QCOMPARE(report.cashRefund, 200);
    // The 100 of x1 was paid by card and stays out of the drawer; 10000 + 700 + 50 = 10750 came in
    // as cash.
    QCOMPARE(report.cashInDrawer, 100000 + 10750 - 200);
    QCOMPARE(report.cashPayments, (QList<ReportLine>{{"Наличные", 10000 + 700 - 200 + 50}}));
    QCOMPARE(report.otherPayments, (QList<ReportLine>{{"Карта", 100}, {"СБП", 0}}));
    // The receipts added here name no waiter and share one entry with an empty name.
    QCOMPARE(report.waiters, (QMap<QString, int>{{"", 100 + 700 - 200 + 50}, {"Иванов Иван", 10000}}));
    // Three sales but one order, since an order is counted once.
    QCOMPARE(report.orderCount, 1);
}

void TestOrderLogic::generalShiftReportReadsStoredValuesAsKept()
{
    // Values as SQLite keeps them when they do not fit their columns' types: a fraction and a text
    // in whole-number columns, a waiter without a first name, a department with an empty name and
    // one the menu names but that does not exist; two receipts of one waiter interleaved by name
    // order with a third.
    const QString g9 = u("g9");
    QVERIFY(m_fixture->addShift(g9, {{"id", 9}, {"number", 9}, {"created_at", OrderFixture::at("07:00")},
                                     {"created_amount", 100}}));
    QVERIFY(m_fixture->insert(QStringLiteral("user_general"), {{"id", 3}, {"lastname", "Сидоров"}}));
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO department (id, name) VALUES (4, '')")));
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE menu SET department_id = 4 WHERE id = 13")));
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE menu SET department_id = 8 WHERE id = 14")));
    const QVariantMap paid{{"shift_uuid", g9}, {"is_paid", 1}};
    // Copies the shared values so that each receipt can get its own waiter: user 3, then 1, then 3
    // again.
    QVariantMap y1 = paid;
    y1.insert(QStringLiteral("created_by"), 3);
    QVERIFY(m_fixture->addReceipt(u("y1"), u("o7"), y1));
    QVERIFY(m_fixture->addItem(u("y1a"), u("y1"), {{"menu_id", 10}, {"total", 100.6}, {"expense_bonus", "x"}}));
    QVERIFY(m_fixture->addItem(u("y1b"), u("y1"), {{"menu_id", 10}, {"total", 200}, {"replenishment_bonus", 2.5}}));
    QVERIFY(m_fixture->addItem(u("y1c"), u("y1"), {{"menu_id", 13}, {"total", 300}, {"discount_amount", "12"}}));
    QVERIFY(m_fixture->addItem(u("y1d"), u("y1"), {{"menu_id", 14}, {"total", 400}, {"service_fee_amount", 7}}));
    QVERIFY(m_fixture->addPayment(u("y1p"), u("y1"), 1, 1000));
    QVariantMap y2 = paid;
    y2.insert(QStringLiteral("created_by"), 1);
    QVERIFY(m_fixture->addReceipt(u("y2"), u("o2"), y2));
    QVERIFY(m_fixture->addItem(u("y2a"), u("y2"), {{"menu_id", 11}, {"total", 50}}));
    QVERIFY(m_fixture->addPayment(u("y2p"), u("y2"), 2, 40));
    QVERIFY(m_fixture->addPayment(u("y2q"), u("y2"), 1, 20));
    QVariantMap y3 = paid;
    y3.insert(QStringLiteral("created_by"), 3);
    QVERIFY(m_fixture->addReceipt(u("y3"), u("o1"), y3));
    // 80 paid on 10 + 30 of goods gives 20 to the position without a department and 60 to Бар,
    // which with the 60 of y2 makes the 120 below.
    QVERIFY(m_fixture->addItem(u("y3a"), u("y3"), {{"menu_id", 12}, {"total", 10}}));
    QVERIFY(m_fixture->addItem(u("y3b"), u("y3"), {{"menu_id", 11}, {"total", 30}}));
    QVERIFY(m_fixture->addPayment(u("y3p"), u("y3"), 2, 80));

    const GeneralShiftReportLogic::Report report = GeneralShiftReportLogic(g9).report().result();
    QCOMPARE(report.saleCount, 3);
    QCOMPARE(report.saleAmount, 1000 + 60 + 80);
    QCOMPARE(report.orderCount, 3);
    // The text bonus counts as nothing and the fractional one is rounded, as SQLite sums them.
    QCOMPARE(report.bonusWrittenOff, 0);
    QCOMPARE(report.bonusAccrued, 3);
    QCOMPARE(report.discount, 0);
    QCOMPARE(report.serviceFee, 7);
    // The empty name and the missing department both go to the line without department.
    QCOMPARE(report.departments, (QList<ReportLine>{{"Бар", 120}, {"Кухня", 300}, {"<Без цеха>", 720}}));
    // User 3 has no first name and appears under the surname alone, with both receipts summed
    // although another waiter's lies between them.
    QCOMPARE(report.waiters, (QMap<QString, int>{{"Иванов Иван", 60}, {"Сидоров", 1000 + 80}}));
    QCOMPARE(report.cashPayments, (QList<ReportLine>{{"Наличные", 1020}}));
    QCOMPARE(report.otherPayments, (QList<ReportLine>{{"Карта", 120}, {"СБП", 0}}));
    QCOMPARE(report.total, 1140);
    // The opening 100 plus the cash: 1000 of y1 and 20 of the 60 paid on y2.
    QCOMPARE(report.cashInDrawer, 100 + 1020);
}

void TestOrderLogic::generalShiftReportMoneyByPaymentType_data()
{
    // A QVariant column lets the amount reach the database as a whole number in one row and as a
    // fraction in the other.
    QTest::addColumn<QVariant>("cardAmount");
    QTest::addColumn<int>("card");
    QTest::newRow("whole amounts") << QVariant(100) << 100;
    // SQLite sums a fraction in its floating type, which the report rounds.
    QTest::newRow("a fractional amount") << QVariant(100.5) << 101;
}

void TestOrderLogic::generalShiftReportMoneyByPaymentType()
{
    // Payments of a type no longer listed, of no type, of a type that does not exist and of a return;
    // listed types without money whose names sort as SQLite compares texts, two of one name.
    QFETCH(QVariant, cardAmount);
    QFETCH(int, card);
    const QString g9 = u("g9");
    QVERIFY(m_fixture->addShift(g9, {{"id", 9}, {"number", 9}, {"created_at", OrderFixture::at("07:00")},
                                     {"created_amount", 0}}));
    const auto paymentType = [this](int id, const char *type, const char *name) {
        return m_fixture->insert(QStringLiteral("payment_type"),
                                 {{"id", id}, {"type", type}, {"name", name}, {"is_active", 1}, {"icon", ""}});
    };
    // 7 goes in before 6 under the same name, and the names mix scripts and cases. By character
    // code Z comes before the Cyrillic letters and small а after capital С, so аванс is expected
    // last.
    QVERIFY(paymentType(5, "qr", "Z") && paymentType(7, "qr", "Б") && paymentType(6, "qr", "Б")
            && paymentType(8, "cash", "А-касса") && paymentType(9, "qr", "аванс"));
    QVERIFY(m_fixture->addReceipt(u("z1"), u("o7"), {{"shift_uuid", g9}, {"is_paid", 1}}));
    QVERIFY(m_fixture->addItem(u("z1a"), u("z1"), {{"menu_id", 10}, {"total", 500}}));
    // Type 4 is a cash type: it makes up the 300 of cash income and the line Касса-2 below.
    QVERIFY(m_fixture->addPayment(u("z1p"), u("z1"), 4, 300));
    // The amount in the map takes the place of the 0 passed before it, as the expected 100 or 101
    // shows.
    QVERIFY(m_fixture->addPayment(u("z1q"), u("z1"), 2, 0, {{"amount", cardAmount}}));
    // An invalid QVariant is stored as NULL, so the type is absent rather than 0.
    QVERIFY(m_fixture->addPayment(u("z1r"), u("z1"), 0, 50, {{"payment_type_id", QVariant()}}));
    // No payment type has the id 42, but the 20 must still be counted in the sale.
    QVERIFY(m_fixture->addPayment(u("z1s"), u("z1"), 42, 20));
    QVERIFY(m_fixture->addReceipt(u("z2"), u("o7"), {{"shift_uuid", g9}, {"is_paid", 1}, {"type", "return"},
                                                     {"return_uuid", u("z1")}}));
    QVERIFY(m_fixture->addItem(u("z2a"), u("z2"), {{"menu_id", 10}, {"total", 40}}));
    QVERIFY(m_fixture->addPayment(u("z2p"), u("z2"), 1, 30));
    QVERIFY(m_fixture->addPayment(u("z2q"), u("z2"), 4, 10));

    const GeneralShiftReportLogic::Report report = GeneralShiftReportLogic(g9).report().result();
    QCOMPARE(report.saleAmount, 300 + card + 50 + 20);
    QCOMPARE(report.returnAmount, 30 + 10);
    // Payments without a known type are not taken for cash, so their 50 + 20 stay out.
    QCOMPARE(report.cashIncome, 300);
    QCOMPARE(report.cashRefund, 30 + 10);
    QCOMPARE(report.cashPayments,
             (QList<ReportLine>{{"А-касса", 0}, {"Касса-2", 300 - 10}, {"Наличные", -30}}));
    // The payment of no type comes before the one of a type that does not exist, both unnamed.
    QCOMPARE(report.otherPayments, (QList<ReportLine>{{"", 50}, {"", 20}, {"Z", 0}, {"Б", 0}, {"Б", 0},
                                                      {"Карта", card}, {"СБП", 0}, {"аванс", 0}}));
    // 430 with the whole amount, 431 with the rounded fraction.
    QCOMPARE(report.total, 300 + card + 50 + 20 - 40);
}

void TestOrderLogic::unknownShiftGivesEmptyReports()
{
    // An unknown shift is no failure: the future delivers an empty report, which the caller can
    // tell by openedAt being 0.
    const PersonalShiftReportLogic::Report personal = PersonalShiftReportLogic(u("none")).report().result();
    QCOMPARE(personal.openedAt, qint64(0));
    QVERIFY(personal.salesPayments.isEmpty());
    QVERIFY(personal.netPayments.isEmpty());
    QCOMPARE(personal.revenue, 0);
    const GeneralShiftReportLogic::Report general = GeneralShiftReportLogic(u("none")).report().result();
    QCOMPARE(general.openedAt, qint64(0));
    QVERIFY(general.departments.isEmpty());
    QVERIFY(general.waiters.isEmpty());
    QCOMPARE(general.cashInDrawer, 0);
}

void TestOrderLogic::failuresReachTheFuture()
{
    // With the table gone, statements that read it can no longer run. The next init() builds a new
    // database, so the name need not be put back.
    QVERIFY(m_fixture->exec(QStringLiteral("ALTER TABLE receipt_payment RENAME TO receipt_payment_gone")));
    // auto lets one helper take futures of different result types. waitForFinished() may already
    // throw the stored exception, so it stands inside the try as well. No exception, or one with
    // another message, gives false.
    const auto expectFailure = [](auto future) {
        try {
            future.waitForFinished();
            future.result();
        } catch (const DBException &failure) {
            return failure.message() == QStringLiteral("Синтаксическая ошибка SQL");
        }
        return false;
    };
    QVERIFY(expectFailure(OrderLogic(u("o2")).listPayment(QStringLiteral("full"))));
    QVERIFY(expectFailure(GeneralShiftReportLogic(u("g2")).report()));
    QVERIFY(expectFailure(PersonalShiftReportLogic(u("p1")).report()));
}

// The test class is defined in this source file, so the output of moc has to be included after it;
// the generated main() runs without a GUI.
QTEST_GUILESS_MAIN(TestOrderLogic)
#include "tst_orderlogic.moc"
