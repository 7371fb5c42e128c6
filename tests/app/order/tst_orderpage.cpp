#include "logic/logicservice.h"
#include "orderfixture.h"
#include "pages/order/models/orderstatusview.h"
#include "pages/order/models/orderviewmodel.h"
#include "pages/order/orderpage.h"
#include "qmlappenv.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::OrderFixture;

namespace {

void settle(const QFuture<void> &future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    QCoreApplication::processEvents();
}

Shift shiftWithUuid(const QString &uuid)
{
    Shift shift;
    shift.setUuid(uuid);
    return shift;
}

// "name=count" per row.
QStringList counts(const OrderStatusView &view)
{
    QStringList out;
    for (int row = 0; row < view.rowCount(); ++row) {
        const QModelIndex index = view.index(row, 0);
        out << QStringLiteral("%1=%2").arg(index.data(OrderStatusView::NameRole).toString(),
                                           index.data(OrderStatusView::OrderCountRole).toString());
    }
    return out;
}

} // namespace

// Statuses: new, cooking and done are active, old is not. The shift "g" has one counted "new"
// order (oA) and two counted "cooking" orders (oC of waiter 1, oI of waiter 2); the rest is counted
// nowhere: a delivery, a delivery flag NULL, a deleted order, another shift's order, an inactive
// status and a status that does not exist.
class TestOrderPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.isValid());
        QVERIFY(m_fixture.clearOrders());
        const auto status = [this](int id, const char *name, const char *title, int active) {
            return m_fixture.insert("order_status", {{"id", id}, {"name", name}, {"title", title},
                                                     {"color", QStringLiteral("#%1").arg(id)}, {"is_active", active}});
        };
        QVERIFY(status(1, "new", "Новый", 1) && status(2, "cooking", "Готовится", 1) && status(3, "old", "Старый", 0)
                && status(4, "done", "Готов", 1));
        const auto order = [this](const char *uuid, const char *state, const QVariantMap &values) {
            QVariantMap columns{{"shift_uuid", "g"}, {"number", "1"}, {"created_by", 1}, {"status", state}, {"is_delivery", 0}};
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                columns.insert(it.key(), it.value());
            return m_fixture.addOrder(uuid, columns);
        };
        QVERIFY(order("oA", "new", {}) && order("oC", "cooking", {}) && order("oI", "cooking", {{"created_by", 2}}));
        QVERIFY(order("oB", "new", {{"is_delivery", 1}}) && order("oN", "new", {{"is_delivery", QVariant()}})
                && order("oE", "new", {{"deleted_at", OrderFixture::at("11:00")}})
                && order("oF", "new", {{"shift_uuid", "g0"}}) && order("oO", "old", {})
                && order("oX", "ghost", {}));
    }

    void countsPerActiveStatus_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("sum");
        QTest::newRow("every waiter") << 0 << QStringList{"new=1", "cooking=2", "done=0"} << 3;
        QTest::newRow("one waiter") << 2 << QStringList{"new=0", "cooking=1", "done=0"} << 1;
        QTest::newRow("a waiter without orders") << 7 << QStringList{"new=0", "cooking=0", "done=0"} << 0;
    }

    void countsPerActiveStatus()
    {
        QFETCH(int, userId);
        QFETCH(QStringList, rows);
        QFETCH(int, sum);
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderStatusView view(&env);
        QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy summed(&view, &OrderStatusView::allOrderCountChanged);
        view.setActive(true);
        view.filterByUserId(userId);
        QTRY_COMPARE_WITH_TIMEOUT(summed.count(), 1, 20000);
        QCOMPARE(counts(view), rows);
        QCOMPARE(view.allOrderCount(), sum);
        const QModelIndex cooking = view.index(1, 0);
        QCOMPARE(cooking.data(OrderStatusView::TextRole).toString(), QStringLiteral("Готовится"));
        QCOMPARE(cooking.data(OrderStatusView::ColorRole).toString(), QStringLiteral("#2"));
        QVERIFY(cooking.data(OrderStatusView::ActiveRole).toBool());
        QVERIFY(!cooking.data(Qt::UserRole).isValid() && !cooking.data(Qt::UserRole + 6).isValid());
        QVERIFY(!view.data(cooking.siblingAtRow(3), OrderStatusView::NameRole).isValid());
        QCOMPARE(view.roleNames().value(OrderStatusView::OrderCountRole), QByteArray("orderCountRole"));
    }

    void rowsReplacedByPosition()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderStatusView view(&env);
        QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setActive(true);
        settle(view.update());
        QSignalSpy removed(&view, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&view, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&view, &QAbstractItemModel::dataChanged);

        QVERIFY(m_fixture.exec("UPDATE order_status SET is_active = 0 WHERE id = 4"));
        settle(view.update());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);

        QVERIFY(m_fixture.exec("UPDATE order_status SET is_active = 1 WHERE id IN (3, 4)"));
        settle(view.update());
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        QCOMPARE(inserted.first().at(2).toInt(), 3);
        QCOMPARE(counts(view), (QStringList{"new=1", "cooking=2", "old=1", "done=0"}));
        QVERIFY(m_fixture.exec("UPDATE order_status SET is_active = 0 WHERE id = 3"));
    }

    void reloadTriggersAndShiftlessLoad()
    {
        AppEnv env;
        OrderStatusView view(&env);
        QSignalSpy summed(&view, &OrderStatusView::allOrderCountChanged);
        view.setActive(true);
        // No general shift: nothing runs and nothing is announced.
        settle(view.update());
        QCOMPARE(summed.count(), 0);

        // A general shift becoming known counts again (the environment announces its orders).
        env.generalShift.set(shiftWithUuid("g"));
        QTRY_COMPARE_WITH_TIMEOUT(summed.count(), 1, 20000);
        AppEnv::postTablesChanged(&env, {QStringLiteral("receipt_item")});
        AppEnv::postTablesChanged(&env, {QStringLiteral("order_status")});
        QCoreApplication::sendPostedEvents();
        QVERIFY(!view.isLoading());
        AppEnv::postTablesChanged(&env, {QStringLiteral("order"), QStringLiteral("shift")});
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE_WITH_TIMEOUT(summed.count(), 2, 20000);
        // The status list reaches the model through the environment's status model.
        settle(env.orderStatusModel.update());
        QTRY_COMPARE_WITH_TIMEOUT(summed.count(), 3, 20000);

        // While hidden, triggers only owe a load; showing runs it once.
        view.setActive(false);
        AppEnv::postTablesChanged(&env, {QStringLiteral("order")});
        AppEnv::postTablesChanged(&env, {QStringLiteral("order")});
        QCoreApplication::sendPostedEvents();
        QVERIFY(view.isDirty() && !view.isLoading());
        view.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(summed.count(), 4, 20000);
        QVERIFY(!view.isLoading() && !view.isDirty());
    }

    void failedCountKeepsRowsAndSum()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        OrderStatusView view(&env);
        view.setActive(true);
        settle(view.update());
        QSignalSpy summed(&view, &OrderStatusView::allOrderCountChanged);
        int warnings = 0;
        setLogSink([&warnings](const QString &, const QString &, const QString &function, int, int level) {
            if (function.startsWith(QLatin1String("OrderStatusView")) && level == LogLevel::Warning)
                ++warnings;
        });
        QVERIFY(m_fixture.exec("ALTER TABLE order_status RENAME TO order_status_away"));
        const QFuture<void> load = view.update();
        QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 20000);
        QCoreApplication::processEvents();
        setLogSink({});
        QVERIFY(m_fixture.exec("ALTER TABLE order_status_away RENAME TO order_status"));
        QVERIFY_THROWS_EXCEPTION(AppException, QFuture<void>(load).waitForFinished());
        QCOMPARE(warnings, 1);
        QCOMPARE(summed.count(), 0);
        QCOMPARE(view.allOrderCount(), 3);
        QCOMPARE(view.rowCount(), 3);
    }

    void pageActivatesItsModelsWithTheScreen()
    {
        AppEnv env;
        env.generalShift.set(shiftWithUuid("g"));
        LogicService logic(&env);
        QmlAppEnv qmlEnv(&env, &logic);
        OrderPage page(&qmlEnv, &env, PageServices());
        QCOMPARE(page.filterOrderViewModel()->sourceModel(), qmlEnv.orderViewModel());
        QVERIFY(page.pageEnabled());
        QVERIFY(!page.hasActiveStatuses());
        QSignalSpy enabledChanged(&page, &OrderPage::pageEnabledChanged);
        QSignalSpy countChanged(&page, &OrderPage::allLocalOrdersCountChanged);
        QSignalSpy statusesChanged(&page, &OrderPage::hasActiveStatusesChanged);

        // Nothing owed a load yet: showing the page loads nothing.
        page.enabled();
        page.enabled();
        QCOMPARE(enabledChanged.count(), 2);
        QVERIFY(!page.orderStatusView()->isLoading() && !qmlEnv.orderViewModel()->isLoading());

        // An order change while the page is away is caught up once when it comes back.
        page.disabled();
        AppEnv::postTablesChanged(&env, {QStringLiteral("order")});
        QCoreApplication::sendPostedEvents();
        QVERIFY(page.orderStatusView()->isDirty());
        // The shared order list stays active on other screens, so it took the change and owes nothing.
        QVERIFY(qmlEnv.orderViewModel()->isActive() && !qmlEnv.orderViewModel()->isDirty());
        page.enabled();
        QTRY_COMPARE_WITH_TIMEOUT(countChanged.count(), 1, 20000);
        QCOMPARE(statusesChanged.count(), 1);
        QCOMPARE(page.allLocalOrdersCount(), 3);
        QVERIFY(page.hasActiveStatuses());
        QTRY_COMPARE_WITH_TIMEOUT(page.filterOrderViewModel()->rowCount(), 7, 20000);

        // No active status left: both values follow, both announced once.
        QVERIFY(m_fixture.exec("UPDATE order_status SET is_active = 0"));
        settle(page.orderStatusView()->update());
        QCOMPARE(countChanged.count(), 2);
        QCOMPARE(statusesChanged.count(), 2);
        QVERIFY(!page.hasActiveStatuses());
        QCOMPARE(page.allLocalOrdersCount(), 0);
        QVERIFY(m_fixture.exec("UPDATE order_status SET is_active = 1 WHERE id IN (1, 2, 4)"));

        page.setPageEnabled(true);
        page.setPageEnabled(false);
        QCOMPARE(enabledChanged.count(), 5);
        QVERIFY(!page.pageEnabled());
    }

    void viewTablesFollowsThePointConfiguration()
    {
        AppEnv env;
        LogicService logic(&env);
        QmlAppEnv qmlEnv(&env, &logic);
        OrderPage page(&qmlEnv, &env, PageServices());
        QSignalSpy changed(&page, &OrderPage::viewTablesChanged);
        PointConfig config = env.pointConfig.get();
        QCOMPARE(page.viewTables(), int(config.is_module_tables));
        config.is_module_tables = true;
        env.pointConfig.set(config);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.viewTables(), 1);
        config.payment_schema = QStringLiteral("other");
        env.pointConfig.set(config);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(page.viewTables(), 1);
        config.is_module_tables = false;
        env.pointConfig.set(config);
        QCOMPARE(page.viewTables(), 0);
    }

private:
    OrderFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestOrderPage)
#include "tst_orderpage.moc"
