/*
 * Checks the models behind the shift and order screens against a fixture database: row order,
 * captions, counts and sums. The database is filled once in initTestCase() and shared by the
 * tests, so a test that renames a table has to rename it back. A test builds its own model,
 * usually over its own AppEnv, and sets the general shift there, because several of the models
 * load nothing without it. It then starts a load with update() and waits through settle() or a
 * change signal before it reads roles. column() and lines() turn rows and JSON lines into strings,
 * so that a whole result is compared in one step.
 */
#include "heldpool.h"
#include "logic/shiftlogic.h"
#include "orderfixture.h"
#include "pages/order/models/receiptamountviewmodel.h"
#include "pages/order/models/tableviewmodel.h"
#include "pages/shift/models/personalshiftmodel.h"
#include "pages/shift/models/shifttransactionstatsviewmodel.h"
#include "pages/shift/models/statsdepartmentviewmodel.h"
#include "pages/shift/models/statspaymentviewmodel.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::OrderFixture;

namespace {

// Lets the pool finish a load and the GUI thread apply it.
void settle(const QFuture<void> &future)
{
    // A timeout records a failure and returns from this helper only; the calling test goes on with
    // its next line.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    // A future that is finished at the first check leaves the macro no reason to run the event
    // loop, so results queued for the GUI thread are delivered here.
    QCoreApplication::processEvents();
}

// Values are compared as text: true becomes "true", 777 becomes "777". A role the model does not
// answer gives an empty string for its row, so the list keeps one entry per row.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(role).toString();
    return values;
}

// "caption=amount" for each line of a category.
QStringList lines(const QJsonArray &payments)
{
    QStringList out;
    // toInt() answers 0 for a missing total and also for one that is not a whole number, so a
    // fractional amount shows up as "caption=0".
    for (const QJsonValue &entry : payments)
        out << QStringLiteral("%1=%2").arg(entry[QLatin1String("name")].toString()).arg(entry[QLatin1String("total")].toInt());
    return out;
}

} // namespace

class TestShiftModels : public QObject
{
    Q_OBJECT

private slots:
    // Adds halls and tables to the fixture's orders and spreads the orders over the tables. A
    // failed check here makes Qt Test skip the tests, so they can rely on this data.
    void initTestCase()
    {
        QVERIFY(m_fixture.isValid());
        QVERIFY(m_fixture.insert("hall", {{"id", 2}, {"uuid", "h2"}, {"name", "Зал"}}));
        // This hall is deleted, yet its table tv is still expected in the list with the hall's
        // name in its title.
        QVERIFY(m_fixture.insert("hall", {{"id", 1}, {"uuid", "h1"}, {"name", "Веранда"}, {"deleted_at", OrderFixture::at("01:00")}}));
        // y and height are the same for every table, so each bottom edge is 5 + 40 = 45. Only
        // tgone passes deletedAt; the others keep the empty QVariant.
        const auto table = [this](const char *uuid, const char *hall, const char *name, double x, double width,
                                  const QVariant &deletedAt = {}) {
            return m_fixture.insert("table", {{"uuid", uuid}, {"hall_uuid", hall}, {"name", name}, {"x", x}, {"y", 5},
                                              {"width", width}, {"height", 40}, {"shape", "round"}, {"max_guests", 4},
                                              {"deleted_at", deletedAt}});
        };
        // The names are chosen for sorting: as plain text "10" comes before "2" and "Бар 10"
        // before "Бар 2", while the test expects the numeric order. t10 reaches furthest right,
        // 150 + 120.5 = 270.5. Of the eight tables seven remain in the list, as tgone is deleted.
        QVERIFY(table("t10", "h2", "10", 150, 120.5) && table("t2", "h2", "2", 10, 120) && table("t1", "h2", "1", 0, 10)
                && table("tb", "h2", "Бар 10", 0, 0) && table("ta", "h2", "Бар 2", 0, 0)
                && table("tv", "h1", "Терраса", 0, 0) && table("tx", "", "Без зала", 0, 0)
                && table("tgone", "h2", "3", 0, 0, OrderFixture::at("02:00")));
        // o1 (open) and o4 (open) at t2, o2 (paid) at t1, o3 (deleted) at t10, o7 (another shift) at tb.
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE \"order\" SET table_uuid = 't2' WHERE uuid IN ('%1', '%2')")
                                   .arg(m_fixture.uuid("o1"), m_fixture.uuid("o4"))));
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE \"order\" SET table_uuid = 't1' WHERE uuid = '%1'").arg(m_fixture.uuid("o2"))));
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE \"order\" SET table_uuid = 't10' WHERE uuid = '%1'").arg(m_fixture.uuid("o3"))));
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE \"order\" SET table_uuid = 'tb' WHERE uuid = '%1'").arg(m_fixture.uuid("o7"))));
        // result() blocks until the query has answered, so the shift is at hand before the first
        // test runs.
        m_generalShift = ShiftLogic(m_fixture.uuid("g2")).shift().result();
        QVERIFY(m_generalShift.isValid());
    }

    void tablesWithTheirHallAndBusyState()
    {
        AppEnv env;
        TableViewModel model(&env);
        // The tester listens to the model's signals and reports inconsistent row changes as test
        // failures, so it has to exist before the loads it should watch.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        // Without a general shift nothing loads.
        settle(model.update());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.maxWidth(), 0);

        env.generalShift.set(m_generalShift);
        // The spy is attached after the load without a shift and so counts the signals of the
        // second load only. Their exact number is left open.
        QSignalSpy counters(&model, &TableViewModel::propertyChanged);
        settle(model.update());
        QVERIFY(counters.count() >= 1);
        // Expected order: the table without a hall, the table of h1, then those of h2, where names
        // starting with a letter come before bare numbers.
        QCOMPARE(column(model, TableViewModel::IdRole),
                 (QStringList{"tx", "tv", "ta", "tb", "t1", "t2", "t10"}));
        QCOMPARE(column(model, TableViewModel::TitleRole),
                 (QStringList{"Без зала", "Терраса — Веранда", "Бар 2 — Зал", "Бар 10 — Зал", "1 — Зал", "2 — Зал", "10 — Зал"}));
        // Only t2 is busy. Its two open orders make one busy table, while the paid order at t1,
        // the deleted one at t10 and the other shift's order at tb leave those tables free: 1 busy
        // + 6 free = 7 rows.
        QCOMPARE(column(model, TableViewModel::StatusRole), (QStringList{"false", "false", "false", "false", "false", "true", "false"}));
        QCOMPARE(model.busyTablesCount(), 1);
        QCOMPARE(model.freeTablesCount(), 6);
        // The right edge of t10 is 270.5; the expected width drops the fraction.
        QCOMPARE(model.maxWidth(), 270);
        QCOMPARE(model.maxHeight(), 45);
        QVERIFY(!model.index(0, 0).data(Qt::UserRole).isValid());
        // The last row is 6, so row 7 gives an invalid index, for which the model has to answer an
        // invalid value.
        QVERIFY(!model.data(model.index(0, 0).siblingAtRow(7), TableViewModel::IdRole).isValid());
    }

    // A hidden model only marks itself dirty when orders change; showing it starts the load that
    // was put off.
    void tablesReloadOnOrdersOnlyWhileShown()
    {
        AppEnv env;
        env.generalShift.set(m_generalShift);
        TableViewModel model(&env);
        // Setting a filter on a model that is not shown must not start a load either.
        model.filterByHallId(0);
        QVERIFY(!model.isLoading());
        AppEnv::postTablesChanged(&env, {QStringLiteral("order")});
        // The change is posted as an event; this delivers it at once, so the next check needs no
        // waiting.
        QCoreApplication::sendPostedEvents();
        QVERIFY(model.isDirty());
        bool loading = false;
        {
            // The pool is held, so that the load the showing starts is still in flight when it is looked
            // at (a load that ends at once is taken at once).
            const TestSupport::HeldPool held;
            model.setActive(true);
            // The state is copied while the pool is held and checked after the block, when the
            // pool is free again.
            loading = model.isLoading();
        }
        QVERIFY(loading);
        settle(model.update());
        // The model is shown now, but a change of tables and halls without orders must leave it
        // idle.
        AppEnv::postTablesChanged(&env, {QStringLiteral("table"), QStringLiteral("hall")});
        QCoreApplication::sendPostedEvents();
        QVERIFY(!model.isLoading());
    }

    // Follows the receipt totals through three cases: no general shift, a shift named in advance,
    // and the general shift itself.
    void receiptTotalsToTheKopeck()
    {
        AppEnv env;
        ReceiptAmountViewModel receipts(&env);
        ShiftTransactionStatsViewModel cash(&env);
        QSignalSpy receiptsChanged(&receipts, &ReceiptAmountViewModel::changed);
        QSignalSpy cashChanged(&cash, &ShiftTransactionStatsViewModel::changed);
        // No general shift: nothing runs, a named shift waits for the next load.
        receipts.update(m_fixture.uuid("g1"));
        cash.update();
        QCoreApplication::processEvents();
        QCOMPARE(receipts.receiptCount(), 0);

        env.generalShift.set(m_generalShift);
        // This call names no shift and uses g1, kept from the call made before there was a general
        // shift. The name serves one load: the next one counts the 8 receipts of g2.
        receipts.update();
        QTRY_COMPARE(receiptsChanged.count(), 1);
        QCOMPARE(receipts.receiptCount(), 1); // g1 has one receipt
        QCOMPARE(receipts.replenishReceiptAmount(), 10000);

        {
            // The pool is held, so that the first load is still in flight when the second is asked for
            // (a load that ends at once is taken at once).
            const TestSupport::HeldPool held;
            receipts.update();
            receipts.update(); // dropped while the first is in flight
        }
        // The count goes from 1 to 2 although update() was called twice.
        QTRY_COMPARE(receiptsChanged.count(), 2);
        QCOMPARE(receipts.receiptCount(), 8);
        QCOMPARE(receipts.orderCount(), 4);
        QCOMPARE(receipts.replenishReceiptAmount(), 130000 - 30000);

        cash.update();
        // A count of 1 also shows that the earlier call without a general shift announced nothing.
        QTRY_COMPARE(cashChanged.count(), 1);
        QCOMPARE(cash.replenishment(), 20000);
        QCOMPARE(cash.expense(), 5000);
    }

    // After a load that fails, the model must still accept the next update() instead of waiting
    // for the failed one for ever.
    void failedTotalsLoadDoesNotFreezeTheModel()
    {
        AppEnv env;
        env.generalShift.set(m_generalShift);
        ShiftTransactionStatsViewModel cash(&env);
        QSignalSpy changed(&cash, &ShiftTransactionStatsViewModel::changed);
        QStringList warnings;
        // Other code may log meanwhile, so only lines from this model's own functions are kept.
        setLogSink([&warnings](const QString &text, const QString &, const QString &function, int, int) {
            if (function.startsWith(QLatin1String("ShiftTransactionStatsViewModel")))
                warnings << text;
        });
        // Renaming the table makes the query fail with a real database error and keeps the rows
        // for the second load.
        QVERIFY(m_fixture.exec(QStringLiteral("ALTER TABLE shift_transaction RENAME TO shift_transaction_away")));
        cash.update();
        QTRY_VERIFY_WITH_TIMEOUT(!warnings.isEmpty(), 20000);
        // The sink refers to the local list of warnings, so it is taken away before that list goes
        // out of scope.
        setLogSink({});
        QVERIFY(m_fixture.exec(QStringLiteral("ALTER TABLE shift_transaction_away RENAME TO shift_transaction")));
        // A failed load must not announce a change; the one signal expected below belongs to the
        // repeated load.
        QCOMPARE(changed.count(), 0);
        cash.update();
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(cash.replenishment(), 20000);
    }

    void departmentReport()
    {
        StatsDepartmentViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // An empty shift uuid starts no load: the future comes back already finished.
        QVERIFY(model.update(QString()).isFinished());
        settle(model.update(m_fixture.uuid("g2")));
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex venue = model.index(0, 0);
        QCOMPARE(venue.data(StatsDepartmentViewModel::NameRole).toString(), QStringLiteral("В заведении"));
        // The category total is the sum of its lines: 50000 + 60000 = 110000.
        QCOMPARE(venue.data(StatsDepartmentViewModel::TotalMoneyRole).toInt(), 110000);
        QStringList got = lines(venue.data(StatsDepartmentViewModel::PaymentRole).toJsonArray());
        // The order of the departments is not part of what is checked, so the lines are sorted
        // first.
        got.sort();
        QCOMPARE(got, (QStringList{"Бар=50000", "Кухня=60000"}));
        QVERIFY(!venue.data(StatsPaymentViewModel::VisibleTotalRole).isValid());
        // A shift without paid sales leaves no category at all.
        settle(model.update(QStringLiteral("no-such-shift")));
        QCOMPARE(model.rowCount(), 0);
    }

    void generalAndPersonalReports()
    {
        StatsPaymentViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle(model.update(m_fixture.uuid("g2")));
        QCOMPARE(column(model, StatsPaymentViewModel::NameRole),
                 (QStringList{"Чеки", "Бонусы", "По цехам", "По типам оплат", "По официантам", "Движение наличных", "Итого"}));
        QCOMPARE(lines(model.index(0, 0).data(StatsPaymentViewModel::PaymentRole).toJsonArray()).first(),
                 QStringLiteral("Продаж (2)=129999"));
        QCOMPARE(model.index(0, 0).data(StatsPaymentViewModel::VisibleTotalRole).toBool(), false);
        const QStringList payments = lines(model.index(3, 0).data(StatsPaymentViewModel::PaymentRole).toJsonArray());
        QCOMPARE(payments.first(), QStringLiteral("Наличные=30000"));
        // The waiters' lines are added up here instead of being written out: section('=', 1) takes
        // the text after the first '=', so a line "name=500" adds 500. The category's own total
        // has to agree.
        int waiterSum = 0;
        for (const QString &line : lines(model.index(4, 0).data(StatsPaymentViewModel::PaymentRole).toJsonArray()))
            waiterSum += line.section('=', 1).toInt();
        QCOMPARE(model.index(4, 0).data(StatsPaymentViewModel::TotalMoneyRole).toInt(), waiterSum);
        // The closing category carries a total only and has no lines.
        QCOMPARE(model.index(6, 0).data(StatsPaymentViewModel::PaymentRole).toJsonArray().size(), 0);

        PersonalShiftReportLogic::Report personal;
        personal.openedAt = 1;
        // The sales payments add up to 500 + 200 = 700, not 777, so the expected 777 can only come
        // from salesAmount and not from a sum of the lines.
        personal.salesAmount = 777;
        personal.salesPayments = {{"Наличные", 500}, {"Безналичные", 200}};
        personal.refundCount = 2;
        personal.refundAmount = 300;
        personal.revenue = 400;
        personal.netPayments = {{"Наличные", 200}, {"Безналичные", 200}};
        model.setPersonalReport(personal);
        QCOMPARE(column(model, StatsPaymentViewModel::NameRole), (QStringList{"Продажи", "Возвраты и отмены", "Итого"}));
        // The refunds category shows 0 as its total although refundAmount is 300; the amount
        // appears in its first line instead.
        QCOMPARE(column(model, StatsPaymentViewModel::TotalMoneyRole), (QStringList{"777", "0", "400"}));
        QCOMPARE(lines(model.index(1, 0).data(StatsPaymentViewModel::PaymentRole).toJsonArray()),
                 (QStringList{"Возвраты чеков (2)=300", "Отмены позиций (0)=0"}));
        // An openedAt of 0 stands for no personal shift and has to empty the model, whatever the
        // other fields hold.
        personal.openedAt = 0;
        model.setPersonalReport(personal);
        QCOMPARE(model.rowCount(), 0);
        // A shift that does not exist empties the model.
        model.setPersonalReport({.openedAt = 1});
        settle(model.update(QStringLiteral("no-such-shift")));
        QCOMPARE(model.rowCount(), 0);
    }

    void personalShiftFilters_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("expected");
        // Expected uuids are written without the fixture's mark. An empty parent means that no
        // filter by general shift is set.
        QTest::newRow("one waiter, every general shift") << 1 << "" << QStringList{"p2", "p1", "p0"};
        QTest::newRow("one waiter under one general shift") << 1 << "g2" << QStringList{"p2", "p1"};
        QTest::newRow("other waiter") << 2 << "" << QStringList{"p3"};
        QTest::newRow("nobody by that id") << 7 << "" << QStringList{};
    }

    void personalShiftFilters()
    {
        QFETCH(int, userId);
        QFETCH(QString, parent);
        QFETCH(QStringList, expected);
        AppEnv env;
        PersonalShiftModel model(&env);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.filterByUserId(userId);
        QCOMPARE(model.rowCount(), 0); // no general shift, no load
        env.generalShift.set(m_generalShift);
        if (!parent.isEmpty())
            model.filterByParentUuid(m_fixture.uuid(parent));
        // An empty uuid does not lift a filter set before: with g2 as parent the result is still
        // p2 and p1, without p0.
        model.filterByParentUuid(QString());
        settle(model.update());
        QStringList uuids = column(model, PersonalShiftModel::UuidRole);
        // The fixture puts its mark before each short name; cutting it off leaves "p2" and the
        // like.
        for (QString &uuid : uuids)
            uuid.remove(0, m_fixture.mark().size());
        QCOMPARE(uuids, expected);
        if (!expected.isEmpty() && expected.first() == QLatin1String("p2")) {
            const QModelIndex open = model.index(0, 0);
            // A shift that is still open has 0 as its closing time.
            QCOMPARE(open.data(PersonalShiftModel::ClosedAtRole).toLongLong(), 0);
            // The role holds seconds since the epoch, not milliseconds, hence the conversion of
            // the fixture's time.
            QCOMPARE(open.data(PersonalShiftModel::CreatedAtRole).toLongLong(),
                     QDateTime::fromString(OrderFixture::at("15:30"), Qt::ISODateWithMs).toSecsSinceEpoch());
            QCOMPARE(open.data(PersonalShiftModel::LastnameRole).toString(), QStringLiteral("Иванов"));
        }
    }

private:
    OrderFixture m_fixture;
    Shift m_generalShift;
};

QTEST_MAIN(TestShiftModels)
#include "tst_shiftmodels.moc"
