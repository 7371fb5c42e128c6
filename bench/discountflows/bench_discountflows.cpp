// A receipt discount and the client's n+1 rewards on an open order of 500 items, through the flows
// ("change_discount_receipt", "apply_client_promotion_flow"), latency per run (p50, p99), beside the
// bare SQL reads and writes of the same rows (the order's lines read, the changed lines and their
// journal rows written in one write transaction) in the same run.

#include "appcore/envmathcorecontext.h"
#include "flows/flowfactory.h"
#include "logic/mathcoreservice.h"
#include "services/env/appenv.h"

#include "benchfigures.h"
#include "benchflowcore.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int itemCount = 500;
// The SQL in fill() repeats this number as i % 50 and as the reward position m50, so a change here
// has to be made there as well.
constexpr int menuCount = 50;
constexpr int runs = 15;

bool fill(const BenchPointDb &database)
{
    QStringList statements{
        QStringLiteral("INSERT INTO nomenclature (id, uuid, sale_specification, created_at, updated_at) VALUES (1, 'n1', 'simple', '', '')"),
        BenchPointDb::numbers(menuCount) + QStringLiteral(
            "INSERT INTO menu (id, uuid, name, nomenclature_id, price, is_bulk, is_active, is_free_price, sort_position,"
            " max_discount_percent, created_at, updated_at) SELECT i, 'm' || i, 'Блюдо ' || i, 1, 10000 + i, 0, 1, 0, i, 100,"
            " '', '' FROM n"),
        QStringLiteral("INSERT INTO shift (uuid, type, number, created_at, created_amount) "
                       "VALUES ('g', 'general', 1, '2026-12-16T08:00:00.000Z', 500000)"),
        QStringLiteral("INSERT INTO client (id, uuid, is_active, is_male, created_at) VALUES (1, 'c', 1, 1, '2026-12-16T08:00:00.000Z')"),
        QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, number, client_uuid, created_by, created_at, updated_at)"
                       " VALUES ('o', 'g', '1', 'c', 1, '2026-12-16T10:00:00.000Z', '2026-12-16T10:00:00.000Z')"),
        QStringLiteral("INSERT INTO receipt (uuid, order_uuid, type, shift_uuid, is_paid, created_at, updated_at)"
                       " VALUES ('r', 'o', 'full', 'g', 0, '2026-12-16T10:00:00.000Z', '2026-12-16T10:00:00.000Z')"),
        BenchPointDb::numbers(itemCount) + QStringLiteral(
            "INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, nomenclature_uuid, quantity, menu_price, price, total,"
            " status, created_by, created_at, updated_at) SELECT 'i' || i, 'r', 1 + i % 50, 'n1', 1 + i % 3, 10000 + i % 50,"
            " 10000 + i % 50, (10000 + i % 50) * (1 + i % 3), 'pending', 1,"
            " strftime('%Y-%m-%dT%H:%M:%fZ', '2026-12-16T10:00:00', '+' || i || ' seconds'), '' FROM n"),
        QStringLiteral("INSERT INTO discount (id, uuid, type, name, calc_type, percent, sum, entity, entity_io_type, `for`,"
                       " is_active, is_to_all, created_at)"
                       " VALUES (1, 'd1', 'simple', 'Десять', 'percent', 1000, 0, 'discount', 'in', 'receipt', 1, 1, ''),"
                       " (3, 'd3', 'simple', 'Пять', 'percent', 500, 0, 'discount', 'in', 'receipt', 1, 1, ''),"
                       " (2, 'd2', 'n_plus_one', 'Акция', 'percent', 10000, 0, 'discount', 'in', 'receipt_item', 1, 0, '')"),
        QStringLiteral("UPDATE discount SET n_plus_one_quantity = 2 WHERE id = 2"),
        QStringLiteral("INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at) VALUES"
                       " ('t1', 'discount', 'd2', 'm1', 1, ''), ('t2', 'discount', 'd2', 'm2', 1, ''),"
                       " ('w1', 'n_plus_one_reward', 'd2', 'm50', 1, '')"),
    };
    // Stops at the first statement that fails. The order of the list matters for the UPDATE of
    // discount 2, which needs its row to be there.
    for (const QString &sql : statements)
        if (!database.run(sql))
            return false;
    return true;
}

// The bare form of a flow's work: the order's receipts, lines and recipe changes read, then
// `rows` lines written back with a journal row each, the receipt and the order too, in one write
// transaction.
bool bareReadWrite(const BenchPointDb &database, int rows)
{
    QSqlDatabase db = database.database();
    // IMMEDIATE takes the write lock before the first read, so the lines read are the ones written
    // back and the transaction needn't be upgraded halfway.
    if (!database.run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery read(db);
    QList<QString> uuids;
    // The rows of all three reads are stepped through, but uuids are kept from the second alone:
    // it is the one statement that contains "ri.*".
    for (const QString &sql : {QStringLiteral("SELECT * FROM receipt WHERE order_uuid = 'o' AND type = 'full' AND deleted_at IS NULL"),
                               QStringLiteral("SELECT ri.* FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                              " WHERE r.order_uuid = 'o' AND r.type = 'full' AND ri.deleted_at IS NULL"),
                               QStringLiteral("SELECT rc.* FROM receipt_item_recipe_change rc JOIN receipt_item ri"
                                              " ON ri.uuid = rc.receipt_item_uuid JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                              " WHERE r.order_uuid = 'o' AND rc.deleted_at IS NULL")}) {
        if (!read.exec(sql))
            return false;
        while (read.next())
            if (sql.contains(QLatin1String("ri.*")))
                uuids.append(read.value(QStringLiteral("uuid")).toString());
    }
    QSqlQuery item(db);
    // Total and price are set to themselves, so the amounts stay as the flow left them.
    // discount_receipt does change: it takes the loop index, and that value stays in the row for
    // the next run.
    item.prepare(QStringLiteral("UPDATE receipt_item SET discount_receipt = ?, total = total, price = price, updated_at = ?"
                                " WHERE uuid = ?"));
    QSqlQuery journal(db);
    journal.prepare(QStringLiteral("INSERT INTO sync (uuid, name, entity_uuid, body, is_sync) VALUES (?, ?, ?, ?, 0)"));
    // One timestamp serves the whole call, as it is a single change.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // The bindings follow the placeholders: a new uuid for the journal row, the table, the row's
    // uuid, then the body. Each exec starts the positions over, so one prepared INSERT serves
    // every row.
    const auto write = [&](const QString &table, const QString &uuid) {
        journal.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        journal.addBindValue(table);
        journal.addBindValue(uuid);
        journal.addBindValue(QStringLiteral("{\"uuid\":\"%1\",\"updated_at\":\"%2\"}").arg(uuid, now));
        return journal.exec();
    };
    // Writes no more lines than were read, and none when rows is 0; the receipt and the order
    // below are written even then.
    for (int i = 0; i < rows && i < uuids.size(); ++i) {
        item.addBindValue(i);
        item.addBindValue(now);
        item.addBindValue(uuids[i]);
        if (!item.exec() || !write(QStringLiteral("receipt_item"), uuids[i]))
            return false;
    }
    // These two add journal rows named receipt and order, which leaves the count of receipt_item
    // rows equal to the lines written.
    if (!database.run(QStringLiteral("UPDATE receipt SET updated_at = '%1' WHERE uuid = 'r'").arg(now))
        || !database.run(QStringLiteral("UPDATE `order` SET updated_at = '%1' WHERE uuid = 'o'").arg(now))
        || !write(QStringLiteral("receipt"), QStringLiteral("r")) || !write(QStringLiteral("order"), QStringLiteral("o")))
        return false;
    // The commit belongs to the timed work, as this is where the changes reach the database file.
    return database.run(QStringLiteral("COMMIT"));
}

// Counts the journal rows of one table since the database was filled, those of bareReadWrite
// included. The number of lines a flow wrote is therefore the difference between a call before it
// and one after it. A failed query counts as 0.
int journalRows(const BenchPointDb &database, const QString &table)
{
    QSqlQuery query(database.database());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM sync WHERE name = '%1'").arg(table));
    return query.next() ? query.value(0).toInt() : 0;
}

// One sample in milliseconds per run; the samples at the same index in both lists come from the
// same run.
struct Figures
{
    QList<double> flow;
    QList<double> bare;
};

// The row count is that of the last run, while the percentiles cover all of them. The ratio
// compares the medians, so a single slow run hardly moves it.
void print(const char *key, const Figures &figures, int rows)
{
    const double flowP50 = percentile(figures.flow, 0.5);
    const double bareP50 = percentile(figures.bare, 0.5);
    std::printf("%s: %d lines written per run\n", key, rows);
    std::printf("  through the flow: p50 %.2f ms, p99 %.2f ms\n", flowP50, percentile(figures.flow, 0.99));
    std::printf("  bare SQL reads and writes of the same rows: p50 %.2f ms, p99 %.2f ms\n", bareP50,
                percentile(figures.bare, 0.99));
    std::printf("  ratio flow / bare (p50): %.1f\n", flowP50 / bareP50);
    printRatio(QStringLiteral("%1 over %2 lines: flow / bare reads and writes").arg(QLatin1String(key)).arg(itemCount),
               flowP50 / bareP50, QStringLiteral("<= 4"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb database;
    if (!fill(database))
        return 1;

    AppEnv env;
    BenchFlowCore core(&env);
    EnvMathCoreContext context(&env, &core.logic);
    MathCoreService math(&context, &env.discountModel);
    // Must be set before the first flow is created. The services name below is a reference to the
    // same object and not a copy, so the flows are given this one.
    core.services.mathCoreService = &math;
    const AppServices &services = core.services;
    // The uuids are those of the rows from fill(). Neither flow gets an order in its arguments;
    // the open order is put into the environment here instead.
    Order order;
    order.setUuid(QStringLiteral("o"));
    order.setShiftUuid(QStringLiteral("g"));
    order.setClientUuid(QStringLiteral("c"));
    env.order.set(order);
    // The list fills on this thread once its rows are read: the loop turns meanwhile.
    const QFuture<void> loaded = env.discountModel.update(QString());
    while (!loaded.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // Makes a new flow for each run and blocks until it has finished, with the flow kept alive
    // meanwhile. An empty answer means success; otherwise its first two values are printed as the
    // error, and value() yields an undefined one if the answer is shorter.
    const auto runFlow = [&](const QString &key, const QJsonObject &args) {
        std::unique_ptr<IFlow> flow(FlowFactory::create(key, &env, services, args));
        const QList<QJSValue> answer = flow->run().result();
        if (!answer.isEmpty()) {
            std::fprintf(stderr, "%s failed: %s %s\n", qPrintable(key), qPrintable(answer.value(0).toString()),
                         qPrintable(answer.value(1).toString()));
            return false;
        }
        return true;
    };
    QElapsedTimer timer;

    // Each run switches between two receipt discounts, so that every line's share changes.
    Figures receipt;
    int receiptRows = 0;
    for (int i = 0; i < runs; ++i) {
        // Taken before the timer starts, so the counting is not charged to the flow.
        const int before = journalRows(database, QStringLiteral("receipt_item"));
        timer.start();
        // Runs 0, 2, 4 and so on apply discount 1, the others discount 3. Applying the same one
        // twice could leave the lines as they are, with nothing to write.
        if (!runFlow(QStringLiteral("change_discount_receipt"), {{"id", i % 2 == 0 ? 1 : 3}}))
            return 1;
        receipt.flow.append(timer.nsecsElapsed() / 1e6);
        // The bare pass gets this run's own count, so both sides write the same number of lines.
        // The query falls between the two timings, as the timer restarts after it.
        receiptRows = journalRows(database, QStringLiteral("receipt_item")) - before;
        timer.restart();
        if (!bareReadWrite(database, receiptRows))
            return 1;
        receipt.bare.append(timer.nsecsElapsed() / 1e6);
    }

    // Each run starts from lines without rewards; the reset is not timed.
    Figures promotion;
    int promotionRows = 0;
    for (int i = 0; i < runs; ++i) {
        // Clears the reward and works the total out again from price and quantity: 10004 times 2
        // gives 20008, less the discount_receipt in the row. After the first run that is the index
        // written by bareReadWrite.
        if (!database.run(QStringLiteral("UPDATE receipt_item SET discount_id = NULL, discount_uuid = NULL,"
                                         " discount_parent_receipt_item_uuid = NULL, discount_amount = 0,"
                                         " total = menu_price * quantity - discount_receipt")))
            return 1;
        // Counted after the reset, so that journal rows the reset might cause are not taken for
        // the flow's.
        const int before = journalRows(database, QStringLiteral("receipt_item"));
        timer.restart();
        if (!runFlow(QStringLiteral("apply_client_promotion_flow"), {}))
            return 1;
        promotion.flow.append(timer.nsecsElapsed() / 1e6);
        promotionRows = journalRows(database, QStringLiteral("receipt_item")) - before;
        timer.restart();
        if (!bareReadWrite(database, promotionRows))
            return 1;
        promotion.bare.append(timer.nsecsElapsed() / 1e6);
    }

    std::printf("order: %d lines of %d positions, %d runs each\n", itemCount, menuCount, runs);
    print("change_discount_receipt", receipt, receiptRows);
    print("apply_client_promotion_flow", promotion, promotionRows);
    // A last run in which the promotion changed no line fails the bench, since its figures would
    // then time a flow with no lines to write.
    return promotionRows > 0 ? 0 : 1;
}
