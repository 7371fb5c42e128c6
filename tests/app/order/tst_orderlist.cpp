#include "orderfixture.h"
#include "pages/order/models/filterorderviewmodel.h"
#include "pages/order/models/orderviewmodel.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::OrderFixture;

namespace {

// Lets the pool finish a load and the GUI thread apply it.
void settle(const QFuture<void> &future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    QCoreApplication::processEvents();
}

QStringList uuids(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(OrderViewModel::OrderUuidRole).toString();
    return out;
}

Shift shiftWithUuid(const QString &uuid)
{
    Shift shift;
    shift.setUuid(uuid);
    return shift;
}

Order orderWithUuid(const QString &uuid)
{
    Order order;
    order.setUuid(uuid);
    return order;
}

} // namespace

// The shift "g" holds, newest number first: oG and oC (both "10", made at 12:00; oG's uuid sorts
// last), oB ("10" at 11:00, a delivery of waiter 2 without receipts), oA ("9", a client at a
// table), oD ("2", closed). oE is deleted and oF belongs to another shift.
class TestOrderList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.isValid());
        QVERIFY(m_fixture.clearOrders());
        const auto at = &OrderFixture::at;
        QVERIFY(m_fixture.insert("hall", {{"id", 1}, {"uuid", "h1"}, {"name", "Зал"}}));
        QVERIFY(m_fixture.insert("table", {{"uuid", "t1"}, {"hall_uuid", "h1"}, {"name", "Стол 5"}}));
        QVERIFY(m_fixture.insert("client", {{"uuid", "c1"}, {"firstname", "Мария"}, {"lastname", "Сидорова"},
                                            {"patronymic", "Ивановна"}, {"phone_number", "+7 (900) 123-45-67"}}));
        QVERIFY(m_fixture.insert("order_status", {{"id", 1}, {"name", "new"}, {"title", "Новый"}, {"color", "#00ff00"}, {"is_active", 1}}));
        QVERIFY(m_fixture.insert("order_status", {{"id", 2}, {"name", "cooking"}, {"title", "Готовится"}, {"color", "#ff0000"}, {"is_active", 1}}));

        const auto order = [this](const char *uuid, const char *number, const char *created, const QVariantMap &values) {
            QVariantMap columns{{"shift_uuid", "g"}, {"number", number}, {"created_at", OrderFixture::at(created)},
                                {"created_by", 1}, {"status", "new"}, {"is_delivery", 0}};
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                columns.insert(it.key(), it.value());
            return m_fixture.addOrder(uuid, columns);
        };
        QVERIFY(order("oA", "9", "10:00", {{"client_uuid", "c1"}, {"table_uuid", "t1"}, {"number_guests", 2},
                                           {"comment", "у окна"}, {"source", "terminal"}}));
        QVERIFY(order("oB", "10", "11:00", {{"created_by", 2}, {"status", "cooking"}, {"is_delivery", 1}}));
        QVERIFY(order("oC", "10", "12:00", {}));
        QVERIFY(order("oG", "10", "12:00", {}));
        QVERIFY(order("oD", "2", "09:00", {{"status", "cooking"}, {"is_paid", 1}, {"is_closed", 1}, {"closed_at", at("13:00")}}));
        QVERIFY(order("oE", "50", "09:30", {{"deleted_at", at("09:40")}}));
        QVERIFY(order("oF", "60", "09:30", {{"shift_uuid", "g0"}}));

        // oA: a paid sale with a bonus part and a deleted item.
        QVERIFY(m_fixture.addReceipt("rA", "oA", {{"is_paid", 1}}));
        QVERIFY(m_fixture.addItem("iA1", "rA", {{"total", 10000}, {"expense_bonus", 500}, {"status", "ready"}}));
        QVERIFY(m_fixture.addItem("iA2", "rA", {{"total", 3000}, {"expense_bonus", 0}, {"status", "ready"}, {"deleted_at", at("10:30")}}));
        // oC: an unpaid sale, a paid return and an advance.
        QVERIFY(m_fixture.addReceipt("rC1", "oC", {}));
        QVERIFY(m_fixture.addItem("iC1", "rC1", {{"total", 2000}, {"expense_bonus", 0}, {"status", "ready"}}));
        QVERIFY(m_fixture.addItem("iC2", "rC1", {{"total", 1234}, {"expense_bonus", 0}, {"status", "pending"}}));
        QVERIFY(m_fixture.addReceipt("rC2", "oC", {{"type", "return"}, {"is_paid", 1}}));
        QVERIFY(m_fixture.addItem("iC3", "rC2", {{"total", 700}, {"expense_bonus", 0}, {"status", "ready"}}));
        QVERIFY(m_fixture.addReceipt("rC3", "oC", {{"type", "advance"}}));
        QVERIFY(m_fixture.addItem("iC4", "rC3", {{"total", 100}, {"expense_bonus", 0}, {"status", "ready"}}));
    }

    void ordersOfTheShiftWithTheirTotals_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("paid");
        QTest::addColumn<int>("returned");
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("items");
        QTest::newRow("paid sale with a bonus part, deleted item left out") << "oA" << 3 << 10500 << 10500 << 0 << 1 << 1;
        QTest::newRow("unpaid sale, return apart, advance in the total only") << "oC" << 1 << 3334 << 0 << 700 << 1 << 2;
        QTest::newRow("no receipts") << "oB" << 2 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("equal number and time: uuid descending") << "oG" << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("numbers compare as integers") << "oD" << 4 << 0 << 0 << 0 << 0 << 0;
    }

    void ordersOfTheShiftWithTheirTotals()
    {
        QFETCH(QString, uuid);
        QFETCH(int, row);
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        settle(model.update());
        QCOMPARE(uuids(model), (QStringList{"oG", "oC", "oB", "oA", "oD"}));
        const QModelIndex order = model.index(row, 0);
        QCOMPARE(order.data(OrderViewModel::OrderUuidRole).toString(), uuid);
        QTEST(order.data(OrderViewModel::TotalAmountRole).toInt(), "total");
        QTEST(order.data(OrderViewModel::TotalAmountIsPaidRole).toInt(), "paid");
        QTEST(order.data(OrderViewModel::TotalAmountReturnRole).toInt(), "returned");
        QTEST(order.data(OrderViewModel::CountReadyItemsRole).toInt(), "ready");
        QTEST(order.data(OrderViewModel::TotalReceiptCountRole).toInt(), "items");
        QCOMPARE(order.data(OrderViewModel::BaseAmountRole).toInt(), 0);
    }

    void rowCarriesItsTableClientStatusAndWaiter()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        model.setActive(true);
        settle(model.update());
        const QModelIndex a = model.index(3, 0);
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.size(), 34);
        const auto value = [&](const char *name) { return a.data(names.key(name)); };
        QCOMPARE(value("orderNumber").toInt(), 9);
        QCOMPARE(value("tableName").toString(), QStringLiteral("Стол 5"));
        QCOMPARE(value("hallId").toString(), QStringLiteral("h1"));
        QCOMPARE(value("hallName").toString(), QStringLiteral("Зал"));
        QCOMPARE(value("clientLastname").toString(), QStringLiteral("Сидорова"));
        QCOMPARE(value("clientPhone").toString(), QStringLiteral("+7 (900) 123-45-67"));
        QCOMPARE(value("userFirstname").toString() + value("userLastname").toString(), QStringLiteral("ИванИванов"));
        QCOMPARE(value("statusTitle").toString(), QStringLiteral("Новый"));
        QCOMPARE(value("statusColor").toString(), QStringLiteral("#00ff00"));
        QCOMPARE(value("guests").toInt(), 2);
        QCOMPARE(value("comment").toString(), QStringLiteral("у окна"));
        QCOMPARE(value("source").toString(), QStringLiteral("terminal"));
        QCOMPARE(value("openDate").toLongLong(), QDateTime::fromString(OrderFixture::at("10:00"), Qt::ISODateWithMs).toSecsSinceEpoch());
        QCOMPARE(value("closeDate").toLongLong(), 0);
        QCOMPARE(value("deleteAt").toLongLong(), 0);

        const QModelIndex d = model.index(4, 0);
        QCOMPARE(d.data(names.key("closeDate")).toLongLong(), QDateTime::fromString(OrderFixture::at("13:00"), Qt::ISODateWithMs).toSecsSinceEpoch());
        QVERIFY(d.data(names.key("isPaid")).toBool());
        QVERIFY(model.index(2, 0).data(names.key("isDelivery")).toBool());
        // The closed and shipped flags are answered but have no name.
        QVERIFY(d.data(OrderViewModel::IsClosedRole).toBool());
        QVERIFY(!names.contains(OrderViewModel::IsClosedRole) && !names.contains(OrderViewModel::IsShippedRole));

        QVERIFY(!model.data(model.index(0, 0).siblingAtRow(-1), OrderViewModel::OrderUuidRole).isValid());
        QVERIFY(!model.data(model.index(0, 0).siblingAtRow(5), OrderViewModel::OrderUuidRole).isValid());
        QVERIFY(!a.data(Qt::UserRole).isValid());
        QVERIFY(!a.data(Qt::UserRole + 37).isValid());
    }

    void reloadMovesInsertsAndRemovesRowsByKey()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        settle(model.update());
        const QPersistentModelIndex a = model.index(3, 0);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        // A new order "11" goes first, oB goes away, oD's number rises above oA's.
        QVERIFY(m_fixture.addOrder("oN", {{"shift_uuid", "g"}, {"number", "11"}, {"created_at", OrderFixture::at("14:00")}}));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET deleted_at = '2026-12-16T14:00:00.000Z' WHERE uuid = 'oB'"));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET number = '9a' WHERE uuid = 'oD'"));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET number = '3' WHERE uuid = 'oA'"));
        QSignalSpy loaded(&model, &OrderViewModel::currentIndexChanged);
        AppEnv::postTablesChanged(&env, {QStringLiteral("receipt"), QStringLiteral("order")});
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);

        QCOMPARE(uuids(model), (QStringList{"oN", "oG", "oC", "oD", "oA"}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(a.row(), 4);
        QCOMPARE(a.data(OrderViewModel::OrderNumberRole).toInt(), 3);

        QVERIFY(m_fixture.exec("DELETE FROM \"order\" WHERE uuid = 'oN'"));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET deleted_at = NULL WHERE uuid = 'oB'"));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET number = '2' WHERE uuid = 'oD'"));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET number = '9' WHERE uuid = 'oA'"));
    }

    void currentIndexFollowsTheSelectedOrder()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        env.order.set(orderWithUuid("oC"));
        OrderViewModel model(&env);
        QSignalSpy changed(&model, &OrderViewModel::currentIndexChanged);
        QCOMPARE(model.currentIndex(), 0);
        model.setActive(true);
        settle(model.update());
        QCOMPARE(model.currentIndex(), 1);
        QCOMPARE(changed.count(), 1);

        env.order.set(orderWithUuid("oF"));
        QCOMPARE(model.currentIndex(), -1);
        env.order.set(orderWithUuid("oD"));
        QCOMPARE(model.currentIndex(), 4);
        QCOMPARE(changed.count(), 3);
        // The same order again is no change of the selection; a reload still announces the index.
        settle(model.update());
        QCOMPARE(changed.count(), 4);
        QCOMPARE(model.currentIndex(), 4);
    }

    void waiterFilterAndMissingShift()
    {
        AppEnv env;
        OrderViewModel model(&env);
        model.setActive(true);
        // No general shift: nothing runs, nothing changes.
        QSignalSpy changed(&model, &OrderViewModel::currentIndexChanged);
        settle(model.update());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(changed.count(), 0);

        // A general shift becoming known reloads the list (the reload is posted to the model's thread).
        env.generalShift.set(shiftWithUuid("g"));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 20000);
        QCOMPARE(model.rowCount(), 5);
        model.filterByUserId(2);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 20000);
        QCOMPARE(uuids(model), QStringList{"oB"});
        model.filterByUserId(2);
        QVERIFY(!model.isLoading());
        model.filterByUserId(0);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 20000);
        QCOMPARE(model.rowCount(), 5);

        // The list keeps the last shift's rows while there is none.
        env.generalShift.set(Shift());
        settle(model.update());
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(changed.count(), 3);
    }

    void reloadOnlyOnItsTablesAndWhileActive()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        AppEnv::postTablesChanged(&env, {QStringLiteral("order_status")});
        QCoreApplication::sendPostedEvents();
        QVERIFY(model.isDirty() && !model.isLoading());
        model.setActive(true);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading() && !model.isDirty(), 20000);
        for (const char *table : {"receipt", "client", "table", "hall", "user_general", "shift"}) {
            AppEnv::postTablesChanged(&env, {QString::fromLatin1(table)});
            QCoreApplication::sendPostedEvents();
            QVERIFY2(!model.isLoading(), table);
        }
        AppEnv::postTablesChanged(&env, {QStringLiteral("receipt_item")});
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
    }

    void failedLoadKeepsTheRows()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        model.setActive(true);
        settle(model.update());
        QStringList warnings;
        setLogSink([&warnings](const QString &text, const QString &, const QString &function, int, int level) {
            if (function.startsWith(QLatin1String("OrderViewModel")) && level == LogLevel::Warning)
                warnings << text;
        });
        QSignalSpy changed(&model, &OrderViewModel::currentIndexChanged);
        QVERIFY(m_fixture.exec("ALTER TABLE receipt_item RENAME TO receipt_item_away"));
        const QFuture<void> load = model.update();
        QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 20000);
        QCoreApplication::processEvents();
        setLogSink({});
        QVERIFY(m_fixture.exec("ALTER TABLE receipt_item_away RENAME TO receipt_item"));
        QVERIFY_THROWS_EXCEPTION(AppException, QFuture<void>(load).waitForFinished());
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().startsWith(u'"'));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(changed.count(), 0);
    }

    void filterByTermAndStatus_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no filter") << "" << "" << QStringList{"oG", "oC", "oB", "oA", "oD"};
        QTest::newRow("status alone") << "" << "cooking" << QStringList{"oB", "oD"};
        QTest::newRow("status in another letter case") << "" << "Cooking" << QStringList{};
        QTest::newRow("part of a surname in lower case") << "сидор" << "" << QStringList{"oA"};
        QTest::newRow("patronymic") << "ИВАНОВНА" << "" << QStringList{"oA"};
        QTest::newRow("phone with a plus and brackets") << "+7 (900)" << "" << QStringList{"oA"};
        QTest::newRow("signs are plain text") << ".*" << "" << QStringList{};
        QTest::newRow("digits in numbers and totals") << "10" << "" << QStringList{"oG", "oC", "oB", "oA"};
        QTest::newRow("total in kopecks") << "3334" << "" << QStringList{"oC"};
        QTest::newRow("term and status together") << "10" << "cooking" << QStringList{"oB"};
    }

    void filterByTermAndStatus()
    {
        QFETCH(QString, term);
        QFETCH(QString, status);
        QFETCH(QStringList, shown);
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        FilterOrderViewModel filter;
        filter.setSourceModel(&model);
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.filterByTerm(term);
        filter.filterByStatusName(status);
        model.setActive(true);
        settle(model.update());
        QCOMPARE(uuids(filter), shown);
    }

    void filterFollowsTheSourceAndIgnoresRepeats()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderViewModel model(&env);
        FilterOrderViewModel filter;
        filter.setSourceModel(&model);
        model.setActive(true);
        settle(model.update());
        filter.filterByStatusName(QStringLiteral("cooking"));
        QSignalSpy layout(&filter, &QAbstractItemModel::layoutChanged);
        QSignalSpy reset(&filter, &QAbstractItemModel::modelReset);
        filter.filterByStatusName(QStringLiteral("cooking"));
        QCOMPARE(layout.count() + reset.count(), 0);

        QVERIFY(m_fixture.exec("UPDATE \"order\" SET status = 'cooking' WHERE uuid = 'oC'"));
        settle(model.update());
        QCOMPARE(uuids(filter), (QStringList{"oC", "oB", "oD"}));
        QVERIFY(m_fixture.exec("UPDATE \"order\" SET status = 'new' WHERE uuid = 'oC'"));
    }

private:
    OrderFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestOrderList)
#include "tst_orderlist.moc"
