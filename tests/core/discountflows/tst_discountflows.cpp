/*
 * Runs the discount and client changes of an order through their flows on a test database and
 * compares what is answered, stored and journalled. init() builds a new fixture with an order, its
 * receipt and the discounts before each test or data row, and cleanup() drops it. A test passes a
 * flow's key and arguments to run(): an empty list means the flow went through, while a refusal
 * gives a message and a description. item(), receipt() and order() then read stored columns back
 * as one slash-separated string. Amounts are whole kopecks and percentages are stored in
 * hundredths, so 10 % is 1000.
 */
#include "discountflowfixture.h"
#include "flowtestlog.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using TestSupport::DiscountFlowFixture;
using TestSupport::OrderFixture;

// Order "od" of the open shift: receipt "rd" with the live lines a (menu 10, 2 × 100.00), b (menu 14,
// 3 × 30.00) and c (menu 10, 1 × 50.00), 340.00 in all, and a deleted line x. Discounts: 1 10 % of
// the receipt for everything, 2 5.00 off an item of menu 10 only, 3 like 1 but never on schedule,
// 5 10 % of an item for everything, 6 5 % of the receipt for menu 12 only, 7 a client's own 5 % for
// menu 12 only, held by client "cl".
class TestDiscountFlows : public QObject
{
    Q_OBJECT

private:
    // Turns a short base name such as "rd" into the uuid the fixture uses for it. Orders,
    // receipts, lines and clients go through here, while discounts and menus keep plain uuids such
    // as d5 and m10.
    QString u(const char *base) const { return m_fx->db().uuid(QString::fromLatin1(base)); }
    QStringList run(const QString &key, const QJsonObject &args) { return m_fx->bench().run(key, args); }
    QVariant value(const QString &sql) const { return m_fx->bench().value(sql); }
    // QVERIFY2 returns only from this helper: a failed statement marks the test as failed, but the
    // caller goes on with its next line.
    void exec(const QString &sql) { QVERIFY2(m_fx->bench().exec(sql), qPrintable(sql)); }
    QStringList journal() const { return m_fx->bench().journal(); }

    // "discount_amount/discount_receipt/total/price" of an item.
    QString item(const char *base) const
    {
        // In SQL a NULL operand makes the whole || chain NULL, so each column falls back to 0 and
        // an untouched line still reads as "0/0/20000/10000".
        return value(QStringLiteral("SELECT IFNULL(discount_amount, 0) || '/' || IFNULL(discount_receipt, 0) || '/' || "
                                    "IFNULL(total, 0) || '/' || IFNULL(price, 0) FROM receipt_item WHERE uuid = '%1'")
                         .arg(u(base))).toString();
    }
    // "discount_id/discount_amount/discount_base_percent/discount_base_sum" of a receipt or the order.
    QString receipt(const char *base) const
    {
        return value(QStringLiteral("SELECT IFNULL(discount_id, 0) || '/' || IFNULL(discount_amount, 0) || '/' || "
                                    "IFNULL(discount_base_percent, 0) || '/' || IFNULL(discount_base_sum, 0) "
                                    "FROM receipt WHERE uuid = '%1'").arg(u(base))).toString();
    }
    // Reads "discount_id/discount_base_percent/discount_base_sum"; unlike receipt() there is no
    // amount in it, so the order has three parts and not four.
    QString order(const char *base) const
    {
        return value(QStringLiteral("SELECT IFNULL(discount_id, 0) || '/' || IFNULL(discount_base_percent, 0) || '/' || "
                                    "IFNULL(discount_base_sum, 0) FROM `order` WHERE uuid = '%1'").arg(u(base))).toString();
    }

    // Makes the order the current one of the environment. The order must already be stored,
    // because its paid flag is read from the database; the client is taken from the argument
    // alone, so a test that needs it in the table too has to update the row itself.
    void useOrder(const char *base, const QString &clientUuid = QString())
    {
        Order current;
        current.setUuid(u(base));
        current.setShiftUuid(u("g2"));
        current.setClientUuid(clientUuid);
        current.setIsPaid(value(QStringLiteral("SELECT is_paid FROM `order` WHERE uuid = '%1'").arg(u(base))).toInt() == 1);
        m_fx->env()->order.set(current);
    }

    // Stores an active percent discount whose uuid is "d" and its id. The entries of values are
    // put in last and replace the defaults, which is how discount 2 turns its calc_type into
    // "sum".
    void addDiscount(int id, const char *type, const char *target, const QVariantMap &values)
    {
        QVariantMap row{{"id", id}, {"uuid", QStringLiteral("d%1").arg(id)}, {"type", type}, {"name", "Скидка"},
                        {"for", target}, {"is_active", 1}, {"calc_type", "percent"}, {"created_at", OrderFixture::at("08:00")}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row.insert(it.key(), it.value());
        QVERIFY(m_fx->db().insert("discount", row));
    }
    // Ties a discount to one menu by an including rule. The owner uuid is built as in
    // addDiscount(), so both have to keep the form "d2"; the menu is part of the rule's own uuid,
    // so one discount can have rules for several menus.
    void addRule(int discountId, const char *menuUuid)
    {
        QVERIFY(m_fx->db().insert("menu_group_rule", {{"uuid", QStringLiteral("rule%1%2").arg(discountId).arg(menuUuid)},
                                                      {"owner_type", "discount"}, {"owner_uuid", QStringLiteral("d%1").arg(discountId)},
                                                      {"menu_uuid", menuUuid}, {"is_include", 1}}));
    }

    // Every later journal write fails, as a full disk or a broken journal would.
    void breakJournal()
    {
        // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open, so
        // rows the flow wrote earlier disappear only if the flow itself rolls back.
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees what another
    // one wrote.
    void init()
    {
        m_fx = std::make_unique<DiscountFlowFixture>();
        QVERIFY(m_fx->isValid());
        const OrderFixture &db = m_fx->db();
        // One limit for all menus, set before the discounts are loaded, keeps the expected amounts
        // independent of the limits the fixture's menus come with.
        exec(QStringLiteral("UPDATE menu SET max_discount_percent = 100"));
        QVERIFY(db.addOrder(u("od"), {{"shift_uuid", u("g2")}, {"number", "30"}, {"created_by", 1},
                                      {"created_at", OrderFixture::at("14:00")}}));
        QVERIFY(db.addReceipt(u("rd"), u("od"), {{"shift_uuid", u("g2")}, {"created_by", 1},
                                                 {"legal_entity_uuid", "le1"}, {"created_at", OrderFixture::at("14:00")}}));
        // Adds a line to receipt "rd" with the price equal to the menu price and the total as
        // price times quantity: 10000 × 2 gives 20000 for a. Entries of more replace the defaults
        // or add columns, as the deletion time of x does.
        const auto line = [&](const char *base, int menu, int price, double quantity, const char *at,
                              const QVariantMap &more = {}) {
            QVariantMap values{{"menu_id", menu}, {"menu_price", price}, {"price", price}, {"quantity", quantity},
                               {"total", int(price * quantity)}, {"created_at", OrderFixture::at(QString::fromLatin1(at))}};
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                values.insert(it.key(), it.value());
            QVERIFY(db.addItem(u(base), u("rd"), values));
        };
        line("a", 10, 10000, 2, "14:01");
        line("b", 14, 3000, 3, "14:02");
        line("c", 10, 5000, 1, "14:03");
        // Same menu as a and c, so only the deletion time can keep this line out of a discount.
        line("x", 10, 7000, 1, "14:04", {{"deleted_at", OrderFixture::at("14:05")}});

        // The percentage is in hundredths: 1000 takes 2000 off the 20000 of line a, which is 10 %.
        addDiscount(1, "simple", "receipt", {{"percent", 1000}, {"is_to_all", 1}});
        addDiscount(2, "simple", "receipt_item", {{"calc_type", "sum"}, {"sum", 500}});
        addRule(2, "m10");
        // Each day of the week has an empty list of hours, so there is no moment at which the
        // discount is on schedule, whatever day the test runs.
        const QString closed = QStringLiteral(R"({"monday":[],"tuesday":[],"wednesday":[],"thursday":[],)"
                                              R"("friday":[],"saturday":[],"sunday":[]})");
        addDiscount(3, "simple", "receipt", {{"percent", 1000}, {"is_to_all", 1}, {"schedule", closed}});
        addDiscount(5, "simple", "receipt_item", {{"percent", 1000}, {"is_to_all", 1}});
        addDiscount(6, "simple", "receipt", {{"percent", 500}});
        addRule(6, "m12");
        addDiscount(7, "client_simple", "receipt", {{"percent", 500}});
        addRule(7, "m12");
        // The client's row names discount 7 by its id, not by its uuid "d7".
        QVERIFY(db.insert("client", {{"id", 9}, {"uuid", u("cl")}, {"discount_id", 7}, {"is_active", 1},
                                     {"created_at", OrderFixture::at("08:00")}}));
        // Comes after the discounts and their rules are all stored, so that the reload finds them.
        QVERIFY(m_fx->reloadDiscounts());
        useOrder("od");
        // Empties the journal last, so that a test finds there only what its own flows wrote.
        exec(QStringLiteral("DELETE FROM sync"));
    }

    // Destroys the fixture before the next init(). Without this the assignment there would build
    // the new fixture while the old one was still alive.
    void cleanup() { m_fx.reset(); }

    // A receipt discount, an item discount over it, the item discount taken off and the receipt
    // discount taken off: at every step the lines' shares add up to the receipt's discount.
    void discountsOnAndOff()
    {
        // Despite its name this holds the uuid of line a alone.
        const QString ab = u("a");
        QCOMPARE(run("change_discount_receipt", {{"id", 1}}), QStringList());
        // 10 % of 20000 is 2000, which leaves 18000, or 9000 for each of the two units. Line b
        // gives 900 of 9000 and line c 500 of 5000, so the receipt's discount is 2000 + 900 + 500
        // = 3400.
        QCOMPARE(item("a"), QStringLiteral("0/2000/18000/9000"));
        QCOMPARE(item("b"), QStringLiteral("0/900/8100/2700"));
        QCOMPARE(item("c"), QStringLiteral("0/500/4500/4500"));
        // The deleted line keeps its full 7000, and its share is missing from the 3400 of the
        // receipt.
        QCOMPARE(item("x"), QStringLiteral("0/0/7000/7000"));
        QCOMPARE(receipt("rd"), QStringLiteral("1/3400/1000/0"));
        QCOMPARE(order("od"), QStringLiteral("1/1000/0"));
        // The current order in the environment has to follow the stored row, or later steps would
        // work from an old discount.
        QCOMPARE(m_fx->env()->order.get().discount_id(), 1);
        // A journal body carries the changed columns with the row's uuid and times, not the whole
        // row: the legal entity and, for a line, the menu stay out of it.
        const QJsonObject receiptBody = m_fx->bench().journalBody(u("rd"));
        QCOMPARE(receiptBody.value("discount_amount").toInt(), 3400);
        QCOMPARE(receiptBody.value("discount_id").toInt(), 1);
        QVERIFY(!receiptBody.contains("legal_entity_uuid"));
        QVERIFY(receiptBody.contains("uuid") && receiptBody.contains("created_at") && receiptBody.contains("updated_at"));
        const QJsonObject itemBody = m_fx->bench().journalBody(u("b"));
        QCOMPARE(itemBody.value("discount_receipt").toInt(), 900);
        QVERIFY(!itemBody.contains("menu_id"));
        QVERIFY(!journal().contains("receipt_item:" + u("x")));

        // 10 % off line a comes first; the receipt's 10 % is then taken of what is left.
        QCOMPARE(run("change_discount_receipt_item", {{"id", 5}, {"uuids_array", QJsonArray{ab}}}), QStringList());
        // 10 % of 20000 is 2000; 10 % of the remaining 18000 is 1800, which leaves 16200, or 8100
        // a unit. The receipt's discount falls from 3400 to 1800 + 900 + 500 = 3200, because it
        // counts only the receipt shares.
        QCOMPARE(item("a"), QStringLiteral("2000/1800/16200/8100"));
        QCOMPARE(item("b"), QStringLiteral("0/900/8100/2700"));
        QCOMPARE(receipt("rd"), QStringLiteral("1/3200/1000/0"));
        QCOMPARE(value(QStringLiteral("SELECT discount_id || '/' || discount_uuid || '/' || discount_base_percent "
                                      "FROM receipt_item WHERE uuid = '%1'").arg(ab)).toString(),
                 QStringLiteral("5/d5/1000"));

        QCOMPARE(run("undo_discount_item", {{"uuid", ab}, {"uuids_array", QJsonArray{ab}}}), QStringList());
        // With the item discount gone, the receipt's 10 % is taken of the full 20000 again, so the
        // share of a returns from 1800 to 2000 without another call for the receipt.
        QCOMPARE(item("a"), QStringLiteral("0/2000/18000/9000"));
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_id, 0) || '/' || IFNULL(discount_uuid, '') "
                                      "FROM receipt_item WHERE uuid = '%1'").arg(ab)).toString(), QStringLiteral("0/"));
        QCOMPARE(receipt("rd"), QStringLiteral("1/3400/1000/0"));

        // The table order checked at the end is that of the receipt undo alone, so the rows of the
        // earlier steps have to go first.
        exec(QStringLiteral("DELETE FROM sync"));
        QCOMPARE(run("undo_discount_receipt", {}), QStringList());
        QCOMPARE(item("a"), QStringLiteral("0/0/20000/10000"));
        QCOMPARE(item("b"), QStringLiteral("0/0/9000/3000"));
        QCOMPARE(item("c"), QStringLiteral("0/0/5000/5000"));
        QCOMPARE(receipt("rd"), QStringLiteral("0/0/0/0"));
        QCOMPARE(order("od"), QStringLiteral("0/0/0"));
        QCOMPARE(m_fx->env()->order.get().discount_id(), 0);
        // A journal row reads "table:uuid". Cutting it at the colon and dropping repeats leaves
        // each table at its first appearance, so the comparison checks that lines are journalled
        // before receipts and receipts before the order.
        QStringList tables = journal();
        for (QString &row : tables)
            row = row.section(':', 0, 0);
        tables.removeDuplicates();
        QCOMPARE(tables, (QStringList{"receipt_item", "receipt", "order"}));
    }

    // A fixed sum is shared in proportion, each line's share to the kopeck, and replaced by the next
    // receipt discount; an item amount is taken off each chosen line whole.
    void fixedSums()
    {
        // Adds up the receipt shares of the live lines only; the result must equal the receipt's
        // discount to the kopeck, with nothing lost in rounding.
        const QString shares = QStringLiteral("SELECT SUM(discount_receipt) FROM receipt_item WHERE receipt_uuid = '%1' "
                                              "AND deleted_at IS NULL").arg(u("rd"));
        QCOMPARE(run("change_free_discount_receipt", {{"type", "cash"}, {"value", 1000}}), QStringList());
        QCOMPARE(value(shares).toInt(), 1000);
        // A typed-in sum has no discount id and no percentage: 1000 stands both as the amount
        // taken and as the base sum from which it can be spread again.
        QCOMPARE(receipt("rd"), QStringLiteral("0/1000/0/1000"));
        QCOMPARE(order("od"), QStringLiteral("0/0/1000"));

        // Takes 500 off a and 500 off c. The receipt's 1000 is then spread over the new line
        // totals, so the shares may move between lines while their sum stays the same.
        QCOMPARE(run("change_free_discount_receipt_item",
                     {{"type", "cash"}, {"value", 500}, {"uuids_array", QJsonArray{u("a"), u("c")}}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT discount_amount FROM receipt_item WHERE uuid = '%1'").arg(u("a"))).toInt(), 500);
        QCOMPARE(value(QStringLiteral("SELECT discount_amount FROM receipt_item WHERE uuid = '%1'").arg(u("c"))).toInt(), 500);
        QCOMPARE(value(shares).toInt(), 1000);
        // 34000 less the two item amounts of 500 and less the receipt's 1000 gives 32000.
        QCOMPARE(value(QStringLiteral("SELECT SUM(total) FROM receipt_item WHERE receipt_uuid = '%1' AND deleted_at IS NULL")
                           .arg(u("rd"))).toInt(), 34000 - 1000 - 1000);

        // A ready receipt discount takes the place of the typed-in one.
        QCOMPARE(run("change_discount_receipt", {{"id", 1}}), QStringList());
        // The item amounts stay in place, so the 10 % is taken of 19500 + 9000 + 4500 = 33000,
        // which gives 3300 and not 3400.
        QCOMPARE(receipt("rd"), QStringLiteral("1/3300/1000/0"));
    }

    // Each row gives a flow key, its arguments, the expected receipt() string and the expected
    // item discounts of lines a and c.
    void freeDiscountConversion_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("c");
        const QString receiptKey = QStringLiteral("change_free_discount_receipt");
        const QString itemKey = QStringLiteral("change_free_discount_receipt_item");
        // 12.5 is stored as 1250, and 12.5 % of 34000 is 4250. The item flow treats the same value
        // differently, see the row "item percent not whole".
        QTest::newRow("receipt percent with a fraction") << receiptKey << QJsonObject{{"type", "percent"}, {"value", 12.5}}
                                                         << "0/4250/1250/0" << 0 << 0;
        // The fraction of a kopeck is cut off and not rounded: 1000.9 becomes 1000 and not 1001.
        QTest::newRow("receipt cash truncated") << receiptKey << QJsonObject{{"type", "cash"}, {"value", 1000.9}}
                                                << "0/1000/0/1000" << 0 << 0;
        QTest::newRow("receipt empty type is a sum") << receiptKey << QJsonObject{{"type", ""}, {"value", 500}}
                                                     << "0/500/0/500" << 0 << 0;
        QTest::newRow("receipt missing type is a sum") << receiptKey << QJsonObject{{"value", 300}}
                                                       << "0/300/0/300" << 0 << 0;
        // The type is compared with its case, so "Percent" counts as a sum and 20 means 20
        // kopecks, not 20 %.
        QTest::newRow("receipt 'Percent' is a sum") << receiptKey << QJsonObject{{"type", "Percent"}, {"value", 20}}
                                                    << "0/20/0/20" << 0 << 0;
        // Base names and not uuids: Qt Test calls a data function before init(), when there is no
        // fixture yet and u() would go through a null pointer. The test function turns them into
        // uuids.
        const QJsonArray ac{QStringLiteral("a"), QStringLiteral("c")};
        // 10 % of 20000 is 2000 and 10 % of 5000 is 500; the receipt has no discount of its own
        // and stays at zeros.
        QTest::newRow("item percent") << itemKey << QJsonObject{{"type", "percent"}, {"value", 10}, {"uuids_array", ac}}
                                      << "0/0/0/0" << 2000 << 500;
        // For lines a percentage that is not whole takes nothing off, yet the flow answers as if
        // it went through.
        QTest::newRow("item percent not whole") << itemKey
                                                << QJsonObject{{"type", "percent"}, {"value", 12.5}, {"uuids_array", ac}}
                                                << "0/0/0/0" << 0 << 0;
        // The sum goes off the line and not off each unit: a has a quantity of 2 and still loses
        // 500, the same as c with 1.
        QTest::newRow("item sum per line") << itemKey << QJsonObject{{"type", "sum"}, {"value", 500}, {"uuids_array", ac}}
                                           << "0/0/0/0" << 500 << 500;
        // 7000 fits into the 20000 of a, but c is worth only 5000 and stops there, so its total
        // reaches zero and does not turn negative.
        QTest::newRow("item amount capped by the line") << itemKey
                                                        << QJsonObject{{"type", "cash"}, {"value", 7000}, {"uuids_array", ac}}
                                                        << "0/0/0/0" << 7000 << 5000;
        // 1e12 is above 2147483647, the largest 32-bit int; the row expects nothing to be taken
        // off, not a cut-off or wrapped amount.
        QTest::newRow("item value beyond an int") << itemKey
                                                  << QJsonObject{{"type", "cash"}, {"value", 1e12}, {"uuids_array", ac}}
                                                  << "0/0/0/0" << 0 << 0;
    }
    void freeDiscountConversion()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        // The rows for lines carry base names, which become uuids now that the fixture exists; the
        // receipt rows have no such argument and are left without one.
        if (args.contains("uuids_array")) {
            QJsonArray uuids;
            for (const QJsonValue &base : args.value("uuids_array").toArray())
                uuids.append(u(qPrintable(base.toString())));
            args.insert("uuids_array", uuids);
        }
        // No row here is a refusal, not even those that expect nothing to be taken off.
        QCOMPARE(run(key, args), QStringList());
        // QTEST compares with the data column of the given name, so the strings here must match
        // those passed to addColumn().
        QTEST(receipt("rd"), "receipt");
        QTEST(value(QStringLiteral("SELECT discount_amount FROM receipt_item WHERE uuid = '%1'").arg(u("a"))).toInt(), "a");
        QTEST(value(QStringLiteral("SELECT discount_amount FROM receipt_item WHERE uuid = '%1'").arg(u("c"))).toInt(), "c");
    }

    // Each row names the flow and its arguments, the order to make current, a client or an empty
    // string, the two-part answer and the tag of the log record. Orders, clients and lines are
    // given by base name, as there is no fixture yet when the rows are built.
    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("tag");
        const QString readyItem = QStringLiteral("change_discount_receipt_item");
        const QString readyReceipt = QStringLiteral("change_discount_receipt");
        const QString undoItem = QStringLiteral("undo_discount_item");
        const QString undoReceipt = QStringLiteral("undo_discount_receipt");
        const QString freeItem = QStringLiteral("change_free_discount_receipt_item");
        const QString freeReceipt = QStringLiteral("change_free_discount_receipt");
        const QString cannotApply = QStringLiteral("Невозможно применить скидку!");
        const QString noItem = QStringLiteral("Позиция не найдена");
        const auto ids = [](std::initializer_list<const char *> bases) {
            QJsonArray array;
            for (const char *base : bases)
                array.append(QString::fromLatin1(base));
            return array;
        };
        QTest::newRow("ready item: no items") << readyItem << QJsonObject{{"id", 5}} << "od" << ""
                                              << QStringList{"Не найдены позиции", ""} << "[FLOW][READYDISCOUNTITEM]";
        // Discount 3 is for everything, so only its empty schedule can be the reason for the
        // refusal.
        QTest::newRow("ready item: out of schedule") << readyItem << QJsonObject{{"id", 3}, {"uuids_array", ids({"a"})}}
                                                     << "od" << "" << QStringList{cannotApply, "Срок действия скидки истек"}
                                                     << "[FLOW][READYDISCOUNTITEM]";
        // Discount 2 covers menu 10, which a and c have; b is of menu 14, and this one line
        // refuses the change for all three.
        QTest::newRow("ready item: one line not covered")
            << readyItem << QJsonObject{{"id", 2}, {"uuids_array", ids({"a", "b", "c"})}} << "od" << ""
            << QStringList{"Скидка не применяется к этой позиции", ""} << "[FLOW][READYDISCOUNTITEM]";
        // An id that names no discount gets the same answer as a discount that does not cover the
        // line.
        QTest::newRow("ready item: unknown discount")
            << readyItem << QJsonObject{{"id", 99}, {"uuids_array", ids({"a"})}} << "od" << ""
            << QStringList{"Скидка не применяется к этой позиции", ""} << "[FLOW][READYDISCOUNTITEM]";
        // Line a alone would be accepted; the deleted x beside it refuses the whole call.
        QTest::newRow("ready item: deleted line") << readyItem << QJsonObject{{"id", 5}, {"uuids_array", ids({"a", "x"})}}
                                                  << "od" << "" << QStringList{cannotApply, noItem} << "[FLOW][READYDISCOUNTITEM]";
        QTest::newRow("ready item: another order's line")
            << readyItem << QJsonObject{{"id", 5}, {"uuids_array", ids({"i1"})}} << "od" << ""
            << QStringList{cannotApply, noItem} << "[FLOW][READYDISCOUNTITEM]";
        QTest::newRow("ready receipt: out of schedule") << readyReceipt << QJsonObject{{"id", 3}} << "od" << ""
                                                        << QStringList{cannotApply, "Срок действия скидки истек"}
                                                        << "[FLOW][READYDISCOUNTRECEIPT]";
        // Discount 6 is for menu 12 only, while the live lines of the receipt are of menus 10 and
        // 14.
        QTest::newRow("ready receipt: covers no line")
            << readyReceipt << QJsonObject{{"id", 6}} << "od" << ""
            << QStringList{"Скидка не применяется ни к одной позиции чека", ""} << "[FLOW][READYDISCOUNTRECEIPT]";
        QTest::newRow("free item: no items") << freeItem << QJsonObject{{"type", "percent"}, {"value", 5}} << "od" << ""
                                             << QStringList{"Не найдены позиции", ""} << "[FLOW][FREEDISCOUNTITEM]";
        QTest::newRow("free item: paid order's line")
            << freeItem << QJsonObject{{"type", "percent"}, {"value", 5}, {"uuids_array", ids({"i5"})}} << "od" << ""
            << QStringList{cannotApply, noItem} << "[FLOW][FREEDISCOUNTITEM]";
        // The typed-in 5 % is not tied to any menu; the refusal comes from the client, whose own
        // discount 7 is for menu 12 only.
        QTest::newRow("free receipt: client's discount covers no line")
            << freeReceipt << QJsonObject{{"type", "percent"}, {"value", 5}} << "od" << "cl"
            << QStringList{"Скидка не применяется ни к одной позиции чека", ""} << "[FLOW][FREEDISCOUNTRECEIPT]";
        // Both reasons to refuse hold here, a paid order and no lines, and the answer shows which
        // is checked first. The next row makes the same call on the open order and gets the other
        // answer.
        QTest::newRow("undo item: paid order before the empty list")
            << undoItem << QJsonObject{} << "o2" << "" << QStringList{"Невозможно изменить заказ", "Заказ оплачен"}
            << "[FLOW][UNDODISCOUNTITEM]";
        QTest::newRow("undo item: no items") << undoItem << QJsonObject{} << "od" << ""
                                             << QStringList{"Не найдены позиции", ""} << "[FLOW][UNDODISCOUNTITEM]";
        // The test function gives an item discount to a only, so b has none to undo.
        QTest::newRow("undo item: first line has no discount")
            << undoItem << QJsonObject{{"uuids_array", ids({"b"})}} << "od" << ""
            << QStringList{"Невозможно отменить скидку", "Скидка отсутствует"} << "[FLOW][UNDODISCOUNTITEM]";
        QTest::newRow("undo item: unknown line") << undoItem << QJsonObject{{"uuids_array", ids({"nope"})}} << "od" << ""
                                                 << QStringList{"Невозможно отменить скидку", "Невалидная позиция"}
                                                 << "[FLOW][UNDODISCOUNTITEM]";
        QTest::newRow("undo receipt: no receipt discount")
            << undoReceipt << QJsonObject{} << "od" << "" << QStringList{"Невозможно отменить скидку", "Скидка отсутствует"}
            << "[FLOW][UNDODISCOUNTRECEIPT]";
        // The flag alone does not let the call through; with a client on the order the same
        // arguments are accepted, as undoReceiptOnChangeOfClient() shows.
        QTest::newRow("undo receipt: change of client without a client")
            << undoReceipt << QJsonObject{{"is_change_client", true}} << "od" << ""
            << QStringList{"Невозможно отменить скидку", "Скидка отсутствует"} << "[FLOW][UNDODISCOUNTRECEIPT]";
        // Without is_change_client the client's own discount cannot be taken off, and the message
        // names the client's discount.
        QTest::newRow("undo receipt: the client's own discount")
            << undoReceipt << QJsonObject{} << "od" << "cl"
            << QStringList{"Невозможно отменить скидку клиента", "Скидка отсутствует"} << "[FLOW][UNDODISCOUNTRECEIPT]";
    }
    void refusals()
    {
        // The fetched order is a base name, and inside this function it hides the member function
        // order().
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, order);
        QFETCH(QString, client);
        QFETCH(QStringList, answer);
        QFETCH(QString, tag);
        // One line carries an item discount, so that the item undo has one to find.
        exec(QStringLiteral("UPDATE receipt_item SET discount_amount = 100, total = 19900 WHERE uuid = '%1'").arg(u("a")));
        if (args.contains("uuids_array")) {
            QJsonArray uuids;
            for (const QJsonValue &base : args.value("uuids_array").toArray())
                uuids.append(u(qPrintable(base.toString())));
            args.insert("uuids_array", uuids);
        }
        // The client goes into the stored order as well as into the current one, so that a flow
        // finds the same client whichever of the two it reads.
        if (!client.isEmpty())
            exec(QStringLiteral("UPDATE `order` SET client_uuid = '%1' WHERE uuid = '%2'").arg(u(qPrintable(client)), u(qPrintable(order))));
        useOrder(qPrintable(order), client.isEmpty() ? QString() : u(qPrintable(client)));
        // Taken after the preparation above and before the run, so that any difference at the end
        // comes from the flow.
        const QString before = value(QStringLiteral("SELECT GROUP_CONCAT(total || ':' || discount_receipt) FROM receipt_item")).toString();

        // Set up before the run, so that the flow's warning is there to be read afterwards.
        TestSupport::FlowTestLog log;
        QCOMPARE(run(key, args), answer);
        const QList<TestSupport::FlowTestLog::Record> records = log.records(tag);
        // A refusal is logged once, as a warning, and carries the same two texts as the answer.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, LogLevel::Warning);
        // Passing the three texts in one arg() call fills them in together, so a percent sign
        // inside a message cannot be taken for a placeholder.
        QCOMPARE(records.first().text, QStringLiteral("%1 status=error msg=\"%2\" desc=\"%3\"").arg(tag, answer[0], answer[1]));
        QCOMPARE(journal(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(total || ':' || discount_receipt) FROM receipt_item")).toString(), before);
    }

    // The client's own discount leaves with the client: nothing is taken off and nothing written.
    void undoReceiptOnChangeOfClient()
    {
        exec(QStringLiteral("UPDATE `order` SET client_uuid = '%1' WHERE uuid = '%2'").arg(u("cl"), u("od")));
        useOrder("od", u("cl"));
        // The spy has to exist before the run, as it counts only signals sent after it was made.
        QSignalSpy announced(m_fx->env(), &AppEnv::tablesChanged);
        // An empty answer: with the flag the call goes through, where the same undo without it is
        // refused in refusals().
        QCOMPARE(run("undo_discount_receipt", {{"is_change_client", true}}), QStringList());
        QCOMPARE(journal(), QStringList());
        QCOMPARE(announced.count(), 0);
    }

    // The client of an order changes as one write: the previous client's own discount leaves and the
    // new one's comes, or, refused anywhere on the way, nothing changes at all.
    void changeOfClient_data()
    {
        // The columns hold the client attached beforehand, the flow's arguments, the SQL of a
        // trigger that makes the change fail, the expected answer and the client the order must
        // have at the end. A row that fails expects the previous client there.
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("client");

        // A BEFORE INSERT trigger does not fire on a plain UPDATE, so this row relies on the order
        // being stored by an insert statement. The 'cl2' in the text is a base name that the test
        // replaces by the real uuid.
        const QString attachRefused = QStringLiteral("CREATE TRIGGER refuse_attach BEFORE INSERT ON `order`"
                                                     " WHEN NEW.client_uuid = 'cl2' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The receipts lose the previous client's discount first; the order's journal row comes after.
        const QString journalRefused = QStringLiteral("CREATE TRIGGER refuse_journal BEFORE INSERT ON sync"
                                                      " WHEN NEW.name = 'order' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QTest::newRow("attach") << "" << QJsonObject{{"client_uuid", "cl"}} << QString() << QStringList() << "cl";
        QTest::newRow("change") << "cl" << QJsonObject{{"client_uuid", "cl2"}} << QString() << QStringList() << "cl2";
        QTest::newRow("detach") << "cl" << QJsonObject{{"un_pin_client", true}} << QString() << QStringList() << "";
        // The answer stays empty here because the test function replaces it whenever a trigger is
        // given.
        QTest::newRow("refused at the attach")
            << "cl" << QJsonObject{{"client_uuid", "cl2"}} << attachRefused << QStringList() << "cl";
        QTest::newRow("refused at the order's journal")
            << "cl" << QJsonObject{{"client_uuid", "cl2"}} << journalRefused << QStringList() << "cl";
        // The arguments name an order that is not the current "od", so the flow refuses before the
        // client changes.
        QTest::newRow("another order opened meanwhile")
            << "cl" << QJsonObject{{"client_uuid", "cl2"}, {"order_uuid", "other"}} << QString()
            << QStringList{"Невозможно изменить заказ!", "Открыт другой заказ"} << "cl";
    }

    void changeOfClient()
    {
        QFETCH(QString, previous);
        QFETCH(QJsonObject, args);
        QFETCH(QString, refusal);
        QFETCH(QStringList, answer);
        QFETCH(QString, client);
        // Keeps an empty name empty, so that "no client" does not become a uuid made from an empty
        // base name.
        const auto clientUuid = [this](const QString &base) { return base.isEmpty() ? QString() : u(qPrintable(base)); };
        // This client has no discount of their own, so a change from "cl" to "cl2" must leave the
        // receipt without any.
        QVERIFY(m_fx->db().insert("client", {{"id", 10}, {"uuid", u("cl2")}, {"is_active", 1},
                                             {"created_at", OrderFixture::at("08:00")}}));
        // The first client is attached through the flow itself, so the test starts from a state
        // the flow really leaves, not from one written by hand.
        if (!previous.isEmpty()) {
            // The previous client came with their own discount.
            QCOMPARE(run("change_order_client", {{"client_uuid", u("cl")}}), QStringList());
            QCOMPARE(value(QStringLiteral("SELECT client_uuid FROM `order` WHERE uuid = '%1'").arg(u("od"))).toString(), u("cl"));
            // The client's 5 % is on the receipt as 500, but the amount is 0, since no line is of
            // menu 12. Here a discount that covers nothing is accepted, while the typed-in receipt
            // discount is refused for it.
            QCOMPARE(receipt("rd"), QStringLiteral("0/0/500/0"));
            exec(QStringLiteral("DELETE FROM sync"));
        }
        if (args.contains("client_uuid"))
            args.insert("client_uuid", clientUuid(args.value("client_uuid").toString()));
        if (args.contains("order_uuid"))
            args.insert("order_uuid", u("other"));
        if (!refusal.isEmpty()) {
            // The trigger is created only now, after the previous client was attached, so that it
            // stops the change under test alone. The row's empty answer gives way to "*", which
            // stands for any answer of two parts.
            exec(refusal.replace(QLatin1String("'cl2'"), QStringLiteral("'%1'").arg(u("cl2"))));
            answer = QStringList{"*"};
        }
        // One string with the order's client and discount and the amounts of all lines; together
        // with receipt("rd") it shows whether anything was left half changed.
        const QString state = QStringLiteral("SELECT (SELECT IFNULL(client_uuid, '') || '/' || IFNULL(discount_id, 0) FROM `order`"
                                             " WHERE uuid = '%1') || ' ' || (SELECT GROUP_CONCAT(total || ':' || discount_amount"
                                             " || ':' || discount_receipt) FROM receipt_item)").arg(u("od"));
        const QString before = value(state).toString() + receipt("rd");
        QSignalSpy announced(m_fx->env(), &AppEnv::tablesChanged);

        const QStringList got = run("change_order_client", args);
        // When a trigger stops the change, only the shape of the answer is compared: a message and
        // a description, whatever they say.
        if (answer == QStringList{"*"})
            QCOMPARE(got.size(), 2);
        else
            QCOMPARE(got, answer);
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(client_uuid, '') FROM `order` WHERE uuid = '%1'").arg(u("od"))).toString(),
                 clientUuid(client));
        // The flow's own answer picks the checks: after success the environment, the receipt and
        // the journal follow the new client; after a refusal the stored state is as before, with
        // no journal row and no signal.
        if (got.isEmpty()) {
            QCOMPARE(m_fx->env()->order.get().client_uuid(), clientUuid(client));
            // Only "cl" brings a discount, 5 % stored as 500; with "cl2" or no client the receipt
            // must be back at zeros.
            QCOMPARE(receipt("rd"), client == QLatin1String("cl") ? QStringLiteral("0/0/500/0") : QStringLiteral("0/0/0/0"));
            QVERIFY(journal().contains("order:" + u("od")));
        } else {
            QCOMPARE(value(state).toString() + receipt("rd"), before);
            QCOMPARE(journal(), QStringList());
            QCOMPARE(announced.count(), 0);
        }
    }

    // Lines and receipts already paid are settled: item flows refuse them, receipt flows leave them.
    void paidReceiptStaysAsPaid()
    {
        const OrderFixture &db = m_fx->db();
        // A second receipt of the same order, already paid. Its line p is of menu 10 and discount
        // 1 is for everything, so only the payment can keep p out.
        QVERIFY(db.addReceipt(u("rp"), u("od"), {{"shift_uuid", u("g2")}, {"is_paid", 1}, {"created_at", OrderFixture::at("14:10")}}));
        QVERIFY(db.addItem(u("p"), u("rp"), {{"menu_id", 10}, {"menu_price", 10000}, {"price", 10000}, {"quantity", 1},
                                             {"total", 10000}, {"created_at", OrderFixture::at("14:11")}}));
        QCOMPARE(run("change_discount_receipt_item", {{"id", 5}, {"uuids_array", QJsonArray{u("p")}}}),
                 (QStringList{"Невозможно применить скидку!", "Позиция не найдена"}));
        // The paid receipt does not refuse the call: the open one gets its usual 3400 and the paid
        // one stays at zeros.
        QCOMPARE(run("change_discount_receipt", {{"id", 1}}), QStringList());
        QCOMPARE(item("p"), QStringLiteral("0/0/10000/10000"));
        QCOMPARE(receipt("rp"), QStringLiteral("0/0/0/0"));
        QCOMPARE(receipt("rd"), QStringLiteral("1/3400/1000/0"));
        QVERIFY(!journal().contains("receipt_item:" + u("p")));
    }

    // A receipt discount for some positions goes to the open lines of those positions only, a paid
    // line of the same position staying as stored; exactly the rows whose stored form changed are
    // written and journalled.
    void receiptDiscountOverItsPositions()
    {
        const OrderFixture &db = m_fx->db();
        // Lines e and p are stored with the same values, so the one difference between them is
        // whether their receipt is paid.
        const QVariantMap plain{{"menu_id", 12}, {"menu_price", 6000}, {"price", 6000}, {"quantity", 1},
                                {"total", 6000}, {"created_at", OrderFixture::at("14:11")}};
        QVERIFY(db.addItem(u("e"), u("rd"), plain));
        QVERIFY(db.addReceipt(u("rp"), u("od"), {{"shift_uuid", u("g2")}, {"is_paid", 1}, {"created_at", OrderFixture::at("14:10")}}));
        QVERIFY(db.addItem(u("p"), u("rp"), plain));
        const QStringList tables{"receipt_item", "receipt", "receipt_item_recipe_change", "order"};
        const QMap<QString, QString> before = m_fx->bench().storedRows(tables);

        QCOMPARE(run("change_discount_receipt", {{"id", 6}}), QStringList());
        // Only e is both open and of menu 12: 5 % of 6000 is 300, which leaves 5700. Lines a, b
        // and c keep their full totals, and the receipt's discount is that single 300.
        QCOMPARE(QStringList({item("a"), item("b"), item("c"), item("e"), item("p"), receipt("rd"), receipt("rp")}).join(' '),
                 QStringLiteral("0/0/20000/10000 0/0/9000/3000 0/0/5000/5000 0/300/5700/5700 0/0/6000/6000 6/300/500/0 0/0/0/0"));
        // Sorting makes the comparison independent of the order of writing, but keeps repeats, so
        // a row journalled twice would show up.
        QStringList journalled = journal();
        journalled.sort();
        QCOMPARE(journalled, TestSupport::FlowBench::changedRows(before, m_fx->bench().storedRows(tables)));
        QVERIFY(!journalled.contains("receipt_item:" + u("p")));
    }

    // Uuids naming no line change nothing of their own; the receipt discount is spread again.
    void unknownUuidsRespread()
    {
        // Puts 10 % on the receipt directly in the table, without a discount id and without
        // spreading it, so the shares seen below can only come from the item flow's run.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("rd")));
        // "nobody" matches no stored line and is passed over, whereas a deleted line or one of
        // another order refuses the call.
        QCOMPARE(run("change_discount_receipt_item", {{"id", 5}, {"uuids_array", QJsonArray{"nobody"}}}), QStringList());
        QCOMPARE(item("a"), QStringLiteral("0/2000/18000/9000"));
        QCOMPARE(receipt("rd"), QStringLiteral("0/3400/1000/0"));
    }

    // A run of discount changes over an order with a paid receipt, an advance receipt and a modifier:
    // each change writes and journals exactly the rows whose stored form it changed, once each, and
    // leaves the lines, the receipt and the modifier as the steps before it had them.
    void changesWriteWhatDiffers()
    {
        const OrderFixture &db = m_fx->db();
        QVERIFY(db.addReceipt(u("rp"), u("od"), {{"shift_uuid", u("g2")}, {"is_paid", 1}, {"created_at", OrderFixture::at("14:10")}}));
        QVERIFY(db.addItem(u("p"), u("rp"), {{"menu_id", 10}, {"menu_price", 10000}, {"price", 10000}, {"quantity", 1},
                                             {"total", 10000}, {"created_at", OrderFixture::at("14:11")}}));
        // The advance receipt is not marked as paid, so its unchanged line v shows that its type
        // alone keeps it out of the discounts.
        QVERIFY(db.addReceipt(u("ra"), u("od"), {{"shift_uuid", u("g2")}, {"type", "advance"}, {"created_at", OrderFixture::at("14:12")}}));
        QVERIFY(db.addItem(u("v"), u("ra"), {{"menu_id", 14}, {"menu_price", 4000}, {"price", 4000}, {"quantity", 1},
                                             {"total", 4000}, {"created_at", OrderFixture::at("14:13")}}));
        // Brings b into line with the modifier added next: 3000 × 3 plus 500 × 3 makes 10500, or
        // 3500 a unit.
        exec(QStringLiteral("UPDATE receipt_item SET is_recipe_change = 1, total = 10500, price = 3500 WHERE uuid = '%1'").arg(u("b")));
        QVERIFY(db.insert("receipt_item_recipe_change", {{"uuid", u("bm")}, {"receipt_item_uuid", u("b")},
                                                         {"recipe_change_to_id", 1}, {"base_price", 500}, {"price", 500},
                                                         {"quantity", 3}, {"total", 1500}, {"created_at", OrderFixture::at("14:02")}}));
        const QStringList tables{"receipt_item", "receipt", "receipt_item_recipe_change", "order"};
        // Reads "discount_amount/discount_receipt_amount/total" of the modifier on line b, with
        // NULL columns shown as 0.
        const auto modifier = [this] {
            return value(QStringLiteral("SELECT IFNULL(discount_amount, 0) || '/' || IFNULL(discount_receipt_amount, 0) || '/' || "
                                        "IFNULL(total, 0) FROM receipt_item_recipe_change WHERE uuid = '%1'").arg(u("bm"))).toString();
        };
        // One change and the state it must leave. The steps run on the same data, so each expected
        // string depends on the steps before it and they cannot be reordered.
        struct Step
        {
            QString key;
            QJsonObject args;
            // Nine groups: the lines a, b, c, p and v, the receipts rd, rp and ra, and the
            // modifier, in the order in which the loop below joins them.
            QString after;
        };
        // In the first step b gives 10 % of 10500, that is 1050, and its modifier 150 of 1500; the
        // receipt has 2000 + 1050 + 500 = 3550. In the third step 1000 is spread over 18000 +
        // 10500 + 5000 = 33500. The plain share of a would be 537.3; the shares 538, 312 and 150
        // make exactly 1000, and the totals divide evenly by the quantities: 17462 / 2 = 8731 and
        // 10188 / 3 = 3396.
        const QJsonArray a{u("a")};
        // The fourth step must give the second one's state again, with no trace of the cash sum
        // between them. In the fifth, b loses 1050 and then 945 of the remaining 9450, and the
        // receipt has 1800 + 945 + 450 = 3195. The last one puts 5.00 on c, the same 500 as 10 %
        // of 5000, so the string does not change; what differs in the stored rows is left to the
        // comparison with the journal.
        const QList<Step> steps{
            {"change_discount_receipt", {{"id", 1}},
             "0/2000/18000/9000 0/1050/9450/3150 0/500/4500/4500 0/0/10000/10000 0/0/4000/4000 1/3550/1000/0 0/0/0/0 0/0/0/0 0/150/1350"},
            {"change_discount_receipt_item", {{"id", 5}, {"uuids_array", a}},
             "2000/1800/16200/8100 0/1050/9450/3150 0/500/4500/4500 0/0/10000/10000 0/0/4000/4000 1/3350/1000/0 0/0/0/0 0/0/0/0 0/150/1350"},
            {"change_free_discount_receipt", {{"type", "cash"}, {"value", 1000}},
             "2000/538/17462/8731 0/312/10188/3396 0/150/4850/4850 0/0/10000/10000 0/0/4000/4000 0/1000/0/1000 0/0/0/0 0/0/0/0 0/142/1358"},
            {"change_discount_receipt", {{"id", 1}},
             "2000/1800/16200/8100 0/1050/9450/3150 0/500/4500/4500 0/0/10000/10000 0/0/4000/4000 1/3350/1000/0 0/0/0/0 0/0/0/0 0/150/1350"},
            {"change_free_discount_receipt_item", {{"type", "percent"}, {"value", 10}, {"uuids_array", QJsonArray{u("b"), u("c")}}},
             "2000/1800/16200/8100 1050/945/8505/2835 500/450/4050/4050 0/0/10000/10000 0/0/4000/4000 1/3195/1000/0 0/0/0/0 0/0/0/0 150/135/1215"},
            {"change_discount_receipt_item", {{"id", 2}, {"uuids_array", QJsonArray{u("c")}}},
             "2000/1800/16200/8100 1050/945/8505/2835 500/450/4050/4050 0/0/10000/10000 0/0/4000/4000 1/3195/1000/0 0/0/0/0 0/0/0/0 150/135/1215"},
        };
        for (const Step &step : steps) {
            // Each step is compared with the journal of its own run, so the rows of the step
            // before have to go.
            exec(QStringLiteral("DELETE FROM sync"));
            const QMap<QString, QString> before = m_fx->bench().storedRows(tables);
            QCOMPARE(run(step.key, step.args), QStringList());
            QStringList journalled = journal();
            journalled.sort();
            // Works both ways: a changed row that is not journalled fails, and so does a
            // journalled row that did not change.
            QCOMPARE(journalled, TestSupport::FlowBench::changedRows(before, m_fx->bench().storedRows(tables)));
            const QString after = QStringList{item("a"), item("b"), item("c"), item("p"), item("v"), receipt("rd"),
                                              receipt("rp"), receipt("ra"), modifier()}.join(' ');
            QCOMPARE(after, step.after);
        }
    }

    // A journal write that fails takes the whole change back and announces nothing.
    void failedJournalLeavesNothing_data()
    {
        // The rows cover a receipt and an item flow with a ready discount and a receipt flow with
        // a typed-in one. The "a" is a base name, put in before there is a fixture.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("ready receipt") << "change_discount_receipt" << QJsonObject{{"id", 1}};
        QTest::newRow("ready item") << "change_discount_receipt_item" << QJsonObject{{"id", 5}, {"uuids_array", QJsonArray{"a"}}};
        QTest::newRow("free receipt") << "change_free_discount_receipt" << QJsonObject{{"type", "percent"}, {"value", 10}};
    }
    void failedJournalLeavesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        if (args.contains("uuids_array"))
            args.insert("uuids_array", QJsonArray{u("a")});
        // Broken only after init() is done, so the first journal write to fail is one of the flow
        // under test.
        breakJournal();
        const QString before = value(QStringLiteral("SELECT GROUP_CONCAT(total || ':' || discount_amount || ':' || "
                                                    "discount_receipt) FROM receipt_item")).toString();
        QSignalSpy announced(m_fx->env(), &AppEnv::tablesChanged);
        // The answer must have two parts, a message and a description; their wording is not
        // compared here.
        QCOMPARE(run(key, args).size(), 2);
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(total || ':' || discount_amount || ':' || "
                                      "discount_receipt) FROM receipt_item")).toString(), before);
        QCOMPARE(receipt("rd"), QStringLiteral("0/0/0/0"));
        QCOMPARE(order("od"), QStringLiteral("0/0/0"));
        // The environment's order is checked as well, since rolling back the database does not
        // restore an object in memory.
        QCOMPARE(m_fx->env()->order.get().discount_id(), 0);
        QCOMPARE(announced.count(), 0);
    }

private:
    // Holds a fixture only between init() and cleanup(); the helpers above use it without a check,
    // so they must not be called from a data function.
    std::unique_ptr<DiscountFlowFixture> m_fx;
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it; without that include the program would not link.
QTEST_MAIN(TestDiscountFlows)
#include "tst_discountflows.moc"
