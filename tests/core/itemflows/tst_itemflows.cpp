/*
 * Runs the order item flows (adding, repricing, commenting, changing quantity, kitchen status)
 * against a database and compares three things: the answer, the stored rows and the journal kept
 * in the sync table. A test arranges rows with SQL or fixture helpers, makes an order current in
 * the environment, runs a flow by its string key, then reads the database back. The fixture is
 * rebuilt around every test, so rows and journal entries do not carry over. Refusals are expected
 * to leave rows and journal as they were. The last big test starts twenty flows together and
 * checks results that do not depend on their order.
 */
#include "itemflowfixture.h"

#include "flows/flowfactory.h"
#include "flows/iflow.h"
#include "services/env/appenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// A successful create_receipt_item answers with this single string, while the other flows tested
// here answer success with an empty list.
const QStringList kAdded{QStringLiteral("false")};

} // namespace

// Qt Test runs the private slots as tests, apart from the reserved init(), cleanup() and the _data
// functions. Helpers therefore sit in plain private sections; moved under the slots, an
// argumentless one such as addDraught() would be run as a test of its own.
class TestItemFlows : public QObject
{
    Q_OBJECT

private:
    // Gives the same uuid for the same short name, which lets a test arrange a row and find it
    // again later. Ids such as 'le1', 'w1' or 'kt' are stored as they stand and must not go
    // through it.
    QString u(const char *base) const { return m_fx->uuid(base); }
    // The answer's shape tells the outcome: an empty list or kAdded is success, and a refusal is
    // usually a title with a detail that may be empty. receipt_item_status refuses with one string
    // instead.
    QStringList run(const QString &key, const QJsonObject &args) { return m_fx->run(key, args); }
    QVariant value(const QString &sql) { return m_fx->value(sql); }
    QStringList journal() { return m_fx->journal(); }
    void useOrder(const char *base) { m_fx->useOrder(base); }
    static QStringList texts(const QList<QJSValue> &answer) { return TestSupport::ItemFlowFixture::texts(answer); }

    // QVERIFY2 returns from this helper only. A failing statement marks the test as failed, but
    // the calling test goes on with its next line.
    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
    }

    // "menu_id:quantity:price:total:discount_receipt" of the live items of the order, oldest first.
    QStringList items(const QString &orderUuid)
    {
        // Created_at alone may tie for two lines added quickly one after the other, so id settles
        // their order. The quantity is read as a double and prints without trailing zeros: 2 gives
        // "2" and 0.5 gives "0.5".
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(QStringLiteral("SELECT ri.menu_id, ri.quantity, ri.price, ri.total, ri.discount_receipt FROM receipt_item ri"
                                     " JOIN receipt r ON r.uuid = ri.receipt_uuid WHERE r.order_uuid = ?"
                                     " AND ri.deleted_at IS NULL ORDER BY ri.created_at, ri.id"));
        query.addBindValue(orderUuid);
        query.exec();
        while (query.next())
            rows << QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toDouble())
                        .arg(query.value(2).toInt())
                        .arg(query.value(3).toInt())
                        .arg(query.value(4).toInt());
        return rows;
    }

    // A fresh open order of the open shift, made the current one.
    void openOrder(const char *base)
    {
        // The order has to exist twice: as a row for the flow's SQL and as the current order in
        // the environment. Uuid, shift and number must agree in both.
        QVERIFY(m_fx->db().addOrder(u(base), {{"shift_uuid", u("g2")}, {"number", "30"}, {"created_by", 1},
                                              {"created_at", TestSupport::OrderFixture::at("18:00")}}));
        Order order;
        order.setUuid(u(base));
        order.setShiftUuid(u("g2"));
        order.setNumber(QStringLiteral("30"));
        m_fx->env()->order.set(order);
    }

private slots:
    void init()
    {
        // A failed set-up skips cleanup(): the last fixture must be gone before the next opens the database.
        m_fx.reset();
        m_fx = std::make_unique<TestSupport::ItemFlowFixture>();
        QVERIFY(m_fx->isValid());
        // Position 10 costs 33333 so that a 10 % discount is not a whole number and rounding
        // shows. Its legal entity and taxation decide which receipt a new line belongs to, and the
        // tests expect le1 with osn.
        exec(QStringLiteral("UPDATE menu SET price = 33333, legal_entity_uuid = 'le1', taxation = 'osn' WHERE id = 10"));
        // Position 14 exists for the stop list refusal.
        exec(QStringLiteral("UPDATE menu SET price = 10000, is_stopped = 1 WHERE id = 14"));
    }

    void cleanup() { m_fx.reset(); }

    void addItemToNewOrder()
    {
        // This order starts without a receipt, so the flow has to create one before it can store
        // the line.
        openOrder("oa");
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 2}}), kAdded);
        // One string checks five facts at once: a count of 1, type "full", legal entity "le1",
        // taxation "osn" and the uuid of the shift. A second receipt would change the leading
        // digit.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || type || legal_entity_uuid || taxation || shift_uuid FROM receipt"
                                      " WHERE order_uuid = '%1'").arg(u("oa"))).toString(),
                 QStringLiteral("1fullle1osn") + u("g2"));
        QCOMPARE(items(u("oa")), QStringList{"10:2:33333:66666:0"});
        QCOMPARE(journal(), (QStringList{"receipt", "receipt_item"}));

        // The same position again is a second line on the same receipt.
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);
        QCOMPARE(items(u("oa")), (QStringList{"10:2:33333:66666:0", "10:1:33333:33333:0"}));
        // The count shows that the second line reused the receipt, and the journal below gains
        // only a receipt_item record for the same reason.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1'").arg(u("oa"))).toInt(), 1);
        QCOMPARE(journal(), (QStringList{"receipt", "receipt_item", "receipt_item"}));
        QCOMPARE(value(QStringLiteral("SELECT status FROM receipt_item WHERE menu_id = 10 AND quantity = 1"
                                      " AND receipt_uuid IN (SELECT uuid FROM receipt WHERE order_uuid = '%1')").arg(u("oa"))).toString(),
                 QStringLiteral("pending"));
    }

    void addItemSharesReceiptDiscount()
    {
        // The open order o1 holds a receipt of le1/osn; a 10 % receipt discount is spread over the new line too.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        // Only the uuid and the shift are filled in here. The line is still expected on r1, the
        // receipt already stored for this order.
        Order order;
        order.setUuid(u("o1"));
        order.setShiftUuid(u("g2"));
        m_fx->env()->order.set(order);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);
        // 10 % of 33333 is 3333.3, stored as 3333, which leaves 33333 - 3333 = 30000. The filter
        // on menu_price picks the line sold at the price set in init().
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_receipt || '/' || receipt_uuid FROM receipt_item"
                                      " WHERE menu_id = 10 AND menu_price = 33333")).toString(),
                 QStringLiteral("30000/3333/") + u("r1"));
    }

    // A receipt discount spread again over the order by a new line: exactly the lines whose stored
    // row moved, and the new one, are written and journalled, each once.
    void addItemJournalsTheLinesItsSpreadMoved_data()
    {
        // The column holds a piece of SQL that goes into an UPDATE of the receipt, so one test
        // body covers a discount given as a percentage and one given as a sum.
        QTest::addColumn<QString>("discount");
        QTest::newRow("percent") << QStringLiteral("discount_base_percent = 1000");
        QTest::newRow("fixed sum") << QStringLiteral("discount_base_sum = 7000");
    }

    void addItemJournalsTheLinesItsSpreadMoved()
    {
        QFETCH(QString, discount);
        exec(QStringLiteral("UPDATE receipt SET %1 WHERE uuid = '%2'").arg(discount, u("r1")));
        // Makes one text per line, "uuid=total/price/discount/updated_at", joined by semicolons.
        // IFNULL is needed because joining text with NULL gives NULL in SQL, and group_concat
        // leaves NULLs out, so a line never updated would vanish from the snapshot.
        const QString lines = QStringLiteral(
            "SELECT group_concat(ri.uuid || '=' || ri.total || '/' || ri.price || '/' || ri.discount_receipt || '/'"
            " || IFNULL(ri.updated_at, ''), ';') FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
            " WHERE r.order_uuid = '%1' ORDER BY ri.uuid").arg(u("o1"));
        // Taken before the flow runs, since this is what the later state is compared with.
        const QStringList before = value(lines).toString().split(u';');
        Order order;
        order.setUuid(u("o1"));
        order.setShiftUuid(u("g2"));
        m_fx->env()->order.set(order);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);

        // A line counts as moved if its whole text is absent from the first snapshot. That covers
        // changed lines and the new one, whose uuid was not there before. The part before "=" is
        // the uuid.
        QStringList moved;
        for (const QString &line : value(lines).toString().split(u';'))
            if (!before.contains(line))
                moved.append(line.section(u'=', 0, 0));
        // Sorted to match the ORDER BY of the journal query, because the two lists are compared
        // position by position.
        moved.sort();
        // The new line alone would give one entry. Asking for more proves that the discount really
        // shifted an existing line, without which the comparison below would show little.
        QVERIFY(moved.size() > 1);
        QSqlQuery journalled(QSqlDatabase::database());
        // There is no DISTINCT here on purpose of the check: a line journalled twice would appear
        // twice in the list and break the equality.
        QVERIFY(journalled.exec(QStringLiteral("SELECT entity_uuid FROM sync WHERE name = 'receipt_item' ORDER BY entity_uuid")));
        QStringList written;
        while (journalled.next())
            written.append(journalled.value(0).toString());
        QCOMPARE(written, moved);
    }

    // Qt Test calls a _data function before init(), when m_fx is empty, so rows here must not use
    // u() or the other fixture helpers. The kegs have plain text ids, which can be written
    // directly.
    void refusals_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");
        const QString cannot = QStringLiteral("Невозможно изменить заказ");
        QTest::newRow("unknown position") << QJsonObject{{"id", 999}, {"qty", 1}} << QStringList{"Позиция меню не найдена", ""};
        QTest::newRow("no position, no code") << QJsonObject{{"qty", 1}}
                                              << QStringList{"Позиция меню не найдена и код маркировки пустой", ""};
        QTest::newRow("stop list") << QJsonObject{{"id", 14}, {"qty", 1}} << QStringList{"Позиция меню в стоп-листе", ""};
        // Leaving out "qty" is refused with the same words as a negative quantity, so there is no
        // silent default of one.
        QTest::newRow("no quantity") << QJsonObject{{"id", 10}} << QStringList{cannot, "Неверное количество"};
        QTest::newRow("negative quantity") << QJsonObject{{"id", 10}, {"qty", -1}} << QStringList{cannot, "Неверное количество"};
        QTest::newRow("negative free price") << QJsonObject{{"id", 10}, {"qty", 1}, {"free_price", -500}}
                                             << QStringList{cannot, "Неверная цена"};
        // Modifiers arrive nested: "mod_items" is an object whose "modItems" array holds the
        // entries. The position itself is valid here, so the refusal comes from the modifier's
        // price.
        QTest::newRow("negative modifier price")
            << QJsonObject{{"id", 10}, {"qty", 1}, {"mod_items", QJsonObject{{"modItems", QJsonArray{QJsonObject{{"price", -5}, {"qty", 1}}}}}}}
            << QStringList{cannot, "Неверная цена"};
        QTest::newRow("draught without keg") << QJsonObject{{"id", 15}, {"qty", 0.5}} << QStringList{"Не указана кега", ""};
        QTest::newRow("keg not on a tap") << QJsonObject{{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kx"}}
                                          << QStringList{"Кег привязанная к крану не найдена", ""};
        // Keg kt holds 30.0 with 29.5 used, so 0.5 is left and 0.6 is too much.
        // draughtPoursTheKeg() takes exactly 0.5 and succeeds, which makes the limit inclusive.
        QTest::newRow("keg runs dry") << QJsonObject{{"id", 15}, {"qty", 0.6}, {"keg_uuid", "kt"}}
                                      << QStringList{"Объем больше, чем осталось в кеге", ""};
        // Keg kold is on a tap and its rotted_at lies in 2099, but it is inserted without
        // expired_at; the refusal expected is the one about shelf life.
        QTest::newRow("keg past its date") << QJsonObject{{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kold"}}
                                           << QStringList{"Истек срок годности", ""};
    }

    // Runs the same checks after every refusal: no receipt for the order, the keg level unchanged
    // and nothing journalled. A flow that created the receipt first and refused afterwards would
    // have to undo it to pass.
    void refusals()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        // Added for every row, even those about position 10, because the keg check below reads kt
        // each time.
        addDraught();
        openOrder("oa");
        QCOMPARE(run(QStringLiteral("create_receipt_item"), args), answer);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1'").arg(u("oa"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = 'kt'")).toDouble(), 29.5);
        QCOMPARE(journal(), QStringList());
    }

    void paidOrderIsRefused()
    {
        Order order;
        order.setUuid(u("o2"));
        // The paid flag is set on the current order in the environment, and the flow must refuse
        // on the strength of it.
        order.setIsPaid(true);
        m_fx->env()->order.set(order);
        // Counts lines over the whole table, so a line stored under a different order would be
        // noticed too.
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toInt();
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}),
                 (QStringList{"Невозможно изменить заказ!", "Заказ оплачен"}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toInt(), before);
    }

    void draughtPoursTheKeg()
    {
        addDraught();
        openOrder("oa");
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kt"}}), kAdded);
        // 29.5 + 0.5 empties the keg to exactly 30.0. These values are exact in binary, so
        // comparing doubles here does not depend on rounding.
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = 'kt'")).toDouble(), 30.0);
        // The join goes through receipt_item_uuid, so the text comes out only if the keg action
        // points at the stored line. It reads as a sale of 0.5 followed by the line's two
        // statuses.
        QCOMPARE(value(QStringLiteral("SELECT a.type || a.quantity || '/' || i.lmchz_status || '/' || i.rr_status FROM keg_action a"
                                      " JOIN receipt_item i ON i.uuid = a.receipt_item_uuid WHERE a.keg_uuid = 'kt'")).toString(),
                 QStringLiteral("sale0.5/cancel/ok"));
        // Half a unit at 40000 gives a total of 20000, while the price column keeps the full
        // 40000.
        QCOMPARE(items(u("oa")), QStringList{"15:0.5:40000:20000:0"});
        // The whole sequence is compared, so a change in the order in which the flow journals its
        // records fails here.
        QCOMPARE(journal(), (QStringList{"receipt", "receipt_item", "keg", "keg_action"}));
    }

    void paidReceiptKeepsItsMoney()
    {
        // o1 also holds a paid advance of another legal entity with its line; a new line must not
        // re-spread the receipt discount over that paid line.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        // The paid receipt gets the same 10 % as r1. If the flow included it when spreading, i16
        // would be worked out anew and its stored row would change.
        exec(QStringLiteral("UPDATE receipt SET is_paid = 1, type = 'advance', discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r11")));
        // Updated_at is part of the text, so rewriting the line with the same sums would be
        // noticed as well.
        const QString paidLine = value(QStringLiteral("SELECT total || '/' || discount_receipt || '/' || updated_at"
                                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("i16"))).toString();
        Order order;
        order.setUuid(u("o1"));
        order.setShiftUuid(u("g2"));
        m_fx->env()->order.set(order);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_receipt || '/' || updated_at"
                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("i16"))).toString(), paidLine);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sync WHERE entity_uuid = '%1'").arg(u("i16"))).toInt(), 0);
    }

    void freePrice()
    {
        // Position 11 is made free-priced before the flow tries to set a price on i3, one of its
        // lines.
        exec(QStringLiteral("UPDATE menu SET is_free_price = 1 WHERE id = 11"));
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно применить цену");
        // Zero and negative prices are told apart by their detail text, so the zero case must keep
        // its own message.
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 0}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Свободная цена не может быть нулевой"}));
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", -100}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Неверная цена"}));
        // An item of another order is not this order's to price.
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 100}, {"uuids_array", QJsonArray{u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(journal(), QStringList());

        // 45001 does not divide evenly by ten: 10 % is 4500.1, stored as 4500, and 45001 - 4500
        // leaves 40501. Menu_price keeps the full asked price.
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 45001}, {"uuids_array", QJsonArray{u("i3")}}}),
                 QStringList());
        // 45001 less its 10 % share of the receipt discount, to the kopeck.
        QCOMPARE(value(QStringLiteral("SELECT menu_price || '/' || total || '/' || discount_receipt FROM receipt_item"
                                      " WHERE uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("45001/40501/4500"));
        // Only the presence of a line record is checked, since a new price can also shift the
        // discount of other lines and add records.
        QVERIFY(journal().contains(QStringLiteral("receipt_item")));

        // With a paid order current, the answer is about the order itself, with its own title, and
        // not about the price.
        useOrder("o2");
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 100}, {"uuids_array", QJsonArray{u("i5")}}}),
                 (QStringList{"Невозможно изменить заказ!", "Заказ оплачен"}));
    }

    void failureKeepsCurrentOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        // Holds the short name of the item, not its uuid: m_fx is still empty when this function
        // runs, so the test body turns the name into a uuid. The row that adds an item leaves it
        // empty.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("add, at the keg") << QStringLiteral("create_receipt_item")
                                         << QJsonObject{{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kt"}} << QString()
                                         << QStringLiteral("keg");
        QTest::newRow("up, at the lines") << QStringLiteral("up_receipt_item_qty") << QJsonObject{{"qty", 2}}
                                          << QStringLiteral("i3") << QStringLiteral("receipt_item");
        QTest::newRow("down, at the lines") << QStringLiteral("down_receipt_item_qty")
                                            << QJsonObject{{"qty", 0}, {"reason_uuid", "w1"}} << QStringLiteral("i3")
                                            << QStringLiteral("receipt_item");
        QTest::newRow("free price, at the modifiers") << QStringLiteral("change_free_price_item")
                                                      << QJsonObject{{"value", 45001}} << QStringLiteral("i3")
                                                      << QStringLiteral("receipt_item_recipe_change");
    }

    // Makes the journal insert fail partway through a flow and checks that earlier writes are
    // undone in the database and that the order held in memory is not replaced.
    void failureKeepsCurrentOrder()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, item);
        QFETCH(QString, failingTable);
        addDraught();
        exec(QStringLiteral("UPDATE menu SET is_free_price = 1 WHERE id = 11"));
        // The receipt discount makes every flow write the order before the failing record; the stale
        // service fee of a modifier makes free pricing write that modifier after the order.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        exec(QStringLiteral("UPDATE receipt_item_recipe_change SET service_fee_amount = 100, total = 3100 WHERE uuid = '%1'")
                 .arg(u("rc1")));
        useOrder("o1");
        // Item flows take their targets from "uuids_array". The adding flow works on a menu
        // position and gets no such argument.
        if (!item.isEmpty())
            args.insert(QStringLiteral("uuids_array"), QJsonArray{m_fx->uuid(item.toLatin1().constData())});
        // Both snapshots must come after useOrder() and the SQL set-up and before the run,
        // otherwise they would differ for reasons unrelated to the failure.
        const QJsonObject current = m_fx->env()->order.get().toJson();
        const QVariant stored = value(QStringLiteral("SELECT updated_at FROM `order` WHERE uuid = '%1'").arg(u("o1")));
        // The trigger rejects journal records of one table only. Records of other tables written
        // earlier in the flow still go in, so an empty journal afterwards proves a rollback and
        // not merely a failed first write.
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = '%1' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END").arg(failingTable));

        // Two strings are the shape of a refusal. The wording is left open and only the size is
        // compared.
        QCOMPARE(run(key, args).size(), 2);
        QCOMPARE(journal(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT updated_at FROM `order` WHERE uuid = '%1'").arg(u("o1"))), stored);
        // The terminal keeps showing the order as it is stored, not the one rolled back.
        QCOMPARE(m_fx->env()->order.get().toJson(), current);
    }

    void comment()
    {
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно изменить заказ!");
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"), {{"comment", "без лука"}}),
                 (QStringList{"Не найдены позиции", ""}));
        // i3 alone would be accepted. One item outside the current order makes the flow refuse the
        // whole request, so i3 keeps its comment too.
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"),
                     {{"comment", "без лука"}, {"uuids_array", QJsonArray{u("i3"), u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        // An unknown item is refused too, not skipped while the others are written.
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"),
                     {{"comment", "без лука"}, {"uuids_array", QJsonArray{u("i3"), QStringLiteral("no-such-item")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(journal(), QStringList());
        // i3 is named twice among three entries. Two stored comments and two journal records show
        // that a repeated uuid is written once.
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"),
                     {{"comment", "без лука"}, {"uuids_array", QJsonArray{u("i3"), u("i17"), u("i3")}}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE comment = 'без лука'")).toInt(), 2);
        QCOMPARE(journal(), (QStringList{"receipt_item", "receipt_item"}));
        // Leaving out "comment" clears it: the column becomes NULL, not an empty string.
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"), {{"uuids_array", QJsonArray{u("i3")}}}), QStringList());
        QVERIFY(value(QStringLiteral("SELECT comment FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).isNull());
    }

    void upQuantity()
    {
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно изменить заказ");
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 3}}), (QStringList{"Нет позиций для увеличения", ""}));
        // i5 is not on o1, so it is refused like an unknown item.
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 3}, {"uuids_array", QJsonArray{u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        // A quantity of 1e9 checks that there is an upper limit, so a mistyped number does not
        // create a huge number of lines.
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 1e9}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Неверное количество"}));
        QCOMPARE(journal(), QStringList());

        // 2.9 wanted of a group of one: one more item, priced as the first.
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 2.9}, {"uuids_array", QJsonArray{u("i3")}}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '/' || SUM(total) FROM receipt_item WHERE menu_id = 11"
                                      " AND receipt_uuid = '%1' AND deleted_at IS NULL").arg(u("r1"))).toString(),
                 QStringLiteral("2/100000"));
        QVERIFY(journal().contains(QStringLiteral("receipt_item")));
    }

    void downQuantity()
    {
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно изменить заказ");
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"), {{"qty", 0}}), (QStringList{"Нет позиций для уменьшения", ""}));
        // The valid i3 is not taken away when i5 beside it is refused, as the empty journal below
        // confirms.
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"), {{"qty", 0}, {"uuids_array", QJsonArray{u("i3"), u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"), {{"qty", -1}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Неверное количество"}));
        QCOMPARE(journal(), QStringList());

        // The last live line of a receipt goes, and the receipt with it.
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"),
                     {{"qty", 0}, {"reason_uuid", "w1"}, {"uuids_array", QJsonArray{u("i16")}}}),
                 QStringList());
        // The line is marked as deleted, not erased: "1w1" is the deleted flag 1 followed by the
        // reason w1.
        QCOMPARE(value(QStringLiteral("SELECT (deleted_at IS NOT NULL) || warehouse_writeoff_reason_uuid FROM receipt_item"
                                      " WHERE uuid = '%1'").arg(u("i16"))).toString(), QStringLiteral("1w1"));
        // "10" is two values side by side, not ten: the deleted flag 1 and a discount_amount of 0.
        QCOMPARE(value(QStringLiteral("SELECT (deleted_at IS NOT NULL) || discount_amount FROM receipt WHERE uuid = '%1'")
                           .arg(u("r11"))).toString(), QStringLiteral("10"));
        QVERIFY(journal().contains(QStringLiteral("receipt")));
    }

    void kitchenStatus()
    {
        PointConfig config;
        // Grouping is switched off before the flow runs. The journal expected below has a single
        // receipt_item record for the step.
        config.is_group_receipt_item = false;
        m_fx->env()->pointConfig.set(config);
        // A known starting status is needed, because each call moves the item one step on from
        // where it stands.
        exec(QStringLiteral("UPDATE receipt_item SET status = 'pending' WHERE uuid = '%1'").arg(u("i3")));
        const QJsonObject args{{"uuid", u("i3")}};
        QCOMPARE(run(QStringLiteral("receipt_item_status"), args), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT status FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("preparing"));
        QCOMPARE(journal(), (QStringList{"receipt_item_status_at", "receipt_item"}));
        // The second call moves the item from preparing to ready. The third finds it ready,
        // answers success and changes nothing.
        QCOMPARE(run(QStringLiteral("receipt_item_status"), args), QStringList());
        QCOMPARE(run(QStringLiteral("receipt_item_status"), args), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT i.status || '/' || (s.preparing_at IS NOT NULL) || (s.ready_at IS NOT NULL)"
                                      " FROM receipt_item i JOIN receipt_item_status_at s ON s.receipt_item_uuid = i.uuid"
                                      " WHERE i.uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("ready/11"));
        // Two real steps with two records each give 4. A repeated call that still wrote something
        // would raise the number.
        QCOMPARE(journal().size(), 4);

        // A removed item stays removed.
        exec(QStringLiteral("UPDATE receipt_item SET status = 'pending', deleted_at = '2026-12-16T19:00:00.000Z'"
                            " WHERE uuid = '%1'").arg(u("i4")));
        // The status flow refuses with one string, unlike the title and detail of the other flows.
        QCOMPARE(run(QStringLiteral("receipt_item_status"), {{"uuid", u("i4")}}), QStringList{"Позиция не найдена"});
        QCOMPARE(value(QStringLiteral("SELECT status || deleted_at FROM receipt_item WHERE uuid = '%1'").arg(u("i4"))).toString(),
                 QStringLiteral("pending2026-12-16T19:00:00.000Z"));
    }

    void concurrentChangesOfOneItemGroup()
    {
        // The group of position 11 on r1: i3 and four more lines. From several threads at once: free
        // prices and kitchen steps on i3, four copies of i3 added, and e1 (twice), e2 and e3 taken away.
        PointConfig config;
        config.is_group_receipt_item = false;
        m_fx->env()->pointConfig.set(config);
        exec(QStringLiteral("UPDATE receipt_item SET status = 'pending' WHERE uuid = '%1'").arg(u("i3")));
        // These four lines join i3 in the group. e1, e2 and e3 are there to be removed, while e4
        // is touched by no run and must survive.
        for (const char *extra : {"e1", "e2", "e3", "e4"})
            QVERIFY(m_fx->db().addItem(u(extra), u("r1"), {{"menu_id", 11}, {"menu_price", 50000}, {"price", 50000},
                                                           {"quantity", 1}, {"total", 50000}, {"status", "pending"},
                                                           {"created_at", TestSupport::OrderFixture::at("10:40")}}));
        // Gives "lines/units" for the live lines. Comparing both numbers catches a change that
        // merges units into one line as well as one that loses a line.
        const auto groupSize = [this] {
            return value(QStringLiteral("SELECT COUNT(*) || '/' || SUM(quantity) FROM receipt_item WHERE receipt_uuid = '%1'"
                                        " AND menu_id = 11 AND deleted_at IS NULL").arg(u("r1"))).toString();
        };
        QCOMPARE(groupSize(), QStringLiteral("5/5"));
        useOrder("o1");

        struct Run
        {
            QString key;
            QJsonObject args;
        };
        QList<Run> runs;
        // Six price changes from 1000 to 6000, six kitchen steps and four additions make sixteen
        // runs. Each addition names only i3, a group of one, so a wanted quantity of 2 adds one
        // line however many copies exist already.
        for (int i = 0; i < 6; ++i) {
            runs.append({QStringLiteral("change_free_price_item"), {{"value", 1000 * (i + 1)}, {"uuids_array", QJsonArray{u("i3")}}}});
            runs.append({QStringLiteral("receipt_item_status"), {{"uuid", u("i3")}}});
            if (i < 4)
                runs.append({QStringLiteral("up_receipt_item_qty"), {{"qty", 2}, {"uuids_array", QJsonArray{u("i3")}}}});
        }
        // Inserting at the middle of the list places the removals among the other runs instead of
        // after them, for twenty runs in total.
        for (const char *removed : {"e1", "e1", "e2", "e3"})
            runs.insert(runs.size() / 2, {QStringLiteral("down_receipt_item_qty"),
                                          {{"qty", 0}, {"reason_uuid", "w1"}, {"uuids_array", QJsonArray{u(removed)}}}});
        // The flows are owned here so that they live until their futures are finished. Flows,
        // answers and runs share the same index, so runs must not change from this point on.
        std::vector<std::unique_ptr<IFlow>> flows;
        QList<QFuture<QList<QJSValue>>> answers;
        for (const Run &run : std::as_const(runs))
            flows.emplace_back(FlowFactory::create(run.key, m_fx->env(), m_fx->services(), run.args));
        // Starting is kept apart from creating, so the runs begin close together and overlap more.
        for (auto &flow : flows)
            answers << flow->run();

        int removedTwice = 0;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            answers[i].waitForFinished();
            const QStringList answer = texts(answers[i].result());
            // e1 goes once: whichever of its two removals comes second finds it gone.
            if (runs[i].key == QLatin1String("down_receipt_item_qty") && answer == QStringList{"Невозможно изменить заказ", "Позиция не найдена"}) {
                // Only this exact refusal of a removal is tolerated, and the count afterwards must
                // be 1. Zero would mean that both removals of e1 claimed success, and more would
                // mean that a valid removal was refused.
                ++removedTwice;
                continue;
            }
            QVERIFY2(answer.isEmpty(), qPrintable(runs[i].key + u' ' + answer.join(u'|')));
        }
        QCOMPARE(removedTwice, 1);

        // Whatever the order of the runs: five lines + four added − three removed, each of one unit.
        QCOMPARE(groupSize(), QStringLiteral("6/6"));
        // The inner query sorts the uuids before they are joined, which gives the text a fixed
        // order to compare. The filter on w1 also proves that each removed line kept its reason.
        QCOMPARE(value(QStringLiteral("SELECT group_concat(uuid) FROM (SELECT uuid FROM receipt_item WHERE deleted_at IS NOT NULL"
                                      " AND warehouse_writeoff_reason_uuid = 'w1' ORDER BY uuid)")).toString(),
                 QStringList({u("e1"), u("e2"), u("e3")}).join(u','));
        // i3 went through both statuses once, its price is one of the asked ones with its total to match.
        const QString row = value(QStringLiteral("SELECT status || '/' || (menu_price = total) || '/' || (deleted_at IS NULL)"
                                                 " FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toString();
        QCOMPARE(row, QStringLiteral("ready/1/1"));
        // Six kitchen steps ran on i3, yet one row with both times is expected; the steps after
        // ready add nothing.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_status_at WHERE receipt_item_uuid = '%1'"
                                      " AND preparing_at IS NOT NULL AND ready_at IS NOT NULL").arg(u("i3"))).toInt(), 1);

        // The journal tells the same story: every change of i3 once, each removal once, each added
        // line once with the price its model had when it was copied.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sync WHERE entity_uuid = '%1'").arg(u("i3"))).toInt(), 8);
        // Picks the newest record that mentions a price, as status changes may come later without
        // one. It must match the stored row, so the journal has to follow the order in which the
        // changes took effect. QString::arg replaces only a percent sign followed by a digit, so
        // the LIKE pattern stays as written.
        const QJsonObject last = QJsonDocument::fromJson(
            value(QStringLiteral("SELECT body FROM sync WHERE entity_uuid = '%1' AND body LIKE '%menu_price%'"
                                 " ORDER BY rowid DESC LIMIT 1").arg(u("i3"))).toString().toUtf8()).object();
        QCOMPARE(last.value("menu_price").toInt(),
                 value(QStringLiteral("SELECT menu_price FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toInt());
        // Three records for three different lines: the refused second removal of e1 must leave no
        // trace in the journal.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '/' || COUNT(DISTINCT entity_uuid) FROM sync WHERE name = 'receipt_item'"
                                      " AND json_extract(body, '$.deleted_at') IS NOT NULL")).toString(),
                 QStringLiteral("3/3"));
        // Leaving out i3 and e1 to e4 leaves the four added copies. Their price depends on when i3
        // was copied, so no fixed number is expected: the row must agree with its single journal
        // record, and the total with the price.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item ri WHERE ri.receipt_uuid = '%1' AND ri.menu_id = 11"
                                      " AND ri.uuid NOT IN ('%2', '%3', '%4', '%5', '%6')"
                                      " AND ri.total = ri.menu_price AND ri.quantity = 1"
                                      " AND (SELECT COUNT(*) FROM sync s WHERE s.entity_uuid = ri.uuid) = 1"
                                      " AND (SELECT json_extract(s.body, '$.menu_price') FROM sync s WHERE s.entity_uuid = ri.uuid)"
                                      " = ri.menu_price")
                           .arg(u("r1"), u("i3"), u("e1"), u("e2"), u("e3"), u("e4"))).toInt(),
                 4);
    }

private:
    // A draught position 15 and its kegs: "kt" on a tap with half a litre left, "kx" off any tap,
    // "kold" past its shelf life.
    void addDraught()
    {
        // The nomenclature row comes first because the menu position below refers to it by id 102.
        QVERIFY(m_fx->db().insert("nomenclature", {{"id", 102}, {"uuid", "n102"}, {"sale_specification", "keg_alcohol"},
                                             {"created_at", TestSupport::OrderFixture::at("00:00")},
                                             {"updated_at", TestSupport::OrderFixture::at("00:00")}}));
        // Only the two timestamps are taken from position 10, so that row must exist or nothing is
        // inserted. The other values are fixed here, among them the price of 40000 used in the
        // draught test.
        exec(QStringLiteral("INSERT INTO menu (id, uuid, name, nomenclature_id, price, is_bulk, is_active, is_free_price,"
                            " sort_position, legal_entity_uuid, taxation, created_at, updated_at)"
                            " SELECT 15, 'm15', 'Пиво', 102, 40000, 1, 1, 0, 0, 'le1', 'osn', created_at, updated_at FROM menu WHERE id = 10"));
        // A date far ahead keeps the kegs usable whenever the tests are run.
        const QString future = QStringLiteral("2099-01-01T00:00:00.000Z");
        QVERIFY(m_fx->db().insert("keg", {{"uuid", "kt"}, {"menu_id", 15}, {"quantity", 30.0}, {"used_quantity", 29.5},
                                     {"tap_id", "t1"}, {"rr_status", "ok"}, {"expired_at", future}, {"rotted_at", future}}));
        // No tap_id is given, which is the one thing that keeps this keg from being sold.
        QVERIFY(m_fx->db().insert("keg", {{"uuid", "kx"}, {"menu_id", 15}, {"quantity", 30.0}, {"expired_at", future},
                                     {"rotted_at", future}}));
        QVERIFY(m_fx->db().insert("keg", {{"uuid", "kold"}, {"menu_id", 15}, {"quantity", 30.0}, {"tap_id", "t2"},
                                     {"rotted_at", future}}));
    }

    // Filled only between init() and cleanup(). The short helpers use it without a check, so they
    // work in test bodies but not in _data functions.
    std::unique_ptr<TestSupport::ItemFlowFixture> m_fx;
};

// The tests need an event loop but no windows, so the application is created without the GUI part.
// The moc file is included below because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestItemFlows)
#include "tst_itemflows.moc"
