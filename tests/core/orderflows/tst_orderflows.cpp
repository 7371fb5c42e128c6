#include "emptymathcorecontext.h"
#include "flowbench.h"

#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "services/env/appenv.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace {

// The money service's view of the point: one active client discount of 10 %, nothing else.
class ClientDiscountContext : public TestSupport::EmptyMathCoreContext
{
public:
    Discount discountById(int id) const override { return discount(id); }
    Discount discount(int id) const override
    {
        Discount found;
        if (id != 77)
            return found;
        found.id = 77;
        found.type = QStringLiteral("client_simple");
        found.calc_type = QStringLiteral("percent");
        found.percent = 1000;
        found.is_active = true;
        return found;
    }
};

const QString kAt = QStringLiteral("2026-12-16T18:00:00.000Z");

} // namespace

class TestOrderFlows : public QObject
{
    Q_OBJECT

private:
    QString u(const char *base) const { return m_bench->fixture().uuid(QString::fromLatin1(base)); }

    QStringList run(const QString &key, const QJsonObject &args) { return m_bench->run(key, args); }
    QVariant value(const QString &sql) { return m_bench->value(sql); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }
    QStringList journal() { return m_bench->journal(); }
    QJsonObject journalBody(const QString &entityUuid) { return m_bench->journalBody(entityUuid); }

    // Every later journal write fails, as a full disk or a broken journal would.
    void breakJournal()
    {
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
    }

    void addEmptyOrder(const QString &uuid)
    {
        QVERIFY(m_bench->fixture().addOrder(uuid, {{"shift_uuid", u("g2")}, {"number", "20"}, {"created_by", 1},
                                      {"created_at", TestSupport::OrderFixture::at("18:00")}}));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_mathContext);
        QVERIFY(m_bench->isValid());
    }

    void cleanup() { m_bench.reset(); }

    void createOrder()
    {
        exec(QStringLiteral("DELETE FROM order_status"));
        QVERIFY(m_bench->fixture().insert("order_status", {{"id", 5}, {"name", "cooking"}, {"is_active", 1}}));
        QVERIFY(m_bench->fixture().insert("order_status", {{"id", 3}, {"name", "draft"}, {"is_active", 0}}));

        QCOMPARE(run(QStringLiteral("create_order"), {{"tableUuid", "t4"}, {"source", 5}}), QStringList());
        const Order created = m_bench->env()->order.get();
        QVERIFY(!created.uuid().isEmpty());
        QVERIFY(!created.number().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT table_uuid || '/' || status || '/' || shift_uuid || '/' || number_guests || '/' "
                                      "|| source || '/' || source_type || '/' || created_by FROM `order` WHERE uuid = '%1'")
                           .arg(created.uuid())).toString(),
                 QStringLiteral("t4/cooking/%1/1/local/self/1").arg(u("g2")));
        QCOMPARE(journal(), QStringList{"order:" + created.uuid()});
        QStringList keys = journalBody(created.uuid()).keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"created_at", "created_by", "number", "number_guests", "shift_uuid", "source",
                                    "source_type", "status", "table_uuid", "updated_at", "uuid"}));
    }

    void createOrderRefusals()
    {
        Shift closed = m_bench->env()->generalShift.get();
        closed.setClosedAt(QDateTime::currentDateTimeUtc());
        m_bench->env()->generalShift.set(closed);
        QCOMPARE(run(QStringLiteral("create_order"), {{"tableUuid", "t4"}}),
                 (QStringList{"Невозможно создать!", "Смена закрыта"}));
        m_bench->env()->generalShift.set(Shift());
        QCOMPARE(run(QStringLiteral("create_order"), {{"tableUuid", "t4"}}),
                 (QStringList{"Невозможно создать!", "Общая смена еще не открыта"}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE table_uuid = 't4'")).toInt(), 0);
        QCOMPARE(journal(), QStringList());
    }

    void createOrderRollsBack()
    {
        breakJournal();
        QCOMPARE(run(QStringLiteral("create_order"), {{"tableUuid", "t4"}}).size(), 2);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE table_uuid = 't4'")).toInt(), 0);
        QVERIFY(m_bench->env()->order.get().uuid().isEmpty());
    }

    void cancelPrecheck()
    {
        exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        QCOMPARE(run(QStringLiteral("cancel_precheck"), {{"order_uuid", u("o1")}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT is_printed_predcheck FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toInt(), 0);
        QCOMPARE(journal(), QStringList{"order:" + u("o1")});
        const QJsonObject body = journalBody(u("o1"));
        QCOMPARE(body.value("is_printed_predcheck"), QJsonValue(false));
        QVERIFY(!body.contains("table_uuid"));
        QCOMPARE(m_bench->env()->order.get().uuid(), u("o1"));

        QCOMPARE(run(QStringLiteral("cancel_precheck"), {{"order_uuid", "nope"}}),
                 (QStringList{"Не удалось отменить предчек", "Заказ не найден"}));
    }

    void cancelPrecheckRollsBack()
    {
        exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        breakJournal();
        QCOMPARE(run(QStringLiteral("cancel_precheck"), {{"order_uuid", u("o1")}}).size(), 2);
        QCOMPARE(value(QStringLiteral("SELECT is_printed_predcheck FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toInt(), 1);
        QCOMPARE(journal(), QStringList());
        QVERIFY(m_bench->env()->order.get().uuid().isEmpty());
    }

    void selectAndReset()
    {
        // A removed order is found like any other.
        QCOMPARE(run(QStringLiteral("select_order"), {{"uuid", u("o3")}}), QStringList());
        QCOMPARE(m_bench->env()->order.get().uuid(), u("o3"));
        QCOMPARE(run(QStringLiteral("select_order"), {{"uuid", "nope"}}), QStringList{"Заказ не найден"});
        QCOMPARE(m_bench->env()->order.get().uuid(), u("o3"));
        QCOMPARE(run(QStringLiteral("reset_selected_order"), {}), QStringList{"false"});
        QVERIFY(m_bench->env()->order.get().uuid().isEmpty());
        QCOMPARE(journal(), QStringList());
    }

    void orderStatus()
    {
        QCOMPARE(run(QStringLiteral("order_status"), {{"uuid", u("o1")}, {"statusName", "it's cooking"}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT status FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString(),
                 QStringLiteral("it's cooking"));
        QCOMPARE(journal(), QStringList{"order:" + u("o1")});
        QCOMPARE(journalBody(u("o1")).value("status").toString(), QStringLiteral("it's cooking"));
    }

    void orderStatusRefusals_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("no order") << "" << "ready" << QStringList{"Неудалось найти заказ", ""};
        QTest::newRow("empty status") << "o1" << "" << QStringList{"Не удалось изменить статус заказа", "Статус не указан"};
    }

    void orderStatusRefusals()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, status);
        QFETCH(QStringList, answer);
        const QString before = value(QStringLiteral("SELECT IFNULL(status, '') FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString();
        QCOMPARE(run(QStringLiteral("order_status"), {{"uuid", uuid.isEmpty() ? uuid : u(qPrintable(uuid))}, {"statusName", status}}),
                 answer);
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(status, '') FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString(), before);
        QCOMPARE(journal(), QStringList());
    }

    void orderStatusKeepsRowAndJournalTogether()
    {
        breakJournal();
        const QStringList answer = run(QStringLiteral("order_status"), {{"uuid", u("o1")}, {"statusName", "ready"}});
        QCOMPARE(answer.size(), 2);
        QVERIFY(value(QStringLiteral("SELECT IFNULL(status, '') FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString()
                != QLatin1String("ready"));
        QCOMPARE(journal(), QStringList());
    }

    void removeOrder()
    {
        addEmptyOrder(u("o8"));
        QVERIFY(m_bench->fixture().insert("table_booking", {{"uuid", u("b8")}, {"order_uuid", u("o8")}, {"created_at", kAt}, {"updated_at", kAt}}));
        for (const char *link : {"bt1", "bt2"})
            QVERIFY(m_bench->fixture().insert("table_booking_to_table", {{"uuid", u(link)}, {"table_booking_uuid", u("b8")},
                                                            {"table_uuid", "t1"}, {"created_at", kAt}, {"updated_at", kAt}}));
        m_bench->env()->order.set(m_bench->logic()->orderLogic(u("o1")).order().result());

        QCOMPARE(run(QStringLiteral("remove_order"), {{"uuid", u("o8")}}), QStringList());
        QVERIFY(!value(QStringLiteral("SELECT deleted_at FROM `order` WHERE uuid = '%1'").arg(u("o8"))).isNull());
        QVERIFY(!value(QStringLiteral("SELECT deleted_at FROM table_booking WHERE uuid = '%1'").arg(u("b8"))).isNull());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM table_booking_to_table WHERE table_booking_uuid = '%1' "
                                      "AND deleted_at IS NOT NULL").arg(u("b8"))).toInt(), 2);
        QCOMPARE(journal(), (QStringList{"order:" + u("o8"), "table_booking:" + u("b8"),
                                         "table_booking_to_table:" + u("bt1"), "table_booking_to_table:" + u("bt2")}));
        QVERIFY(m_bench->env()->order.get().uuid().isEmpty());
    }

    void removeOrderRefusals_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("description");
        QTest::newRow("items left") << "o1" << "Сначала удалите позиции из заказа";
        QTest::newRow("paid") << "o2" << "Заказ оплачен";
        QTest::newRow("no uuid") << "" << "Невалидный заказ";
    }

    void removeOrderRefusals()
    {
        QFETCH(QString, order);
        QFETCH(QString, description);
        const QString uuid = order.isEmpty() ? order : u(qPrintable(order));
        QCOMPARE(run(QStringLiteral("remove_order"), {{"uuid", uuid}}),
                 (QStringList{"Невозможно удалить заказ!", description}));
        QCOMPARE(journal(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE deleted_at IS NOT NULL")).toInt(), 1);
    }

    void removeOrderRollsBack()
    {
        addEmptyOrder(u("o8"));
        QVERIFY(m_bench->fixture().insert("table_booking", {{"uuid", u("b8")}, {"order_uuid", u("o8")}, {"created_at", kAt}, {"updated_at", kAt}}));
        // The order's row is written; the booking's journal row then fails.
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = 'table_booking' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
        QCOMPARE(run(QStringLiteral("remove_order"), {{"uuid", u("o8")}}).size(), 2);
        QVERIFY(value(QStringLiteral("SELECT deleted_at FROM `order` WHERE uuid = '%1'").arg(u("o8"))).isNull());
        QVERIFY(value(QStringLiteral("SELECT deleted_at FROM table_booking WHERE uuid = '%1'").arg(u("b8"))).isNull());
        QCOMPARE(journal(), QStringList());
    }

    void clearOrder()
    {
        QCOMPARE(run(QStringLiteral("clear_order"), {{"uuid", u("o1")}, {"reason_uuid", "wr9"}}), QStringList());

        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1' AND deleted_at IS NULL").arg(u("o1"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE uuid IN ('%1','%2','%3','%4','%5') "
                                      "AND deleted_at IS NOT NULL AND warehouse_writeoff_reason_uuid = 'wr9'")
                           .arg(u("i1"), u("i2"), u("i3"), u("i17"), u("i16"))).toInt(), 5);
        // An item deleted earlier keeps its own reason.
        QCOMPARE(value(QStringLiteral("SELECT warehouse_writeoff_reason_uuid FROM receipt_item WHERE uuid = '%1'").arg(u("i4"))).toString(),
                 QStringLiteral("wr1"));
        // Both live pours of keg k1 go back to it.
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = '%1'").arg(u("k1"))).toDouble(), 0.0);
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = '%1'").arg(u("k2"))).toDouble(), 0.0);

        QStringList tables;
        for (const QString &row : journal())
            tables << row.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(tables.count("keg"), 1);
        QCOMPARE(tables.count("keg_action"), 2);
        QCOMPARE(tables.count("receipt_item"), 5);
        QCOMPARE(tables.count("receipt"), 2);
        QCOMPARE(journalBody(u("i1")).value("in_work"), QJsonValue(false));
        QVERIFY(!journalBody(u("i2")).contains("in_work"));
    }

    void clearOrderRefusals_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("description");
        // The terminal has another, unpaid order selected: the order being cleared is judged.
        QTest::newRow("paid order") << "o2" << "Заказ оплачен";
        QTest::newRow("paid advances") << "o4" << "Заказ частично оплачен";
    }

    void clearOrderRefusals()
    {
        QFETCH(QString, order);
        QFETCH(QString, description);
        m_bench->env()->order.set(m_bench->logic()->orderLogic(u("o1")).order().result());
        QCOMPARE(run(QStringLiteral("clear_order"), {{"uuid", u(qPrintable(order))}, {"reason_uuid", "wr9"}}),
                 (QStringList{"Невозможно очистить заказ", description}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1' AND deleted_at IS NOT NULL")
                           .arg(u(qPrintable(order)))).toInt(), 0);
        QCOMPARE(journal(), QStringList());
    }

    void clearOrderRollsBack()
    {
        // Kegs and keg actions are written and journalled first; the receipts' journal then fails.
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = 'receipt' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
        QCOMPARE(run(QStringLiteral("clear_order"), {{"uuid", u("o1")}, {"reason_uuid", "wr9"}}).size(), 2);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE warehouse_writeoff_reason_uuid = 'wr9'")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = '%1'").arg(u("k1"))).toDouble(), 2.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM keg_action WHERE deleted_at IS NOT NULL")).toInt(), 0);
        QCOMPARE(journal(), QStringList());
    }

    void hardRemoveOrder()
    {
        addEmptyOrder(u("o8"));
        QVERIFY(m_bench->fixture().addReceipt(u("r80"), u("o8"), {{"shift_uuid", u("g2")}, {"created_by", 1}}));
        QVERIFY(m_bench->fixture().addItem(u("i80"), u("r80"), {{"menu_id", 10}, {"total", 100}, {"deleted_at", TestSupport::OrderFixture::at("18:10")}}));
        QVERIFY(m_bench->fixture().insert("receipt_item_tag", {{"uuid", u("tag80")}, {"receipt_item_uuid", u("i80")}}));
        exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) VALUES "
                            "('s1', '%1', 'order', '{}', 0, 1), ('s2', '%2', 'receipt_item', '{}', 0, 1), "
                            "('s3', '%1', 'order', '{}', 1, 1), ('s4', '%3', 'order', '{}', 0, 1)")
                 .arg(u("o8"), u("i80"), u("o1")));
        m_bench->env()->order.set(m_bench->logic()->orderLogic(u("o1")).order().result());

        QCOMPARE(run(QStringLiteral("hard_remove_order"), {{"order_uuid", u("o8")}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE uuid = '%1'").arg(u("o8"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE uuid = '%1'").arg(u("r80"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE uuid = '%1'").arg(u("i80"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_tag WHERE uuid = '%1'").arg(u("tag80"))).toInt(), 0);
        // Undelivered entries go with the order; delivered ones and other orders' stay.
        QCOMPARE(value(QStringLiteral("SELECT group_concat(uuid) FROM (SELECT uuid FROM sync ORDER BY uuid)")).toString(),
                 QStringLiteral("s3,s4"));
        QVERIFY(m_bench->env()->order.get().uuid().isEmpty());
    }

    void hardRemoveOrderRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("description");
        QTest::newRow("items left") << "items" << "Сначала удалите позиции из заказа";
        QTest::newRow("paid advance") << "advance" << "Заказ частично оплачен";
        QTest::newRow("payment begun") << "payment" << "Оплата заказа начата, но не завершена";
    }

    void hardRemoveOrderRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, description);
        addEmptyOrder(u("o8"));
        if (setup == QLatin1String("items")) {
            QVERIFY(m_bench->fixture().addReceipt(u("r80"), u("o8"), {{"shift_uuid", u("g2")}}));
            QVERIFY(m_bench->fixture().addItem(u("i80"), u("r80"), {{"menu_id", 10}, {"total", 100}}));
        } else if (setup == QLatin1String("advance")) {
            QVERIFY(m_bench->fixture().addReceipt(u("r80"), u("o8"), {{"shift_uuid", u("g2")}, {"type", "advance"}, {"is_paid", 1}}));
        } else {
            QVERIFY(m_bench->fixture().addReceipt(u("r80"), u("o8"), {{"shift_uuid", u("g2")}}));
            QVERIFY(m_bench->fixture().addPayment(u("pm80"), u("r80"), 1, 5000));
        }
        QCOMPARE(run(QStringLiteral("hard_remove_order"), {{"order_uuid", u("o8")}}),
                 (QStringList{"Невозможно удалить заказ!", description}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE uuid = '%1'").arg(u("r80"))).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE uuid = '%1'").arg(u("o8"))).toInt(), 1);
    }

    void hardRemoveOrderRollsBack()
    {
        addEmptyOrder(u("o8"));
        QVERIFY(m_bench->fixture().addReceipt(u("r80"), u("o8"), {{"shift_uuid", u("g2")}}));
        exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) "
                            "VALUES ('s1', '%1', 'order', '{}', 0, 1)").arg(u("o8")));
        // The journal entries and the receipt are gone by the time the order's own row fails.
        exec(QStringLiteral("CREATE TRIGGER broken_delete BEFORE DELETE ON `order` "
                            "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        QCOMPARE(run(QStringLiteral("hard_remove_order"), {{"order_uuid", u("o8")}}).size(), 2);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE uuid = '%1'").arg(u("r80"))).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sync WHERE uuid = 's1'")).toInt(), 1);
    }

    void changeParameters()
    {
        QVERIFY(m_bench->fixture().insert("table", {{"id", 9}, {"uuid", "t9"}, {"name", "Стол 9"}}));
        QCOMPARE(run(QStringLiteral("change_parameters_order_flow"),
                     {{"order_uuid", u("o1")}, {"table_uuid", "t9"}, {"comment", ""}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT table_uuid FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString(),
                 QStringLiteral("t9"));
        QCOMPARE(journal(), QStringList{"order:" + u("o1")});
        QStringList keys = journalBody(u("o1")).keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"created_at", "table_uuid", "updated_at", "uuid"}));
        QCOMPARE(m_bench->env()->order.get().table_uuid(), QStringLiteral("t9"));

        QCOMPARE(run(QStringLiteral("change_parameters_order_flow"), {{"order_uuid", "nope"}, {"table_uuid", "t9"}}),
                 (QStringList{"Не удалось изменить заказ", "Заказ не найден"}));
    }

    // The waiter chose the table from a list older than the hub's removal of it: the order stays where
    // it is, nothing is written, and the answer says why.
    void changeParametersRefusesATableThePointHasNot_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("removed since the list was read") << "t8";
        QTest::newRow("never on the point") << "t-unknown";
    }

    void changeParametersRefusesATableThePointHasNot()
    {
        QFETCH(QString, table);
        QVERIFY(m_bench->fixture().insert("table", {{"id", 7}, {"uuid", "t7"}, {"name", "Стол 7"}}));
        QVERIFY(m_bench->fixture().insert("table", {{"id", 8}, {"uuid", "t8"}, {"name", "Стол 8"}, {"deleted_at", kAt}}));
        exec(QStringLiteral("UPDATE `order` SET table_uuid = 't7' WHERE uuid = '%1'").arg(u("o1")));

        QCOMPARE(run(QStringLiteral("change_parameters_order_flow"),
                     {{"order_uuid", u("o1")}, {"table_uuid", table}, {"comment", "у окна"}}),
                 (QStringList{"Не удалось изменить заказ", "Стол удалён"}));
        QCOMPARE(value(QStringLiteral("SELECT table_uuid || '/' || IFNULL(comment, '') FROM `order` WHERE uuid = '%1'")
                           .arg(u("o1"))).toString(),
                 QStringLiteral("t7/"));
        QCOMPARE(journal(), QStringList());
        QVERIFY(m_bench->env()->order.get().table_uuid() != table);
    }

    void changeParametersLeavesPaidReceiptsAlone()
    {
        QVERIFY(m_bench->fixture().insert("client", {{"uuid", u("c1")}, {"is_active", 1}, {"is_male", 0}, {"discount_id", 77}}));
        exec(QStringLiteral("UPDATE receipt SET is_paid = 1 WHERE uuid = '%1'").arg(u("r11")));
        const QString paidItemBefore = value(QStringLiteral("SELECT IFNULL(discount_receipt, 0) || '/' || total FROM receipt_item "
                                                            "WHERE uuid = '%1'").arg(u("i16"))).toString();

        QCOMPARE(run(QStringLiteral("change_parameters_order_flow"), {{"order_uuid", u("o1")}, {"client_uuid", u("c1")}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT discount_base_percent FROM receipt WHERE uuid = '%1'").arg(u("r1"))).toInt(), 1000);
        QVERIFY(value(QStringLiteral("SELECT discount_receipt FROM receipt_item WHERE uuid = '%1'").arg(u("i1"))).toInt() > 0);
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_base_percent, 0) FROM receipt WHERE uuid = '%1'").arg(u("r11"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_receipt, 0) || '/' || total FROM receipt_item WHERE uuid = '%1'")
                           .arg(u("i16"))).toString(), paidItemBefore);
        const QStringList rows = journal();
        QVERIFY(rows.contains("receipt_item:" + u("i1")));
        QVERIFY(!rows.contains("receipt_item:" + u("i16")));
        QVERIFY(!rows.contains("receipt:" + u("r11")));
        QCOMPARE(journalBody(u("o1")).value("client_uuid").toString(), u("c1"));
    }

    void changeParametersRollsBack()
    {
        QVERIFY(m_bench->fixture().insert("client", {{"uuid", u("c1")}, {"is_active", 1}, {"is_male", 0}, {"discount_id", 77}}));
        // Receipts and items are written before the order's journal row fails.
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = 'order' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
        QCOMPARE(run(QStringLiteral("change_parameters_order_flow"), {{"order_uuid", u("o1")}, {"client_uuid", u("c1")}}).size(), 2);
        QVERIFY(value(QStringLiteral("SELECT client_uuid FROM `order` WHERE uuid = '%1'").arg(u("o1"))).isNull());
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_base_percent, 0) FROM receipt WHERE uuid = '%1'").arg(u("r1"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_receipt, 0) FROM receipt_item WHERE uuid = '%1'").arg(u("i1"))).toInt(), 0);
        QCOMPARE(journal(), QStringList());
    }

    // The terminal still holds o1 as open while another terminal's change pays or removes it: each
    // flow judges the stored row in its write transaction, not the environment's copy.
    void staleOrderIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");

        const QString paid = QStringLiteral("UPDATE `order` SET is_paid = 1 WHERE uuid = '%1'");
        const QString removed = QStringLiteral("UPDATE `order` SET deleted_at = '2026-12-16T19:00:00.000Z' WHERE uuid = '%1'");
        const QString divideRefused = QStringLiteral("Невозможно разделить заказ");
        // "o1" in an argument stands for the fixture's order; the first two take the selected order.
        const struct
        {
            const char *name;
            QString key;
            QJsonObject args;
            QString message;
            QString removedReason;
        } flows[] = {
            {"cancel pre-check", "cancel_precheck", {}, "Не удалось отменить предчек", "Заказ не найден"},
            {"change parameters", "change_parameters_order_flow", {{"table_uuid", "t9"}}, "Не удалось изменить заказ",
             "Заказ не найден"},
            {"clear", "clear_order", {{"uuid", "o1"}, {"reason_uuid", "wr9"}}, "Невозможно очистить заказ", "Заказ не найден"},
            {"divide", "divide_order",
             {{"order_uuid", "o1"}, {"uuids_array", QJsonArray{"i2", "i16"}}, {"expected_total", 90000}, {"new_order_uuid", "n1"}},
             divideRefused, "Невалидный заказ"},
        };
        for (const auto &flow : flows) {
            QTest::addRow("%s, order paid meanwhile", flow.name) << paid << flow.key << flow.args
                                                                 << QStringList{flow.message, "Заказ оплачен"};
            QTest::addRow("%s, order removed meanwhile", flow.name) << removed << flow.key << flow.args
                                                                    << QStringList{flow.message, flow.removedReason};
        }
    }

    void staleOrderIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        // Fixture bases in the arguments become the fixture's uuids.
        for (const QString name : {QStringLiteral("uuid"), QStringLiteral("order_uuid"), QStringLiteral("new_order_uuid")})
            if (args.contains(name))
                args.insert(name, u(qPrintable(args.value(name).toString())));
        if (args.contains(QStringLiteral("uuids_array"))) {
            QJsonArray items;
            for (const QJsonValue &base : args.value(QStringLiteral("uuids_array")).toArray())
                items.append(u(qPrintable(base.toString())));
            args.insert(QStringLiteral("uuids_array"), items);
        }
        exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        m_bench->env()->order.set(m_bench->logic()->orderLogic(u("o1")).order().result());
        exec(change.arg(u("o1")));
        // Every row a flow of the table could write: its count, latest change and removals.
        const auto state = [this] {
            QStringList tables;
            for (const char *table : {"`order`", "receipt", "receipt_item", "keg", "keg_action"})
                tables << value(QStringLiteral("SELECT COUNT(*) || '/' || IFNULL(MAX(updated_at), '') || '/' || COUNT(deleted_at)"
                                               " FROM %1").arg(QLatin1String(table))).toString();
            tables << value(QStringLiteral("SELECT IFNULL(table_uuid, '-') || '/' || is_printed_predcheck FROM `order` WHERE uuid = '%1'")
                                .arg(u("o1"))).toString();
            return tables;
        };
        const QStringList before = state();

        QCOMPARE(run(key, args), answer);
        QCOMPARE(journal(), QStringList());
        QCOMPARE(state(), before);
    }

private:
    ClientDiscountContext m_mathContext;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
};

QTEST_GUILESS_MAIN(TestOrderFlows)
#include "tst_orderflows.moc"
