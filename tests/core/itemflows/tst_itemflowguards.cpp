/*
 * Runs the flows that edit order lines with input or database states they have to refuse, next to
 * the nearest cases they have to accept. A test selects an order in the fixture, changes the
 * database by SQL where needed, runs a flow by its key and compares the answer texts. A refusal
 * must also leave the journal empty and the rows as they were. The last two tests call the choice
 * of lines to write back directly and hold it against a comparison of the lines' JSON forms. The
 * fixture in m_fx is built anew for each test.
 */
#include "itemflowfixture.h"

#include "flows/flowfactory.h"
#include "flows/iflow.h"
#include "flows/receiptitem/ichangereceiptitem.h"
#include "services/env/appenv.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// The largest amount an int holds, 2,147,483,647 kopecks, kept as a 64-bit number so that totals
// past it can be compared without wrapping first.
constexpr qint64 kMaxKopecks = std::numeric_limits<int>::max();
// The first text of many refusals here. Some flows answer with the same words and an exclamation
// mark instead, and the tests compare the text exactly, so the two are not interchangeable.
const QString kCannot = QStringLiteral("Невозможно изменить заказ");

// The item flows' choice of the lines to write back.
struct LineChoice : IChangeReceiptItem
{
    using IChangeReceiptItem::changedReceiptItems;
};

} // namespace

// What the item flows refuse whatever the caller sends or another terminal did meanwhile: amounts
// that would leave the kopeck range, orders that are no longer open, lists longer than an order.
class TestItemFlowGuards : public QObject
{
    Q_OBJECT

private:
    QString u(const char *base) const { return m_fx->uuid(base); }
    QVariant value(const QString &sql) { return m_fx->value(sql); }

    // A failed QVERIFY2 returns from this helper only. The test is marked as failed, yet its body
    // goes on with the next statement, so the failing SQL is put into the message.
    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
    }

    // Item uuids given by fixture base ("i3") in "uuids_array" become the fixture's uuids.
    QJsonObject withItems(QJsonObject args)
    {
        if (args.contains(QStringLiteral("uuids_array"))) {
            QJsonArray uuids;
            for (const QJsonValue &base : args.value(QStringLiteral("uuids_array")).toArray())
                uuids.append(u(base.toString().toLatin1().constData()));
            args.insert(QStringLiteral("uuids_array"), uuids);
        }
        // The single-line keys are translated like the list. Other keys that name something, such
        // as menu_tag_uuid or previous_client_uuid, pass through as written in the rows.
        if (args.contains(QStringLiteral("uuid")))
            args.insert(QStringLiteral("uuid"), u(args.value(QStringLiteral("uuid")).toString().toLatin1().constData()));
        if (args.contains(QStringLiteral("receipt_item_uuid")))
            args.insert(QStringLiteral("receipt_item_uuid"),
                        u(args.value(QStringLiteral("receipt_item_uuid")).toString().toLatin1().constData()));
        return args;
    }

    // Every live line total of the order, and their sum, as 64-bit numbers: a wrapped total shows
    // as a negative line or a sum past the range.
    void verifyTotalsInRange(const QString &orderUuid)
    {
        QSqlQuery query(QSqlDatabase::database());
        QVERIFY(query.exec(QStringLiteral("SELECT ri.total FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                          " WHERE r.order_uuid = '%1' AND ri.deleted_at IS NULL").arg(orderUuid)));
        // The sum needs 64 bits as well: two lines of 2,000,000,000 each fit the range, while
        // their sum of 4,000,000,000 would wrap in an int and could slip past the check below.
        qint64 sum = 0;
        while (query.next()) {
            const qint64 total = query.value(0).toLongLong();
            QVERIFY2(total >= 0 && total <= kMaxKopecks, qPrintable(QString::number(total)));
            sum += total;
        }
        QVERIFY2(sum <= kMaxKopecks, qPrintable(QString::number(sum)));
    }

    // A fresh open order "oa" of the open shift, made the current one.
    void openOrder()
    {
        // The order is added without any line, so a line created in it can use up the whole range
        // by itself. It has to exist in the database before useOrder() can select it.
        QVERIFY(m_fx->db().addOrder(u("oa"), {{"shift_uuid", u("g2")}, {"number", "30"}, {"created_by", 1},
                                              {"created_at", TestSupport::OrderFixture::at("18:00")}}));
        m_fx->useOrder("oa");
    }

private slots:
    void init()
    {
        // The old fixture is destroyed before the new one is built. With the assignment alone, the
        // new one would be constructed while the old one still lived, and the helpers here work on
        // the one default connection.
        m_fx.reset();
        m_fx = std::make_unique<TestSupport::ItemFlowFixture>();
        QVERIFY(m_fx->isValid());
        // Items 10 and 11 are the ones the rows sell and reprice. They get the same legal entity
        // and taxation before any row's own setup runs.
        exec(QStringLiteral("UPDATE menu SET legal_entity_uuid = 'le1', taxation = 'osn' WHERE id IN (10, 11)"));
    }

    void cleanup() { m_fx.reset(); }

    // Rows come in pairs where possible: the last value that fits and one that does not. "setup"
    // is SQL run before the order is selected, and may be empty. The second text of a refusal
    // names the value at fault, so a row also pins whether the quantity or the price is blamed.
    void moneyBounds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");

        // The length of the answer tells the outcomes apart in moneyBounds(): a successful add
        // answers with one text, "false", the other flows succeed with an empty list, and a
        // refusal has two texts.
        const QStringList added{QStringLiteral("false")};
        const QStringList done;
        const QString quantity = QStringLiteral("Неверное количество");
        const QString price = QStringLiteral("Неверная цена");
        // 21474 is the highest whole price that fits at 100,000 units: 21474 × 100,000 =
        // 2,147,400,000. One kopeck more gives 2,147,500,000, which is 16,353 past the range.
        const QString edgePrice = QStringLiteral("UPDATE menu SET price = 21474 WHERE id = 10");
        const QString pastPrice = QStringLiteral("UPDATE menu SET price = 21475 WHERE id = 10");
        const QString freePrice = QStringLiteral("UPDATE menu SET is_free_price = 1, price = 100 WHERE id = 11");
        // i3 (%1) made a line of a billion: the order then holds 1,000,130,000 kopecks.
        const QString billionLine = QStringLiteral("UPDATE receipt_item SET menu_price = 1000000000, price = 1000000000,"
                                                   " total = 1000000000 WHERE uuid = '%1'");

        QTest::newRow("add: the largest line at the largest quantity")
            << "create_receipt_item" << edgePrice << QJsonObject{{"id", 10}, {"qty", 100000}} << added;
        // The money would still fit here, as 21474 × 100,000.5 = 2,147,410,737. The row is refused
        // for the quantity itself, which shows that 100,000 is a limit of its own and not a result
        // of the price.
        QTest::newRow("add: a quantity past a line's") << "create_receipt_item" << edgePrice
                                                       << QJsonObject{{"id", 10}, {"qty", 100000.5}}
                                                       << QStringList{kCannot, quantity};
        QTest::newRow("add: 1e308 units") << "create_receipt_item" << QString() << QJsonObject{{"id", 10}, {"qty", 1e308}}
                                          << QStringList{kCannot, quantity};
        QTest::newRow("add: a line past the range") << "create_receipt_item" << pastPrice
                                                    << QJsonObject{{"id", 10}, {"qty", 100000}}
                                                    << QStringList{kCannot, quantity};
        // The product is 3,333,300,000. Wrapped to 32 bits it would be stored as -961,667,296, a
        // negative line.
        QTest::newRow("add: 100,000 at 333.33") << "create_receipt_item" << QStringLiteral("UPDATE menu SET price = 33333 WHERE id = 10")
                                                << QJsonObject{{"id", 10}, {"qty", 100000}} << QStringList{kCannot, quantity};
        // 21474 × 0.00001 is about 0.21 kopecks and rounds to nothing. A quantity above zero is
        // therefore not enough; it also has to cost something.
        QTest::newRow("add: a quantity that costs nothing") << "create_receipt_item" << edgePrice
                                                            << QJsonObject{{"id", 10}, {"qty", 0.00001}}
                                                            << QStringList{kCannot, quantity};
        QTest::newRow("add: a quantity below a micro-unit") << "create_receipt_item" << QString()
                                                            << QJsonObject{{"id", 10}, {"qty", 1e-9}}
                                                            << QStringList{kCannot, quantity};
        // At a quantity of 1 the free price is the whole line, so the top of the range itself is
        // still accepted. The row with 2147483648 is the first whole kopeck past it.
        QTest::newRow("add: the largest free price") << "create_receipt_item" << freePrice
                                                     << QJsonObject{{"id", 11}, {"qty", 1}, {"free_price", 2147483647.0}}
                                                     << added;
        // The price fits the range on its own, but two units come to 4,000,000,000. The refusal
        // names the price, not the quantity, because the price is what the caller chose freely.
        QTest::newRow("add: a free price of 2e9 on two units")
            << "create_receipt_item" << freePrice << QJsonObject{{"id", 11}, {"qty", 2}, {"free_price", 2000000000}}
            << QStringList{kCannot, price};
        QTest::newRow("add: a free price past the range")
            << "create_receipt_item" << freePrice << QJsonObject{{"id", 11}, {"qty", 1}, {"free_price", 2147483648.0}}
            << QStringList{kCannot, price};
        QTest::newRow("add: a free price of 1e308") << "create_receipt_item" << freePrice
                                                    << QJsonObject{{"id", 11}, {"qty", 1}, {"free_price", 1e308}}
                                                    << QStringList{kCannot, price};
        QTest::newRow("add: a modifier price past the range")
            << "create_receipt_item" << QString()
            << QJsonObject{{"id", 10},
                           {"qty", 1},
                           {"mod_items", QJsonObject{{"modItems", QJsonArray{QJsonObject{{"price", 2147483648.0}, {"qty", 1}}}}}}}
            << QStringList{kCannot, price};
        // The dish alone comes to 2,147,400,000 and leaves 83,647 kopecks of room. A modifier of
        // 100,000 passes that even if counted once for the whole line, so the check has to include
        // modifiers and not just the menu price.
        QTest::newRow("add: modifiers that carry the line past the range")
            << "create_receipt_item" << edgePrice
            << QJsonObject{{"id", 10},
                           {"qty", 100000},
                           {"mod_items", QJsonObject{{"modItems", QJsonArray{QJsonObject{{"price", 100000}, {"qty", 1}}}}}}}
            << QStringList{kCannot, price};

        // The count to remove is worked out in whole items: a quantity past any line's is refused
        // before it is turned into one.
        for (const double huge : {3e9, 1e12, 1e308})
            QTest::addRow("down: %g units", huge) << "down_receipt_item_qty" << QString()
                                                  << QJsonObject{{"qty", huge}, {"uuids_array", QJsonArray{"i3"}}}
                                                  << QStringList{kCannot, quantity};

        // "qty" is the quantity wanted, not the number to add. Two units make 2,000,000,000 and,
        // with the 130,000 of the other lines, 2,000,130,000, which fits; three make
        // 3,000,130,000. Had 2 been an increment, this row would already be past the range.
        QTest::newRow("up: the order at the range's edge") << "up_receipt_item_qty" << billionLine
                                                           << QJsonObject{{"qty", 2}, {"uuids_array", QJsonArray{"i3"}}} << done;
        QTest::newRow("up: the order past the range") << "up_receipt_item_qty" << billionLine
                                                      << QJsonObject{{"qty", 3}, {"uuids_array", QJsonArray{"i3"}}}
                                                      << QStringList{kCannot, quantity};

        const QString cannotPrice = QStringLiteral("Невозможно применить цену");
        // The limit holds for the order, not just for the line. With the 130,000 of the other
        // lines this price gives 2,147,130,000, which fits. The next row's 2,147,483,647 is valid
        // as a price but brings the order to 2,147,613,647 and is refused.
        QTest::newRow("free price: the order at the range's edge")
            << "change_free_price_item" << freePrice << QJsonObject{{"value", 2147000000}, {"uuids_array", QJsonArray{"i3"}}}
            << done;
        QTest::newRow("free price: the order past the range")
            << "change_free_price_item" << freePrice << QJsonObject{{"value", 2147483647.0}, {"uuids_array", QJsonArray{"i3"}}}
            << QStringList{cannotPrice, price};
        QTest::newRow("free price: past the kopeck range")
            << "change_free_price_item" << freePrice << QJsonObject{{"value", 2147483648.0}, {"uuids_array", QJsonArray{"i3"}}}
            << QStringList{cannotPrice, price};
        QTest::newRow("free price: 1e308") << "change_free_price_item" << freePrice
                                           << QJsonObject{{"value", 1e308}, {"uuids_array", QJsonArray{"i3"}}}
                                           << QStringList{cannotPrice, price};

        // The quantity is set outright for one line, named by "uuid" rather than by a list. Both
        // this row and the next stay below 100,000 units, so what separates them is the order's
        // sum and not the limit on quantity.
        QTest::newRow("bulk: the order at the range's edge") << "change_receipt_item_bulk_qty" << QString()
                                                             << QJsonObject{{"qty", 42000}, {"uuid", "i3"}} << done;
        QTest::newRow("bulk: the order past the range") << "change_receipt_item_bulk_qty" << QString()
                                                        << QJsonObject{{"qty", 42949}, {"uuid", "i3"}}
                                                        << QStringList{kCannot, quantity};
        // A million units is ten times the largest quantity the add rows accept.
        QTest::newRow("bulk: 1e6 units") << "change_receipt_item_bulk_qty" << QString()
                                         << QJsonObject{{"qty", 1e6}, {"uuid", "i3"}} << QStringList{kCannot, quantity};
        QTest::newRow("bulk: a quantity that costs nothing") << "change_receipt_item_bulk_qty" << QString()
                                                             << QJsonObject{{"qty", 1e-9}, {"uuid", "i3"}}
                                                             << QStringList{kCannot, quantity};

        QTest::newRow("modifiers: a price past the range")
            << "change_receipt_item_recipe" << QString()
            << QJsonObject{{"receipt_item_uuid", "i3"},
                           {"mod_items", QJsonObject{{"modItems", QJsonArray{QJsonObject{{"price", 1e12}, {"qty", 1}}}}}}}
            << QStringList{kCannot, price};
        // Here the modifier's price still fits the range, unlike the 1e12 of the row before, so it
        // is the line it leads to that has to be checked.
        QTest::newRow("modifiers: a line past the range")
            << "change_receipt_item_recipe" << QString()
            << QJsonObject{{"receipt_item_uuid", "i3"},
                           {"mod_items", QJsonObject{{"modItems", QJsonArray{QJsonObject{{"price", 2147483647.0}, {"qty", 1}}}}}}}
            << QStringList{kCannot, price};
    }

    // Runs one row: prepare the database, select the order, run the flow, then check the stored
    // totals whatever the answer was. The check on totals follows accepted edits too, since a flow
    // that answers with success could still have stored a wrapped sum.
    void moneyBounds()
    {
        QFETCH(QString, key);
        QFETCH(QString, setup);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        // Only some setups name a line. QString::arg() warns when the text has no placeholder, so
        // it is called just for those with %1. The setup runs before useOrder(), so the selected
        // order is read with the changed prices already in place.
        if (!setup.isEmpty())
            exec(setup.contains(QLatin1String("%1")) ? setup.arg(u("i3")) : setup);
        QString orderUuid = u("o1");
        // Adds go to the empty order, where the new line has the whole range to itself. The other
        // flows need the existing line i3 and therefore work on o1.
        if (key == QLatin1String("create_receipt_item")) {
            openOrder();
            orderUuid = u("oa");
        } else {
            m_fx->useOrder("o1");
        }
        // Counted after the setup and across the whole table, deleted lines included, so a line
        // that was added and then marked as deleted would still show.
        const int linesBefore = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toInt();

        QCOMPARE(m_fx->run(key, withItems(args)), answer);
        verifyTotalsInRange(orderUuid);
        // A refusal has to leave no trace: nothing in the journal and no new line. For an accepted
        // edit it is enough that the journal mentions receipt_item, because flows may record other
        // tables as well.
        if (answer.size() == 2) {
            QCOMPARE(m_fx->journal(), QStringList());
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toInt(), linesBefore);
        } else {
            QVERIFY(m_fx->journal().contains(QStringLiteral("receipt_item")));
        }
    }

    // A fixed discount is split over the receipts of an order. When a line is added, the split is
    // worked out again, and the part already resting on a paid receipt has to be taken off first.
    // Otherwise the open receipt would get the whole 10000 on top of the paid 4000, and the order
    // would be discounted by 14000.
    void fixedSumIsGivenOnceWithPaidReceipts()
    {
        // A fixed sum of 100.00 on o1: 40.00 of it rests on the paid advance r11, 60.00 on r1.
        exec(QStringLiteral("UPDATE receipt SET discount_base_sum = 6000 WHERE uuid = '%1'").arg(u("r1")));
        exec(QStringLiteral("UPDATE receipt SET is_paid = 1, type = 'advance', discount_base_sum = 4000,"
                            " discount_amount = 4000 WHERE uuid = '%1'").arg(u("r11")));
        exec(QStringLiteral("UPDATE receipt_item SET discount_receipt = 4000, total = 26000 WHERE uuid = '%1'").arg(u("i16")));
        m_fx->useOrder("o1");

        QCOMPARE(m_fx->run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), QStringList{"false"});
        const QString live = QStringLiteral(" FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                            " WHERE r.order_uuid = '%1' AND ri.deleted_at IS NULL").arg(u("o1"));
        // Three sums have to agree after the add: 10000 over all live lines of the order, 6000 of
        // it on the open receipt r1, and 10000 as the order's own base. The missing 4000 stays on
        // the paid line i16.
        QCOMPARE(value(QStringLiteral("SELECT SUM(ri.discount_receipt)") + live).toInt(), 10000);
        QCOMPARE(value(QStringLiteral("SELECT SUM(ri.discount_receipt) FROM receipt_item ri WHERE ri.receipt_uuid = '%1'"
                                      " AND ri.deleted_at IS NULL").arg(u("r1"))).toInt(), 6000);
        QCOMPARE(value(QStringLiteral("SELECT discount_base_sum FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toInt(), 10000);
        // The paid line is settled money.
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_receipt FROM receipt_item WHERE uuid = '%1'")
                           .arg(u("i16"))).toString(), QStringLiteral("26000/4000"));
    }

    // Each flow is run against an order paid meanwhile and one marked as deleted, and the add also
    // against one whose row is gone. Nine flows in two states and that one extra make 19 rows.
    void staleOrderIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");

        const QString edited = QStringLiteral("Невозможно изменить заказ!");
        const QString paid = QStringLiteral("UPDATE `order` SET is_paid = 1 WHERE uuid = '%1'");
        const QString removed = QStringLiteral("UPDATE `order` SET deleted_at = '2026-12-16T19:00:00.000Z' WHERE uuid = '%1'");
        const QString gone = QStringLiteral("DELETE FROM `order` WHERE uuid = '%1'");
        // One entry per flow with the least input it needs, so the rows differ only in the state
        // of the order. The marking code literal is split after \x1d because a hex escape takes in
        // every hex digit that follows, and "93abcd" would become part of it.
        const struct
        {
            const char *name;
            QString key;
            QJsonObject args;
            QString message;
        } flows[] = {
            {"add", "create_receipt_item", {{"id", 10}, {"qty", 1}}, edited},
            {"up", "up_receipt_item_qty", {{"qty", 2}, {"uuids_array", QJsonArray{"i3"}}}, kCannot},
            {"down", "down_receipt_item_qty", {{"qty", 0}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"free price", "change_free_price_item", {{"value", 100}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"bulk", "change_receipt_item_bulk_qty", {{"qty", 2}, {"uuid", "i3"}}, kCannot},
            {"comment", "change_receipt_item_comment", {{"comment", "x"}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"modifiers", "change_receipt_item_recipe", {{"receipt_item_uuid", "i3"}, {"mod_items", QJsonObject()}}, edited},
            {"tag", "toggle_receipt_item_tag", {{"menu_tag_uuid", "tA"}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"marking code", "attach_receipt_item_markcode",
             {{"uuid", "i3"}, {"markcode", QString::fromLatin1(QByteArray("0104600439931256215Nn0nq\x1d" "93abcd").toBase64())}},
             edited},
        };
        for (const auto &flow : flows) {
            QTest::addRow("%s, order paid meanwhile", flow.name) << paid << flow.key << flow.args
                                                                 << QStringList{flow.message, "Заказ оплачен"};
            QTest::addRow("%s, order removed meanwhile", flow.name) << removed << flow.key << flow.args
                                                                    << QStringList{flow.message, "Заказ не найден"};
        }
        // An order whose row is gone gets the same answer as one marked as deleted: to the caller
        // both are simply not found.
        QTest::addRow("add, order gone") << gone << "create_receipt_item" << QJsonObject{{"id", 10}, {"qty", 1}}
                                         << QStringList{edited, "Заказ не найден"};
    }

    void staleOrderIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        // The terminal still holds o1 as open when the pushed change lands.
        m_fx->useOrder("o1");
        exec(change.arg(u("o1")));
        // Taken after the change to the order, so that only the flow's own writes can make a
        // difference. The count shows added lines and the latest updated_at shows rewritten ones;
        // receipts and tags are counted apart because an add or a tag can touch them too.
        const QString before = value(QStringLiteral("SELECT COUNT(*) || '/' || MAX(updated_at) FROM receipt_item")).toString();
        const int receipts = value(QStringLiteral("SELECT COUNT(*) FROM receipt")).toInt();
        const int tags = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_tag")).toInt();

        QCOMPARE(m_fx->run(key, withItems(args)), answer);
        QCOMPARE(m_fx->journal(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '/' || MAX(updated_at) FROM receipt_item")).toString(), before);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt")).toInt(), receipts);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_tag")).toInt(), tags);
    }

    // Each flow gets "order_uuid" naming o4 while o1 is open. The line i3 is one that the same
    // flows edit with o1 open, as the rows of moneyBounds show, so the refusal comes from the
    // named order and not from a missing line. Discount and promotion flows are included, as they
    // rewrite lines too.
    void editOfAnotherOrderIsRefused_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");

        const QString edited = QStringLiteral("Невозможно изменить заказ!");
        const QString discount = QStringLiteral("Невозможно применить скидку!");
        const struct
        {
            const char *name;
            QString key;
            QJsonObject args;
            QString message;
        } flows[] = {
            {"add", "create_receipt_item", {{"id", 10}, {"qty", 1}}, edited},
            {"up", "up_receipt_item_qty", {{"qty", 2}, {"uuids_array", QJsonArray{"i3"}}}, kCannot},
            {"down", "down_receipt_item_qty", {{"qty", 0}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"free price", "change_free_price_item", {{"value", 100}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"bulk", "change_receipt_item_bulk_qty", {{"qty", 2}, {"uuid", "i3"}}, kCannot},
            {"comment", "change_receipt_item_comment", {{"comment", "x"}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"modifiers", "change_receipt_item_recipe", {{"receipt_item_uuid", "i3"}, {"mod_items", QJsonObject()}}, edited},
            {"tag", "toggle_receipt_item_tag", {{"menu_tag_uuid", "tA"}, {"uuids_array", QJsonArray{"i3"}}}, edited},
            {"marking code", "attach_receipt_item_markcode",
             {{"uuid", "i3"}, {"markcode", QString::fromLatin1(QByteArray("0104600439931256215Nn0nq\x1d" "93abcd").toBase64())}},
             edited},
            {"free item discount", "change_free_discount_receipt_item",
             {{"type", "percent"}, {"value", 10}, {"uuids_array", QJsonArray{"i3"}}}, discount},
            {"ready item discount", "change_discount_receipt_item", {{"id", 1}, {"uuids_array", QJsonArray{"i3"}}}, discount},
            {"undo item discount", "undo_discount_item", {{"uuids_array", QJsonArray{"i3"}}}, kCannot},
            {"free receipt discount", "change_free_discount_receipt", {{"type", "percent"}, {"value", 10}}, discount},
            {"ready receipt discount", "change_discount_receipt", {{"id", 1}}, discount},
            {"undo receipt discount", "undo_discount_receipt", QJsonObject(), kCannot},
            {"client promotions", "apply_client_promotion_flow", QJsonObject(), kCannot},
            {"previous client's promotions", "exclude_client_promotion_flow", {{"previous_client_uuid", "c1"}}, kCannot},
        };
        for (const auto &flow : flows)
            QTest::addRow("%s", flow.name) << "o4" << flow.key << flow.args
                                           << QStringList{flow.message, "Открыт другой заказ"};
        // The counterpart to the refusals: naming the order that is open changes nothing, and the
        // add succeeds. Without it, a flow that refused every call carrying "order_uuid" would
        // pass.
        QTest::newRow("add, the selected order named") << "o1" << "create_receipt_item"
                                                       << QJsonObject{{"id", 10}, {"qty", 1}} << QStringList{"false"};
    }

    // The waiter opened another order (o1) after making an edit on o4: the edit is refused whole.
    void editOfAnotherOrderIsRefused()
    {
        QFETCH(QString, named);
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        m_fx->useOrder("o1");
        args.insert(QStringLiteral("order_uuid"), u(qPrintable(named)));
        // One string for the state of four tables, compared before and after. For orders the
        // moments of all rows are joined, not just the latest taken, so a write to any order shows
        // even if another has a later updated_at.
        const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) || '/' || MAX(updated_at) FROM receipt_item)"
                                            " || (SELECT COUNT(*) || '/' || MAX(updated_at) FROM receipt)"
                                            " || (SELECT GROUP_CONCAT(updated_at) FROM `order`)"
                                            " || (SELECT COUNT(*) FROM receipt_item_tag)");
        const QString before = value(rows).toString();

        QCOMPARE(m_fx->run(key, withItems(args)), answer);
        if (answer.size() == 2) {
            QCOMPARE(m_fx->journal(), QStringList());
            QCOMPARE(value(rows).toString(), before);
        } else {
            QVERIFY(m_fx->journal().contains(QStringLiteral("receipt_item")));
        }
    }

    // A tap on a dish of order oa waits behind another writer's lock; meanwhile the waiter goes back
    // and opens o1. The dish goes nowhere.
    void addHeldBehindTheWriteLockKeepsToItsOrder()
    {
        openOrder();
        // The LEFT JOIN with COUNT(ri.uuid) gives 0, not a missing row, for an order whose
        // receipts have no lines.
        const QString perOrder = QStringLiteral("SELECT r.order_uuid || ':' || COUNT(ri.uuid) FROM receipt r"
                                                " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid"
                                                " WHERE r.order_uuid IN ('%1', '%2') GROUP BY r.order_uuid")
                                     .arg(u("oa"), u("o1"));
        const QString before = value(perOrder).toString();
        // A dish that ends up refused must not leave a keg_action row behind either, so these are
        // counted as well.
        const int kegPoured = value(QStringLiteral("SELECT COUNT(*) FROM keg_action")).toInt();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            other.setDatabaseName(QSqlDatabase::database().databaseName());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without any write. Reads of the
            // other connection still work, but its writes have to wait until the ROLLBACK below.
            QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(lock.lastError().text()));

            // Created by hand and not through m_fx->run(), because the test has to act between the
            // start of the flow and its answer. The flow is kept in a local so that it lives until
            // the answer is there.
            const std::unique_ptr<IFlow> flow(FlowFactory::create(
                QStringLiteral("create_receipt_item"), m_fx->env(), m_fx->services(),
                QJsonObject{{"id", 10}, {"qty", 1}, {"order_uuid", u("oa")}}));
            QFuture<QList<QJSValue>> answer = flow->run();
            // The switch has to come before the lock is released. The other way round, the add
            // could be written to oa while oa was still open, and nothing would be left to refuse.
            // The flow therefore has to compare the order again once it may write, and not only
            // when it starts.
            m_fx->useOrder("o1");
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 20000);
            QCOMPARE(TestSupport::ItemFlowFixture::texts(answer.result()),
                     (QStringList{"Невозможно изменить заказ!", "Открыт другой заказ"}));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        QCOMPARE(value(perOrder).toString(), before);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM keg_action")).toInt(), kegPoured);
        QCOMPARE(m_fx->journal(), QStringList());
    }

    void statusSetMeanwhileIsKept()
    {
        // Another flow sets the status; the terminal's copy follows it, and an item flow that writes
        // the order afterwards does not write the old status back.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        m_fx->useOrder("o1");
        // The database and the terminal's copy have to change together: the next check reads the
        // copy in env, with no useOrder() in between.
        QCOMPARE(m_fx->run(QStringLiteral("order_status"), {{"uuid", u("o1")}, {"statusName", "cooking"}}), QStringList());
        QCOMPARE(m_fx->env()->order.get().status(), QStringLiteral("cooking"));

        m_fx->useOrder("o1");
        // Written straight to the database after the order was selected, so the selected copy was
        // loaded with "cooking". If the add saved the whole copy, it would put "cooking" back over
        // "served".
        exec(QStringLiteral("UPDATE `order` SET status = 'served' WHERE uuid = '%1'").arg(u("o1")));
        QCOMPARE(m_fx->run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), QStringList{"false"});
        QCOMPARE(value(QStringLiteral("SELECT status FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString(),
                 QStringLiteral("served"));
    }

    // The limit is on the number of entries, not on distinct lines: the list holds i3 again and
    // again, and one entry too many is enough to have it refused.
    void listLongerThanAnOrderIsRefused()
    {
        m_fx->useOrder("o1");
        QJsonArray uuids;
        // The bound is inclusive, so the list has 10,001 entries; removeLast() below brings it to
        // exactly 10,000, which is accepted.
        for (int i = 0; i <= 10000; ++i)
            uuids.append(u("i3"));
        for (const QString key : {QStringLiteral("up_receipt_item_qty"), QStringLiteral("down_receipt_item_qty"),
                                  QStringLiteral("change_receipt_item_comment"), QStringLiteral("change_free_price_item")}) {
            // One set of arguments serves all four flows, with "qty" for two of them and "value"
            // for the free price. The first text differs between flows, so just the number of
            // texts and the last one are compared.
            const QStringList answer = m_fx->run(key, {{"qty", 1}, {"value", 100}, {"uuids_array", uuids}});
            QCOMPARE(answer.size(), 2);
            QCOMPARE(answer.last(), QStringLiteral("Позиция не найдена"));
        }
        QCOMPARE(m_fx->journal(), QStringList());

        // A list as long as an order may hold is worked through.
        uuids.removeLast();
        QCOMPARE(m_fx->run(QStringLiteral("change_receipt_item_comment"), {{"comment", "x"}, {"uuids_array", uuids}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT comment FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("x"));
    }

    // The row name doubles as the change to make, so a name added here also needs a branch in the
    // test. Without one, the line would stay unchanged while the test expects a difference.
    void unchangedLinesAreNotWrittenAgain_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"nothing", "updated_at", "created_at", "same created_at elsewhere", "comment",
                                   "empty comment for none", "menu_id", "zero menu_id", "total", "quantity",
                                   "in_work", "deleted_at", "same deleted_at elsewhere", "deleted_at unset", "uuid",
                                   "empty comment for none and total", "empty comment for none and updated_at"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    // A line goes back to the database and the journal when its stored form (without the moment of
    // its last change) differs, as its JSON form tells: any other value, or how a time is written.
    void unchangedLinesAreNotWrittenAgain()
    {
        QFETCH(QString, change);
        // Line a is the starting form and b a copy with one change. The fields that the rows
        // touch, apart from the comment, get definite values here, so that unsetting or zeroing
        // one is a real change: menu_id goes from 5 to 0, in_work from true to false.
        ReceiptItem a;
        a.setUuid(QStringLiteral("l1"));
        a.setMenuId(5);
        a.setTotal(0);
        a.setQuantity(1.5);
        a.setInWork(true);
        a.setDeletedAt(QDateTime::fromString(QStringLiteral("2024-03-05T14:07:09.042Z"), Qt::ISODateWithMs));
        a.setCreatedAt(QDateTime::fromString(QStringLiteral("2024-03-05T10:00:00.000Z"), Qt::ISODateWithMs));
        a.setUpdatedAt(a.created_at());
        ReceiptItem b = a;
        const QDateTime later = QDateTime::fromString(QStringLiteral("2024-03-05T18:00:00.000Z"), Qt::ISODateWithMs);
        if (change == QLatin1String("updated_at"))
            b.setUpdatedAt(later);
        else if (change == QLatin1String("created_at"))
            b.setCreatedAt(later);
        else if (change == QLatin1String("same created_at elsewhere"))
            b.setCreatedAt(a.created_at().toOffsetFromUtc(3 * 3600));
        else if (change == QLatin1String("comment"))
            b.setComment(QStringLiteral("c"));
        else if (change == QLatin1String("empty comment for none"))
            b.setComment(QStringLiteral(""));
        else if (change == QLatin1String("menu_id"))
            b.setMenuId(6);
        else if (change == QLatin1String("zero menu_id"))
            b.setMenuId(0);
        else if (change == QLatin1String("total"))
            b.setTotal(1);
        else if (change == QLatin1String("quantity"))
            b.setQuantity(1.5000001);
        else if (change == QLatin1String("in_work"))
            b.setInWork(false);
        else if (change == QLatin1String("deleted_at"))
            b.setDeletedAt(later);
        else if (change == QLatin1String("same deleted_at elsewhere"))
            b.setDeletedAt(a.deleted_at().toOffsetFromUtc(3 * 3600));
        else if (change == QLatin1String("deleted_at unset"))
            b.setDeletedAt(QDateTime());
        else if (change == QLatin1String("uuid"))
            b.setUuid(QStringLiteral("l2"));
        // A change that does not count must not hide one that does. With the total changed as
        // well, the line has to be written; with just updated_at, it must not be. The trailing
        // "and " keeps the plain "empty comment for none" row out of this block.
        if (change.startsWith(QLatin1String("empty comment for none and "))) {
            b.setComment(QStringLiteral(""));
            if (change.endsWith(QLatin1String("total")))
                b.setTotal(1);
            else
                b.setUpdatedAt(later);
        }

        // Times are compared as written here. QDateTime treats 10:00Z and 13:00+03:00 as equal
        // since they are the same moment, but their texts differ in JSON, so such a line counts as
        // changed.
        QJsonObject left = a.toJson();
        QJsonObject right = b.toJson();
        left.remove(QStringLiteral("updated_at"));
        right.remove(QStringLiteral("updated_at"));
        const bool differs = left != right;
        // Pins the JSON comparison itself before it is used as the measure: four of the rows must
        // come out equal, every other one different. Otherwise a fault shared by toJson() and the
        // choice of lines would go unseen.
        QCOMPARE(differs, change != QLatin1String("nothing") && change != QLatin1String("updated_at")
                              && change != QLatin1String("empty comment for none")
                              && change != QLatin1String("empty comment for none and updated_at"));
        // Asked both ways round, since a difference must be found whichever of the two forms is
        // the stored one.
        QCOMPARE(LineChoice::changedReceiptItems({b}, {a}).size(), differs ? 1 : 0);
        QCOMPARE(LineChoice::changedReceiptItems({a}, {b}).size(), differs ? 1 : 0);
    }

    // Lines drawn from values where equal variants, empty and missing texts, near numbers and the
    // same moment written elsewhere meet: a line is written back exactly when its JSON form without
    // updated_at differs from the stored one.
    void drawnLinesAreWrittenWhenTheirJsonFormsDiffer()
    {
        const QDateTime moment = QDateTime::fromString(QStringLiteral("2024-03-05T14:07:09.042Z"), Qt::ISODateWithMs);
        const QVariantList ints{0, 1, -1, 7, std::numeric_limits<int>::max()};
        // Each pool holds values that are easily taken for one another: 1.5 and 1.5000001, a null
        // and an empty text, "a" with and without a trailing space, one moment in two offsets and
        // one a millisecond later.
        const QVariantList doubles{0.0, 1.0, 1.5, 1.5000001, 3.0, 1e-9};
        const QVariantList texts{QString(), QStringLiteral(""), QStringLiteral("a"), QStringLiteral("A"),
                                 QStringLiteral("a ")};
        const QVariantList flags{false, true};
        const QVariantList moments{QDateTime(), moment, moment.toOffsetFromUtc(3 * 3600), moment.addMSecs(1)};
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // list. Types without a pool of their own fall to the integers and are converted when the
        // value is drawn.
        const auto pool = [&](int typeId) -> const QVariantList & {
            switch (typeId) {
            case QMetaType::Double:
                return doubles;
            case QMetaType::QString:
                return texts;
            case QMetaType::Bool:
                return flags;
            case QMetaType::QDateTime:
                return moments;
            default:
                return ints;
            }
        };
        // The fields are found through the meta-object, so a property added to ReceiptItem is
        // drawn and compared here without a change to the test.
        const QMetaObject &meta = ReceiptItem::staticMetaObject;
        // The fixed seed makes every run draw the same lines, so a failing round can be repeated.
        QRandomGenerator random(20261219);
        const auto draw = [&](ReceiptItem &line, int index) {
            const QMetaProperty property = meta.property(index);
            const QVariantList &values = pool(property.typeId());
            QVariant value = values.at(random.bounded(int(values.size())));
            // The variant is brought to the property's exact type before it is written, as when an
            // integer from the default pool goes into a property of another type. A value that
            // cannot be converted or written fails the test instead of leaving the field silently
            // undrawn.
            QVERIFY(value.convert(property.metaType()));
            QVERIFY(property.writeOnGadget(&line, value));
        };
        int differing = 0;
        for (int round = 0; round < 400; ++round) {
            ReceiptItem a;
            a.setUuid(QStringLiteral("l1"));
            a.setCreatedAt(moment);
            // Starts at propertyOffset(), so inherited properties are left out. The uuid is not
            // drawn either: both lines keep "l1" and are compared as two states of the same line.
            for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
                if (qstrcmp(meta.property(i).name(), "uuid") != 0)
                    draw(a, i);
            ReceiptItem b = a;
            // Draws nought to three changes. A draw may pick the value already there, or the uuid,
            // which is skipped, so b often stays equal to a. That is wanted, because the test
            // needs pairs that must not be written as much as pairs that must.
            for (int changes = random.bounded(4); changes > 0; --changes) {
                const int index = meta.propertyOffset() + random.bounded(meta.propertyCount() - meta.propertyOffset());
                if (qstrcmp(meta.property(index).name(), "uuid") != 0)
                    draw(b, index);
            }
            QJsonObject left = a.toJson();
            QJsonObject right = b.toJson();
            left.remove(QStringLiteral("updated_at"));
            right.remove(QStringLiteral("updated_at"));
            const bool differs = left != right;
            // Counts the pairs that differ, so that the check after the loop can tell whether the
            // draw was lopsided. If nearly all 400 were equal, or nearly all different, the
            // comparisons would prove little.
            differing += differs ? 1 : 0;
            QCOMPARE(LineChoice::changedReceiptItems({b}, {a}).size(), differs ? 1 : 0);
            QCOMPARE(LineChoice::changedReceiptItems({a}, {b}).size(), differs ? 1 : 0);
        }
        // Both kinds of pairs were drawn.
        QVERIFY(differing > 50 && differing < 350);
    }

private:
    std::unique_ptr<TestSupport::ItemFlowFixture> m_fx;
};

// Runs the tests under a QCoreApplication, which needs no display but still has the event loop
// that QTRY_VERIFY_WITH_TIMEOUT relies on.
QTEST_GUILESS_MAIN(TestItemFlowGuards)
#include "tst_itemflowguards.moc"
