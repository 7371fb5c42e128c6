// Adding 50 items to an open order through the add-item flow against a menu of 5,000 positions,
// latency per add (p50, p99), beside the bare SQL writes of the same rows (the item and its
// journal row in one write transaction) in the same run.

#include "flows/flowfactory.h"
#include "logic/mathcoreservice.h"
#include "services/env/appenv.h"

#include "benchfigures.h"
#include "benchflowcore.h"
#include "benchpointdb.h"
#include "emptymathcorecontext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

constexpr int menuCount = 5000;
constexpr int itemCount = 50;

bool fill(const BenchPointDb &database)
{
    // Run in this order because the menu rows point at nomenclature 1. Position i costs 10000 + i
    // and gets legal entity i % 3, so position 98 costs 10098 and belongs to 'le2'.
    const QStringList statements{
        QStringLiteral("INSERT INTO nomenclature (id, uuid, sale_specification, created_at, updated_at) VALUES (1, 'n1', 'simple', '', '')"),
        BenchPointDb::numbers(menuCount) + QStringLiteral(
            "INSERT INTO menu (id, uuid, name, nomenclature_id, price, is_bulk, is_active, is_free_price, sort_position,"
            " legal_entity_uuid, taxation, created_at, updated_at) SELECT i, 'm' || i, 'Блюдо ' || i, 1, 10000 + i, 0, 1,"
            " 0, i, 'le' || (i % 3), 'osn', '', '' FROM n"),
        QStringLiteral("INSERT INTO shift (uuid, type, number, created_at, created_amount) "
                       "VALUES ('g', 'general', 1, '2026-12-16T08:00:00.000Z', 500000)"),
    };
    for (const QString &sql : statements)
        if (!database.run(sql))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb database;
    QSqlDatabase db = database.database();
    if (!fill(database))
        return 1;

    AppEnv env;
    BenchFlowCore core(&env);
    TestSupport::EmptyMathCoreContext context;
    MathCoreService math(&context);
    // Set before the first flow is created, since each flow is handed these services; math and its
    // context are locals here and must outlive the flows.
    core.services.mathCoreService = &math;
    const AppServices &services = core.services;

    QElapsedTimer timer;
    timer.start();
    // The order is opened as the order flow writes it: its row and its journal row.
    if (!database.run(QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, number, created_by, created_at, updated_at)"
                                " VALUES ('o', 'g', '1', 1, '2026-12-16T10:00:00.000Z', '2026-12-16T10:00:00.000Z')")))
        return 1;
    // Carries the uuid and shift of the row just inserted, and the flows get it through the
    // environment, so 'o' and 'g' must match in both places.
    Order order;
    order.setUuid(QStringLiteral("o"));
    order.setShiftUuid(QStringLiteral("g"));
    env.order.set(order);
    std::printf("order opened in %.2f ms\n", timer.nsecsElapsed() / 1e6);

    QList<double> flowTimes;
    for (int i = 0; i < itemCount; ++i) {
        // The step of 97 spreads the adds over the menu: i = 0, 1, 2 give ids 1, 98, 195 and the
        // last, i = 49, gives 4754, so no id comes twice.
        const QJsonObject args{{"id", 1 + (i * 97) % menuCount}, {"qty", 1}};
        timer.restart();
        // Creating the flow is timed together with running it and taking its result.
        std::unique_ptr<IFlow> flow(FlowFactory::create(QStringLiteral("create_receipt_item"), &env, services, args));
        const QList<QJSValue> answer = flow->run().result();
        flowTimes.append(timer.nsecsElapsed() / 1e6);
        // Success is a list of exactly one falsy value; a truthy one is printed as the error. For
        // an empty list value(0) still gives an undefined value to print.
        if (answer.size() != 1 || answer.first().toBool()) {
            std::fprintf(stderr, "add_item failed: %s\n", qPrintable(answer.value(0).toString()));
            return 1;
        }
    }

    // The same rows written bare: each item and its journal row in one write transaction.
    QList<double> bareTimes;
    QSqlQuery item(db);
    item.prepare(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, nomenclature_uuid, quantity,"
                                " menu_price, price, total, status, created_by, created_at, updated_at)"
                                " VALUES (?, 'rb', ?, 'n1', 1, ?, ?, ?, 'pending', 1, ?, ?)"));
    QSqlQuery journal(db);
    journal.prepare(QStringLiteral("INSERT INTO sync (uuid, name, entity_uuid, body, is_sync)"
                                   " VALUES (?, 'receipt_item', ?, ?, 0)"));
    for (int i = 0; i < itemCount; ++i) {
        const int menuId = 1 + (i * 97) % menuCount;
        // The item's uuid and time are made before the clock restarts, the journal row's uuid and
        // body inside the timed part.
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        timer.restart();
        // IMMEDIATE takes SQLite's write lock at once instead of at the first insert.
        if (!database.run(QStringLiteral("BEGIN IMMEDIATE")))
            return 1;
        // Bound by position: uuid, menu id, three prices, two times. The price repeats the rule of
        // fill(), and with a quantity of 1 the total equals it: menu id 98 gives 10098 three
        // times.
        for (const QVariant &value : QVariantList{uuid, menuId, 10000 + menuId, 10000 + menuId, 10000 + menuId, now, now})
            item.addBindValue(value);
        journal.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        journal.addBindValue(uuid);
        journal.addBindValue(QStringLiteral("{\"uuid\":\"%1\"}").arg(uuid));
        // The journal row is tried only when the item went in; leaving here skips COMMIT, so
        // neither row is kept.
        if (!item.exec() || !journal.exec()) {
            std::fprintf(stderr, "bare write failed: %s %s\n", qPrintable(item.lastError().text()),
                         qPrintable(journal.lastError().text()));
            return 1;
        }
        if (!database.run(QStringLiteral("COMMIT")))
            return 1;
        bareTimes.append(timer.nsecsElapsed() / 1e6);
    }

    const double flowP50 = percentile(flowTimes, 0.5);
    const double bareP50 = percentile(bareTimes, 0.5);
    std::printf("menu: %d positions; %d items added\n", menuCount, itemCount);
    std::printf("add_item through the flow: p50 %.2f ms, p99 %.2f ms\n", flowP50, percentile(flowTimes, 0.99));
    std::printf("bare SQL writes of the same rows: p50 %.3f ms, p99 %.3f ms\n", bareP50, percentile(bareTimes, 0.99));
    std::printf("ratio flow / bare (p50): %.1f\n", flowP50 / bareP50);
    printRatio(QStringLiteral("add item: flow p50 / the item and its journal row written bare"), flowP50 / bareP50,
               QStringLiteral("<= 5"));
    // The ratio does not affect the exit code; a failed add or write does.
    return 0;
}
