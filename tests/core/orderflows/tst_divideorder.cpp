/*
 * Sends divide_order requests through a test bench and checks what they leave in the database, in
 * the journal of changed rows and in the order the terminal currently shows. Short names such as
 * o1 or i2 are turned into the uuids of the bench's rows, and money is counted in whole kopecks.
 * An answer has two parts: "false" and the new order's uuid on success, otherwise a message and a
 * detail that may be empty. The tests go from the promotion grouping rule through successful,
 * repeated and simultaneous divisions to refusals, discount arithmetic and rollback after a failed
 * write.
 */
#include "../logic/fakemathcorecontext.h"
#include "flowbench.h"
#include "recordedlog.h"

#include "logic/findsplitpromotionitem.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "services/env/appenv.h"

#include <QJsonArray>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Goes with a reason in the second part of the answer, whereas kChanged stands alone with an empty
// second part.
const QString kRefused = QStringLiteral("Невозможно разделить заказ");
const QString kChanged = QStringLiteral("Заказ изменился. Список позиций обновлён, выберите позиции заново");

// The parent is the reward that this item helped to earn. An empty parent means the item itself
// points to no reward.
ReceiptItem promoItem(const QString &uuid, const QString &parent = QString())
{
    ReceiptItem item;
    item.setUuid(uuid);
    item.setDiscountParentReceiptItemUuid(parent);
    return item;
}

} // namespace

class TestDivideOrder : public QObject
{
    Q_OBJECT

private:
    QString u(const char *base) const { return m_bench->uuid(base); }

    QJsonArray uuids(const QStringList &bases) const
    {
        QJsonArray out;
        for (const QString &base : bases)
            out.append(base.isEmpty() ? base : u(qPrintable(base)));
        return out;
    }

    // Empty names are sent as empty strings and not mapped to a uuid, which lets a test leave out
    // the order or the new order. The total is a QJsonValue and not an int so that a fractional
    // amount such as 10000.5 can be sent as well.
    QStringList divide(const QString &order, const QStringList &items, const QJsonValue &expectedTotal,
                       const QString &newOrder)
    {
        return m_bench->run(QStringLiteral("divide_order"),
                            {{"order_uuid", order.isEmpty() ? order : u(qPrintable(order))},
                             {"uuids_array", uuids(items)},
                             {"expected_total", expectedTotal},
                             {"new_order_uuid", newOrder.isEmpty() ? newOrder : u(qPrintable(newOrder))}});
    }

    QVariant value(const QString &sql) { return m_bench->value(sql); }
    // A failed check here marks the test as failed but returns from this helper only, so the
    // calling test runs on.
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }
    QStringList journal() { return m_bench->journal(); }

    // Lists the fields a journal row carries, sorted so that a comparison does not depend on their
    // order.
    QStringList journalKeys(const QString &entityUuid)
    {
        QStringList keys = m_bench->journalBody(entityUuid).keys();
        keys.sort();
        return keys;
    }

    Order storedOrder(const char *base) { return m_bench->logic()->orderLogic(u(base)).order().result(); }

    // What the guests of an order pay: the totals of its live items on its live sale receipts.
    int orderTotal(const QString &orderUuid)
    {
        // SUM over no rows is NULL in SQL, so an order without live items counts as 0.
        return value(QStringLiteral("SELECT IFNULL(SUM(ri.total), 0) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                    "WHERE r.order_uuid = '%1' AND r.deleted_at IS NULL AND ri.deleted_at IS NULL")
                         .arg(orderUuid)).toInt();
    }

    QString receiptOf(const char *item)
    {
        return value(QStringLiteral("SELECT receipt_uuid FROM receipt_item WHERE uuid = '%1'").arg(u(item))).toString();
    }

    // Registers the discount twice, as a database row and in the maths context, and the two must
    // agree. A percent of 1000 means 10 %.
    void addDiscount(int id, const char *calcType, int percent, int sum)
    {
        QVERIFY(m_bench->fixture().insert("discount", {{"id", id}, {"type", "receipt"}, {"name", "Скидка"}, {"percent", percent},
                                                      {"sum", sum}, {"entity", "receipt"}, {"entity_io_type", "in"},
                                                      {"calc_type", calcType}, {"is_active", 1}}));
        Discount discount;
        discount.id = id;
        discount.type = QStringLiteral("receipt");
        discount.calc_type = QString::fromLatin1(calcType);
        discount.percent = percent;
        discount.sum = sum;
        discount.is_active = true;
        m_mathContext.discounts.insert(id, discount);
    }

private slots:
    void init()
    {
        // Assigned in place and before the bench is built: the bench gets the address of this
        // member, so discounts added later by a test reach it too.
        m_mathContext = FakeMathCoreContext();
        // The refusal messages quote these names, so they have to match the expected texts in
        // refusals_data().
        const QList<std::pair<int, QString>> menus{{10, "Стейк"}, {11, "Коньяк"}, {12, "Сыр весовой"}, {14, "Лимонад"}};
        for (const auto &[id, name] : menus) {
            Menu menu;
            menu.setId(id);
            menu.setName(name);
            m_mathContext.menus.insert(id, menu);
        }
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_mathContext);
        QVERIFY(m_bench->isValid());
    }

    void cleanup() { m_bench.reset(); }

    // The expected value is the first chosen item, in list order, of a group that was chosen
    // incompletely. It is empty if no group is cut.
    void promotionGroups_data()
    {
        // Items a, b, c, d, e in list order: b earned the reward a, c earned b's; e names an item
        // that is not among the movable ones (paid or returned).
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("split");
        QTest::newRow("nothing chosen") << QStringList() << "";
        QTest::newRow("whole group") << QStringList{"a", "b", "c"} << "";
        QTest::newRow("item without links") << QStringList{"d"} << "";
        QTest::newRow("reward alone") << QStringList{"a"} << "a";
        QTest::newRow("earning item alone") << QStringList{"c"} << "c";
        // The cut lies between b and c, yet a is named: the links join a, b and c into one group,
        // and a is its first chosen item.
        QTest::newRow("chain cut at its end") << QStringList{"a", "b"} << "a";
        // c is given first, but b comes before it in the item list.
        QTest::newRow("chain cut, chosen out of order") << QStringList{"c", "b"} << "b";
        QTest::newRow("parent not movable") << QStringList{"e"} << "";
        QTest::newRow("whole group beside a cut one") << QStringList{"d", "b"} << "b";
    }

    void promotionGroups()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, split);
        const QList<ReceiptItem> items{promoItem("a"), promoItem("b", "a"), promoItem("c", "b"), promoItem("d"),
                                       promoItem("e", "paid")};
        // The chosen uuids become a set and lose their order, so the item list alone decides which
        // one is named.
        QCOMPARE(findSplitPromotionItem(items, QSet<QString>(chosen.cbegin(), chosen.cend())), split);
    }

    void dividesIntoNewOrder()
    {
        RecordedLog log;
        // Makes the source order the one the terminal shows. Its timestamp is kept to prove later
        // that the division did not replace it.
        m_bench->env()->order.set(storedOrder("o1"));
        const QDateTime currentStamp = m_bench->env()->order.get().updated_at();
        // Changed in the database after the terminal's copy was taken, so the t4 and cooking
        // expected below have to come from the stored row.
        exec(QStringLiteral("UPDATE `order` SET table_uuid = 't4', status = 'cooking', comment = 'у окна' WHERE uuid = '%1'").arg(u("o1")));
        const int before = orderTotal(u("o1"));

        // One item of each receipt: i2 of r1 (which keeps three) and i16, the only item of r11.
        QCOMPARE(divide("o1", {"i2", "i16"}, 90000, "n1"), (QStringList{"false", u("n1")}));

        // Table and status follow the source order, but its comment does not: the field before the
        // last slash is empty. IFNULL is needed because joining a NULL with || would make the
        // whole text NULL.
        QCOMPARE(value(QStringLiteral("SELECT shift_uuid || '/' || table_uuid || '/' || status || '/' || number_guests || '/' "
                                      "|| source || '/' || source_type || '/' || created_by || '/' || IFNULL(comment, '') "
                                      "|| '/' || is_paid FROM `order` WHERE uuid = '%1'").arg(u("n1"))).toString(),
                 QStringLiteral("%1/t4/cooking/1/local/self/1//0").arg(u("g2")));
        const QString number = value(QStringLiteral("SELECT number FROM `order` WHERE uuid = '%1'").arg(u("n1"))).toString();
        QVERIFY(!number.isEmpty() && number != QLatin1String("10"));

        // A new receipt per source receipt, in the order of the source receipts, with its legal entity.
        const QString first = receiptOf("i2");
        const QString second = receiptOf("i16");
        // The two items come from different receipts and must end up on two different new ones,
        // not on their old receipts.
        QVERIFY(first != second && first != u("r1") && second != u("r11"));
        QCOMPARE(value(QStringLiteral("SELECT order_uuid || '/' || type || '/' || legal_entity_uuid || '/' || taxation || '/' || shift_uuid "
                                      "FROM receipt WHERE uuid = '%1'").arg(first)).toString(),
                 QStringLiteral("%1/full/%2/osn/%3").arg(u("n1"), u("le1"), u("g2")));
        // r11's item keeps its own legal entity, le2, and is not merged into the le1 receipt.
        QCOMPARE(value(QStringLiteral("SELECT legal_entity_uuid FROM receipt WHERE uuid = '%1'").arg(second)).toString(), u("le2"));
        // r11 lost its only item and is soft-deleted; r1 keeps i1, i3 and i17.
        QVERIFY(!value(QStringLiteral("SELECT deleted_at FROM receipt WHERE uuid = '%1'").arg(u("r11"))).isNull());
        QVERIFY(value(QStringLiteral("SELECT deleted_at FROM receipt WHERE uuid = '%1'").arg(u("r1"))).isNull());
        QCOMPARE(receiptOf("i1"), u("r1"));
        // The moved item's keg pour follows it by its uuid.
        QCOMPARE(value(QStringLiteral("SELECT receipt_item_uuid FROM keg_action WHERE uuid = '%1'").arg(u("ka2"))).toString(), u("i2"));
        // The division moves money between the orders but neither creates nor loses any.
        QCOMPARE(orderTotal(u("o1")) + orderTotal(u("n1")), before);

        // Without a discount the source order and the items left behind are not written.
        QCOMPARE(journal(), (QStringList{"order:" + u("n1"), "receipt:" + first, "receipt:" + second,
                                         "receipt_item:" + u("i2"), "receipt_item:" + u("i16"), "receipt:" + u("r11")}));
        // A moved item journals its new receipt, its uuid and its timestamps and nothing else,
        // while the new order is journalled with 24 fields.
        QCOMPARE(journalKeys(u("i2")), (QStringList{"created_at", "receipt_uuid", "updated_at", "uuid"}));
        QCOMPARE(journalKeys(u("n1")).size(), 24);
        QVERIFY(journalKeys(u("r11")).contains(QStringLiteral("deleted_at")));
        QCOMPARE(m_bench->env()->order.get().updated_at(), currentStamp);
        QCOMPARE(log.count(QStringLiteral("[FLOW][DIVIDEORDER] status=ok order=\"%1\" new=\"%2\" rows=2").arg(u("o1"), u("n1"))), 1);

        // The answer got lost and the waiter confirms again: nothing is divided twice.
        QCOMPARE(divide("o1", {"i1"}, 30000, "n1"), (QStringList{"Заказ уже разделён", ""}));
        // The repeat even names another item, i1, but the existing n1 settles the answer first:
        // the journal stays at its six rows and i1 stays on r1.
        QCOMPARE(journal().size(), 6);
        QCOMPARE(receiptOf("i1"), u("r1"));
    }

    void newOrderUuidMadeWhenAbsent()
    {
        const QStringList answer = divide("o1", {"i17"}, 10000, QString());
        QCOMPARE(answer.size(), 2);
        QCOMPARE(answer.first(), QStringLiteral("false"));
        // The generated uuid has to parse and come without the braces that QUuid::toString() adds
        // by default.
        QVERIFY(!QUuid(answer.last()).isNull() && !answer.last().startsWith(QLatin1Char('{')));
        QCOMPARE(value(QStringLiteral("SELECT r.order_uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                      "WHERE ri.uuid = '%1'").arg(u("i17"))).toString(), answer.last());
    }

    // The second request differs in the new order's uuid alone. With the same uuid the loser is
    // told that the order is already divided; with another uuid it finds that its items have left
    // the order.
    void concurrentRequestsDivideOnce_data()
    {
        QTest::addColumn<QString>("secondNewOrder");
        QTest::addColumn<QStringList>("refusal");
        QTest::newRow("confirmation sent twice") << "n1" << QStringList{"Заказ уже разделён", ""};
        QTest::newRow("same items from another terminal") << "n2" << QStringList{kChanged, ""};
    }

    void concurrentRequestsDivideOnce()
    {
        QFETCH(QString, secondNewOrder);
        QFETCH(QStringList, refusal);
        // Both requests ask for the same two items and the same total, so each would succeed on
        // its own.
        const auto request = [this](const QString &newOrder) {
            return QJsonObject{{"order_uuid", u("o1")}, {"uuids_array", uuids({"i2", "i16"})},
                               {"expected_total", 90000}, {"new_order_uuid", u(qPrintable(newOrder))}};
        };
        const QList<QStringList> answers =
            m_bench->runTogether(QStringLiteral("divide_order"), {request("n1"), request(secondNewOrder)});

        // Whichever ran first, the other judged the order again under the write lock.
        QCOMPARE(answers.count(refusal), 1);
        // Picks the answer that is not the refusal: if the refusal is at index 0, the success is
        // at 1, otherwise at 0.
        const QStringList done = answers.at(answers.indexOf(refusal) == 0 ? 1 : 0);
        QCOMPARE(done.first(), QStringLiteral("false"));
        // Either request may win, so both possible uuids are searched and exactly one order must
        // exist.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE uuid IN ('%1', '%2')").arg(u("n1"), u("n2"))).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1'").arg(done.last())).toInt(), 2);
        // Six rows are what one division writes: the order, two receipts, two items and the
        // emptied receipt.
        QCOMPARE(journal().size(), 6);
    }

    // The setup column names a change that refusals() makes before the request; an empty one
    // leaves the bench's data as it is. Apart from the case under test, the amounts match the
    // items, so a refusal cannot come from a wrong total by accident.
    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QJsonValue>("expected");
        QTest::addColumn<QString>("newOrder");
        QTest::addColumn<QStringList>("answer");

        const QStringList two{"i2", "i16"};
        QTest::newRow("no order") << "" << "" << two << QJsonValue(90000) << "n1" << QStringList{"Заказ не найден!", ""};
        // o2 already exists as an order, yet the answer is about the missing items: that check
        // comes before the one for the new order.
        QTest::newRow("no items") << "" << "o1" << QStringList() << QJsonValue(0) << "o2" << QStringList{"Не выбраны позиции", ""};
        QTest::newRow("new order exists") << "" << "o1" << two << QJsonValue(90000) << "o3" << QStringList{"Заказ уже разделён", ""};
        // The source order's own uuid counts as an existing order as well.
        QTest::newRow("new order is the source") << "" << "o1" << two << QJsonValue(90000) << "o1" << QStringList{"Заказ уже разделён", ""};
        QTest::newRow("unknown order") << "" << "nope" << two << QJsonValue(90000) << "n1" << QStringList{kRefused, "Невалидный заказ"};
        QTest::newRow("paid order") << "" << "o2" << QStringList{"i5"} << QJsonValue(30000) << "n1" << QStringList{kRefused, "Заказ оплачен"};
        QTest::newRow("advances") << "" << "o4" << QStringList{"i7"} << QJsonValue(45000) << "n1"
                                  << QStringList{kRefused, "В заказе есть аванс или предоплата"};
        // The paid receipt's items never move: the order is refused as a whole.
        QTest::newRow("paid receipt") << "paid receipt" << "o1" << two << QJsonValue(90000) << "n1"
                                      << QStringList{kRefused, "Заказ частично оплачен"};
        QTest::newRow("pre-check printed") << "pre-check" << "o1" << two << QJsonValue(90000) << "n1"
                                           << QStringList{kRefused, "Предчек распечатан"};
        // i2 costs 60000, so 120000 is the right sum if it is counted twice. The repeated uuid is
        // what gets refused, not the total.
        QTest::newRow("uuid twice") << "" << "o1" << QStringList{"i2", "i2"} << QJsonValue(120000) << "n1" << QStringList{kChanged, ""};
        QTest::newRow("deleted item") << "" << "o1" << QStringList{"i4"} << QJsonValue(30000) << "n1" << QStringList{kChanged, ""};
        QTest::newRow("item of another order") << "" << "o1" << QStringList{"i11"} << QJsonValue(30000) << "n1" << QStringList{kChanged, ""};
        QTest::newRow("total one kopeck off") << "" << "o1" << two << QJsonValue(90001) << "n1" << QStringList{kChanged, ""};
        // Half a kopeck is no total: rounding it down would let the division through.
        QTest::newRow("fractional total") << "" << "o1" << QStringList{"i17"} << QJsonValue(10000.5) << "n1" << QStringList{kChanged, ""};
        QTest::newRow("bonuses") << "bonus" << "o1" << two << QJsonValue(90000) << "n1"
                                 << QStringList{kRefused, "По позиции «Лимонад» уже списаны или начислены бонусы"};
        // The message names the chosen item of the cut group: here the reward i3, in the next row
        // i17, because i2 belongs to no group.
        QTest::newRow("reward without its items") << "promotion" << "o1" << QStringList{"i3"} << QJsonValue(50000) << "n1"
                                                  << QStringList{kRefused, "Позиции акции переносятся вместе: «Коньяк»"};
        QTest::newRow("item without its reward") << "promotion" << "o1" << QStringList{"i2", "i17"} << QJsonValue(70000) << "n1"
                                                 << QStringList{kRefused, "Позиции акции переносятся вместе: «Лимонад»"};
        // 30000 + 60000 + 50000 + 10000 + 30000 = 180000, so the total is right and the refusal is
        // about leaving the source order empty.
        QTest::newRow("every item") << "" << "o1" << QStringList{"i1", "i2", "i3", "i17", "i16"} << QJsonValue(180000) << "n1"
                                    << QStringList{kRefused, "В заказе должна остаться хотя бы одна позиция"};
    }

    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, order);
        QFETCH(QStringList, items);
        QFETCH(QJsonValue, expected);
        QFETCH(QString, newOrder);
        QFETCH(QStringList, answer);
        if (setup == QLatin1String("paid receipt")) {
            // The paid receipt brings an item of its own. The request does not ask for that item
            // and is refused all the same.
            QVERIFY(m_bench->fixture().addReceipt(u("r12"), u("o1"), {{"shift_uuid", u("g2")}, {"is_paid", 1}}));
            QVERIFY(m_bench->fixture().addItem(u("i18"), u("r12"), {{"menu_id", 10}, {"total", 100}}));
        } else if (setup == QLatin1String("pre-check")) {
            exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        } else if (setup == QLatin1String("bonus")) {
            // The bonus sits on i16, one of the two chosen items. Its menu entry is switched to 14
            // so that the message can name «Лимонад».
            exec(QStringLiteral("UPDATE receipt_item SET replenishment_bonus = 150 WHERE uuid = '%1'").arg(u("i16")));
            exec(QStringLiteral("UPDATE receipt_item SET menu_id = 14 WHERE uuid = '%1'").arg(u("i16")));
        } else if (setup == QLatin1String("promotion")) {
            // i17 earned the reward i3.
            exec(QStringLiteral("UPDATE receipt_item SET discount_parent_receipt_item_uuid = '%1' WHERE uuid = '%2'").arg(u("i3"), u("i17")));
        }
        // Counted after the setup, so the comparison below shows that the refused request added no
        // order.
        const QString orderRows = value(QStringLiteral("SELECT COUNT(*) FROM `order`")).toString();

        QCOMPARE(divide(order, items, expected, newOrder), answer);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order`")).toString(), orderRows);
        // These checks hold for every row, whatever order it asks about: i2 and i16 stay on their
        // receipts and nothing is journalled.
        QCOMPARE(receiptOf("i2"), u("r1"));
        QCOMPARE(receiptOf("i16"), u("r11"));
        QCOMPARE(journal(), QStringList());
    }

    void keepsEveryKopeck_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("movingTotal");
        QTest::addColumn<int>("movedReceiptDiscount");
        // Three unit rows of one position (two of them move), a weighed item of 0.35 kg at
        // 210.00 a kilo (it moves whole) and a line on a second receipt that stays.
        QTest::newRow("no discount") << "none" << 27350 << 0;
        // Full price of the moving items is 10000 + 10000 + 7350 = 27350. Ten percent takes 1000 +
        // 1000 + 735 = 2735, leaving 24615.
        QTest::newRow("percent by discount") << "percent" << 24615 << 2735;
        // The moving shares are 236 + 236 + 174 = 646, and 27350 - 646 = 26704.
        QTest::newRow("free sum in the bases") << "free sum" << 26704 << 646;
        // The fixed sum stays whole with the items left behind.
        QTest::newRow("sum by discount") << "sum" << 27350 << 0;
    }

    void keepsEveryKopeck()
    {
        QFETCH(QString, discount);
        QFETCH(int, movingTotal);
        QFETCH(int, movedReceiptDiscount);
        const QString orderUuid = u("o9");
        QVERIFY(m_bench->fixture().addOrder(orderUuid, {{"shift_uuid", u("g2")}, {"number", "30"}, {"created_by", 1}, {"table_uuid", "t9"}}));
        const bool percent = discount == QLatin1String("percent");
        // Both sum cases share 1000 kopecks among the items. They differ in the id: "sum" refers
        // to discount 22, while "free sum" has id 0 and lives in the base fields alone.
        const bool sum = discount == QLatin1String("sum") || discount == QLatin1String("free sum");
        const int discountId = percent ? 21 : discount == QLatin1String("sum") ? 22 : 0;
        if (discountId != 0)
            addDiscount(discountId, percent ? "percent" : "sum", percent ? 1000 : 0, percent ? 0 : 1000);
        // Receipt discounts as the money service left them: 10 %, or 1000 kopecks shared by base.
        struct Line
        {
            const char *uuid;
            const char *receipt;
            int menu;
            int price;
            double quantity;
            int percentShare;
            int sumShare;
        };
        // The full prices add up to 30000 + 7350 + 5000 = 42350. Of 1000 kopecks a1 gets 1000 *
        // 10000 / 42350, rounded to 236, w1 gets 174 and b1 gets 118; 3 * 236 + 174 + 118 is
        // exactly 1000.
        const QList<Line> lines{{"a1", "ra", 10, 10000, 1, 1000, 236}, {"a2", "ra", 10, 10000, 1, 1000, 236},
                                {"a3", "ra", 10, 10000, 1, 1000, 236}, {"w1", "ra", 12, 21000, 0.35, 735, 174},
                                {"b1", "rb", 14, 5000, 1, 500, 118}};
        QHash<QString, int> receiptDiscount;
        int minute = 0;
        // Items are written before their receipts because a receipt's discount is the sum of its
        // items' shares, which this loop collects.
        for (const Line &line : lines) {
            // 21000 * 0.35 is computed in floating point and may fall just short of 7350;
            // rounding, unlike truncation, cannot lose that kopeck.
            const int base = qRound(line.price * line.quantity);
            const int share = percent ? line.percentShare : sum ? line.sumShare : 0;
            receiptDiscount[QString::fromLatin1(line.receipt)] += share;
            QVERIFY(m_bench->fixture().addItem(u(line.uuid), u(line.receipt),
                                  {{"menu_id", line.menu}, {"menu_price", line.price}, {"quantity", line.quantity},
                                   {"price", line.price}, {"total", base - share}, {"discount_receipt", share},
                                   {"created_at", TestSupport::OrderFixture::at(QStringLiteral("19:%1").arg(++minute, 2, 10, QLatin1Char('0')))}}));
        }
        // With a sum discount ra gets 882 and rb 118. Each receipt has a legal entity of its own.
        for (const char *receipt : {"ra", "rb"}) {
            const int amount = receiptDiscount.value(QString::fromLatin1(receipt));
            QVERIFY(m_bench->fixture().addReceipt(u(receipt), orderUuid,
                                     {{"shift_uuid", u("g2")}, {"legal_entity_uuid", u(receipt) + "-le"},
                                      {"discount_id", discountId}, {"discount_amount", amount},
                                      {"discount_base_percent", percent ? 1000 : 0}, {"discount_base_sum", sum ? amount : 0}}));
        }
        // The order carries the whole 1000 as its base sum, while each receipt carries its part.
        exec(QStringLiteral("UPDATE `order` SET discount_id = %1, discount_base_percent = %2, discount_base_sum = %3 WHERE uuid = '%4'")
                 .arg(discountId).arg(percent ? 1000 : 0).arg(sum ? 1000 : 0).arg(orderUuid));
        m_bench->env()->order.set(storedOrder("o9"));
        const int before = orderTotal(orderUuid);
        // Every share before the division, 4235 in the percent case and 1000 in both sum cases.
        const int discountBefore = value(QStringLiteral("SELECT SUM(discount_receipt) FROM receipt_item WHERE receipt_uuid IN ('%1', '%2')")
                                             .arg(u("ra"), u("rb"))).toInt();

        // For "sum" the stored totals of these items add up to 26704, but the request has to state
        // 27350: the expected total is what they cost after the division, when the fixed discount
        // has stayed behind.
        QCOMPARE(divide("o9", {"a2", "a3", "w1"}, movingTotal, "n9"), (QStringList{"false", u("n9")}));

        QCOMPARE(orderTotal(u("n9")), movingTotal);
        QCOMPARE(orderTotal(orderUuid) + orderTotal(u("n9")), before);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                      "WHERE r.order_uuid = '%1' AND ri.deleted_at IS NULL").arg(u("n9"))).toInt(), 3);
        // The weighed item moves as one row with its quantity intact.
        QCOMPARE(value(QStringLiteral("SELECT quantity FROM receipt_item WHERE uuid = '%1'").arg(u("w1"))).toDouble(), 0.35);
        const QString newReceipt = receiptOf("a2");
        // The receipt discount that moved is what the new order's receipt and the order itself show.
        QCOMPARE(value(QStringLiteral("SELECT SUM(discount_receipt) FROM receipt_item WHERE receipt_uuid = '%1'").arg(newReceipt)).toInt(),
                 movedReceiptDiscount);
        QCOMPARE(value(QStringLiteral("SELECT discount_amount FROM receipt WHERE uuid = '%1'").arg(newReceipt)).toInt(), movedReceiptDiscount);
        const int staying = value(QStringLiteral("SELECT SUM(discount_receipt) FROM receipt_item WHERE receipt_uuid IN ('%1', '%2')")
                                      .arg(u("ra"), u("rb"))).toInt();
        // The source receipts must be brought down in step, so that their discount amounts still
        // equal the shares of the items left on them.
        QCOMPARE(value(QStringLiteral("SELECT SUM(discount_amount) FROM receipt WHERE uuid IN ('%1', '%2')").arg(u("ra"), u("rb"))).toInt(),
                 staying);
        // a1 and b1 now carry the full 1000, and neither the new order nor its receipt refers to
        // the discount any more.
        if (discount == QLatin1String("sum")) {
            QCOMPARE(staying, 1000);
            QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_id, 0) FROM `order` WHERE uuid = '%1'").arg(u("n9"))).toInt(), 0);
            QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_id, 0) FROM receipt WHERE uuid = '%1'").arg(newReceipt)).toInt(), 0);
        } else {
            // Otherwise each item takes its own share along: 1500 + 2735 = 4235 for the
            // percentage, 354 + 646 = 1000 for the free sum.
            QCOMPARE(staying + movedReceiptDiscount, discountBefore);
            QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_id, 0) FROM `order` WHERE uuid = '%1'").arg(u("n9"))).toInt(), discountId);
        }
        // A percentage is not divided: the new order and its receipt carry the same 1000, that is
        // 10 %.
        if (percent) {
            QCOMPARE(value(QStringLiteral("SELECT discount_base_percent FROM receipt WHERE uuid = '%1'").arg(newReceipt)).toInt(), 1000);
            QCOMPARE(value(QStringLiteral("SELECT discount_base_percent FROM `order` WHERE uuid = '%1'").arg(u("n9"))).toInt(), 1000);
        }
        if (discount == QLatin1String("free sum")) {
            // The free sum itself is split by the shares: 646 moves, and a1 and b1 keep 236 + 118
            // = 354.
            QCOMPARE(value(QStringLiteral("SELECT discount_base_sum FROM `order` WHERE uuid = '%1'").arg(u("n9"))).toInt(), 646);
            QCOMPARE(value(QStringLiteral("SELECT discount_base_sum FROM `order` WHERE uuid = '%1'").arg(orderUuid)).toInt(), 354);
            // The terminal shows the source order: it gets the written version.
            QCOMPARE(m_bench->env()->order.get().discount_base_sum(), 354);
        }

        // Both orders journal what changed of them.
        const QStringList rows = journal();
        QCOMPARE(rows.first(), "order:" + u("n9"));
        QVERIFY(rows.contains("receipt:" + newReceipt));
        for (const char *moved : {"a2", "a3", "w1"})
            QVERIFY(rows.contains("receipt_item:" + u(moved)));
        // ra keeps a1, so it is not deleted. It is written when its discount amount changes, which
        // is the case with each kind of discount.
        QCOMPARE(rows.contains("receipt:" + u("ra")), discount != QLatin1String("none"));
        // An item left behind changes only when it takes over part of the fixed sum that the moved
        // items gave up.
        QCOMPARE(rows.contains("receipt_item:" + u("a1")), discount == QLatin1String("sum"));
        // Of the source order's own fields, the base sum of a free discount is what changes, from
        // 1000 to 354.
        QCOMPARE(rows.contains("order:" + orderUuid), discount == QLatin1String("free sum"));
        // rb loses no item, so a row for it is acceptable just in the "sum" case, where b1's share
        // grows. It is allowed there and not required.
        QVERIFY(!rows.contains("receipt:" + u("rb")) || discount == QLatin1String("sum"));
    }

    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        // The new order and its receipts are written and journalled before each of these fails.
        QTest::newRow("journal of the moved items")
            << "CREATE TRIGGER broken BEFORE INSERT ON sync WHEN NEW.name = 'receipt_item' "
               "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END";
        // Relies on the soft-deleted r11 being written by an INSERT with deleted_at set. If that
        // write became a plain UPDATE, the trigger would not fire and this case would fail.
        QTest::newRow("emptied receipt, the last write")
            << "CREATE TRIGGER broken BEFORE INSERT ON receipt WHEN NEW.deleted_at IS NOT NULL "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }

    void failedWriteLeavesNothing()
    {
        QFETCH(QString, trigger);
        exec(trigger);
        m_bench->env()->order.set(storedOrder("o1"));
        const QStringList answer = divide("o1", {"i2", "i16"}, 90000, "n1");
        QCOMPARE(answer.size(), 2);
        // Success is the text "false", so any other first part is a failure. The wording of the
        // message is left open.
        QVERIFY(answer.first() != QLatin1String("false"));
        // The new order and its receipts were written before the fault, so finding none of them
        // shows that the whole division was rolled back as one unit.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE uuid = '%1'").arg(u("n1"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1'").arg(u("n1"))).toInt(), 0);
        QCOMPARE(receiptOf("i2"), u("r1"));
        QCOMPARE(receiptOf("i16"), u("r11"));
        QVERIFY(value(QStringLiteral("SELECT deleted_at FROM receipt WHERE uuid = '%1'").arg(u("r11"))).isNull());
        QCOMPARE(journal(), QStringList());
        // The terminal still shows the source order after the failure.
        QCOMPARE(m_bench->env()->order.get().uuid(), u("o1"));

        // The waiter confirms again with the same new order once the fault is gone.
        exec(QStringLiteral("DROP TRIGGER broken"));
        // The rolled-back attempt has not used up n1: the same request now succeeds instead of
        // being answered as already divided.
        QCOMPARE(divide("o1", {"i2", "i16"}, 90000, "n1"), (QStringList{"false", u("n1")}));
        QCOMPARE(value(QStringLiteral("SELECT r.order_uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                      "WHERE ri.uuid = '%1'").arg(u("i16"))).toString(), u("n1"));
    }

private:
    // Declared before the bench, which holds its address, and therefore destroyed after it.
    FakeMathCoreContext m_mathContext;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
};

// Runs with a QCoreApplication and needs no display. The moc output is included below because the
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestDivideOrder)
#include "tst_divideorder.moc"
