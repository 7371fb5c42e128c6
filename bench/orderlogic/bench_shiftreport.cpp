// The general shift report over a busy shift: 20,000 orders with one receipt each and 200,000 items,
// beside the bare SQL of its largest statement (money, bonuses and discounts per receipt and
// department over every item) run on the same database in the same run.

#include "logic/generalshiftreportlogic.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

// The other row counts follow from this one: 20,000 orders give 20,000 receipts, 200,000 items and
// 40,000 payments.
constexpr int orderCount = 20000;
constexpr int itemsPerReceipt = 10;
// An odd number of rounds makes the median one of the measured values: of five sorted times,
// percentile takes index 2.
constexpr int rounds = 5;

// Fills the point database in one transaction and answers false at the first statement that fails.
// The rows come from formulas over a counter, so every run measures the same data.
bool fill(const BenchPointDb &database)
{
    // The statements run in list order, each table after the ones it refers to: departments before
    // menu, the shift before orders, receipts before their items and payments. Where the receipt
    // rules overlap, the return wins: receipt 200 divides by both 40 and 50 and becomes a return
    // of r199. Items are dealt out by integer division, so items 1 to 10 belong to r1 and item 11
    // opens r2.
    const QStringList statements{
        QStringLiteral("INSERT INTO payment_type (id, type, name, is_active, icon) VALUES "
                       "(1, 'cash', 'Наличные', 1, ''), (2, 'card', 'Карта', 1, ''), (3, 'sbp', 'СБП', 1, '')"),
        BenchPointDb::numbers(8) + QStringLiteral("INSERT INTO department (id, name) SELECT i, 'Цех ' || i FROM n"),
        BenchPointDb::numbers(20) + QStringLiteral("INSERT INTO user_general (id, firstname, lastname) "
                                                   "SELECT i, 'Имя' || i, 'Фамилия' || i FROM n"),
        // Every tenth position has no department.
        BenchPointDb::numbers(60) + QStringLiteral(
            "INSERT INTO menu (id, uuid, name, department_id, price, is_bulk, is_active, is_free_price, "
            "sort_position, created_at, updated_at) SELECT i, 'm' || i, 'Блюдо ' || i, "
            "CASE WHEN i % 10 = 0 THEN NULL ELSE i % 8 + 1 END, 10000, 0, 1, 0, i, '', '' FROM n"),
        QStringLiteral("INSERT INTO shift (uuid, type, number, created_at, created_amount) "
                       "VALUES ('g', 'general', 1, '2026-12-16T08:00:00.000Z', 500000)"),
        BenchPointDb::numbers(orderCount) + QStringLiteral(
            "INSERT INTO `order` (uuid, shift_uuid, number, is_paid, number_guests, created_at) "
            "SELECT 'o' || i, 'g', i, 1, i % 4 + 1, '2026-12-16T10:00:00.000Z' FROM n"),
        // One receipt per order: every 40th an advance, every 50th a return of the receipt before it,
        // every 97th unpaid.
        BenchPointDb::numbers(orderCount) + QStringLiteral(
            "INSERT INTO receipt (uuid, shift_uuid, order_uuid, type, return_uuid, is_paid, created_by, created_at) "
            "SELECT 'r' || i, 'g', 'o' || i, CASE WHEN i % 50 = 0 THEN 'return' WHEN i % 40 = 0 THEN 'advance' "
            "ELSE 'full' END, CASE WHEN i % 50 = 0 THEN 'r' || (i - 1) END, i % 97 <> 0, i % 20 + 1, "
            "'2026-12-16T10:00:00.000Z' FROM n"),
        BenchPointDb::numbers(orderCount * itemsPerReceipt) + QStringLiteral(
            "INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, quantity, total, expense_bonus, "
            "replenishment_bonus, discount_amount, discount_receipt, service_fee_amount, created_at) "
            "SELECT 'i' || i, 'r' || ((i - 1) / %1 + 1), i % 60 + 1, 1, 1000 + i % 7 * 150, i % 3, i % 5, "
            "i % 11 * 10, i % 13, i % 4 * 25, '2026-12-16T10:00:00.000Z' FROM n")
            .arg(itemsPerReceipt),
        // Two payments per receipt, cash and card, a little short of the items' total.
        BenchPointDb::numbers(orderCount * 2) + QStringLiteral(
            "INSERT INTO receipt_payment (uuid, receipt_uuid, payment_type_id, amount, created_at) "
            "SELECT 'p' || i, 'r' || ((i - 1) / 2 + 1), i % 2 + 1, 6000 + i % 9, '2026-12-16T10:00:00.000Z' FROM n"),
        QStringLiteral("INSERT INTO shift_transaction (uuid, shift_uuid, type, amount, created_at) VALUES "
                       "('t1', 'g', 'replenishment', 20000, ''), ('t2', 'g', 'expense', 5000, '')"),
    };
    // One transaction around all the inserts means a single commit, instead of one for each
    // statement.
    if (!database.run(QStringLiteral("BEGIN")))
        return false;
    for (const QString &sql : statements) {
        // Leaving here skips the COMMIT, so a partly filled database is never measured; main ends
        // with code 1.
        if (!database.run(sql))
            return false;
    }
    return database.run(QStringLiteral("COMMIT"));
}

// The report's per-receipt department statement, as the report runs it, with every row read.
const QString largestStatement = QStringLiteral(
    "SELECT receipt_item.receipt_uuid, department.name, SUM(receipt_item.total) AS amount, "
    "SUM(receipt_item.expense_bonus) AS expense_bonus, SUM(receipt_item.replenishment_bonus) AS replenishment_bonus, "
    "SUM(receipt_item.discount_amount + receipt_item.discount_receipt) AS discount, "
    "SUM(receipt_item.service_fee_amount) AS service_fee "
    "FROM receipt_item JOIN receipt ON receipt.uuid = receipt_item.receipt_uuid "
    "LEFT JOIN menu ON menu.id = receipt_item.menu_id LEFT JOIN department ON department.id = menu.department_id "
    "WHERE receipt.shift_uuid = ? AND receipt.is_paid = 1 AND receipt.deleted_at IS NULL "
    "AND receipt_item.deleted_at IS NULL GROUP BY receipt_item.receipt_uuid, menu.department_id");

} // namespace

// Fills the database once, then times the report and its largest statement in turn for five
// rounds. Taking turns spreads any slowdown of the machine over both sides, which keeps the ratio
// steadier than two separate series would. The first round counts like the others, and the median
// limits the effect of one slow run.
int main(int argc, char **argv)
{
    // The application object has to exist before the database is opened, and being declared first
    // it is also destroyed last.
    QCoreApplication app(argc, argv);
    BenchPointDb database;
    QSqlDatabase db = database.database();

    QElapsedTimer timer;
    timer.start();
    if (!fill(database))
        return 1;
    std::printf("data: %d orders, %d items, %d payments, filled in %lld ms\n", orderCount,
                orderCount * itemsPerReceipt, orderCount * 2, timer.elapsed());

    QList<double> reportTimes;
    QList<double> bareTimes;
    // Kept outside the loop so that the totals of the last round can be printed after it.
    GeneralShiftReportLogic::Report report;
    for (int round = 0; round < rounds; ++round) {
        timer.restart();
        // The result is taken before the clock is read, so the time covers the finished report and
        // not only its start. The logic gets nothing but the shift's uuid, which must match the
        // 'g' that fill wrote.
        report = GeneralShiftReportLogic(QStringLiteral("g")).report().result();
        // Nanoseconds divided by 1e6 keep the fraction of a millisecond: 1,500,000 ns becomes 1.5,
        // where elapsed() would give 1.
        reportTimes.append(timer.nsecsElapsed() / 1e6);

        // The bare side pays for creating, preparing and binding the query as well as for reading
        // its rows.
        timer.restart();
        QSqlQuery bare(db);
        // Forward-only mode has to be set before the query is executed; it spares the driver from
        // caching rows that are read just once.
        bare.setForwardOnly(true);
        bare.prepare(largestStatement);
        bare.addBindValue(QStringLiteral("g"));
        if (!bare.exec())
            return 1;
        int rows = 0;
        // Every row is fetched, because a database may produce rows only as they are asked for,
        // and exec alone could then leave work untimed. A receipt gives several rows: the items of
        // r1 use positions 2 to 11, which cover all eight departments and position 10 with none,
        // so nine rows.
        while (bare.next())
            ++rows;
        bareTimes.append(timer.nsecsElapsed() / 1e6);
        // The data does not change between rounds, so the row count is printed once, after the
        // time has been taken.
        if (round == 0)
            std::printf("largest statement: %d rows\n", rows);
    }
    std::printf("report: %d receipts, %d orders, total %d kopecks\n", report.receiptCount, report.orderCount,
                report.total);
    std::printf("general shift report: median %.1f ms, best %.1f ms (%d runs)\n",
                percentile(reportTimes, 0.5), *std::min_element(reportTimes.cbegin(), reportTimes.cend()), rounds);
    std::printf("bare SQL of its largest statement: median %.1f ms, best %.1f ms (%d runs)\n",
                percentile(bareTimes, 0.5), *std::min_element(bareTimes.cbegin(), bareTimes.cend()), rounds);
    std::printf("report to its largest statement: median ratio %.2f\n",
                percentile(reportTimes, 0.5) / percentile(bareTimes, 0.5));
    // The goal is only text for the closing table. Nothing here compares the ratio with it, so a
    // slow report still ends with code 0.
    printRatio(QStringLiteral("shift report, 20,000 orders / its largest bare statement"),
               percentile(reportTimes, 0.5) / percentile(bareTimes, 0.5), QStringLiteral("<= 1.5"));
    return 0;
}
