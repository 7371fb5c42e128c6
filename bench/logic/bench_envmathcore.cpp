// Recomputes an order of 500 items with a receipt discount that covers some positions by its
// rules and a service fee, reading the catalogue as the running program does: a point database
// with a menu of 2,000 positions behind the environment's list models and the logic queries. Runs
// on a worker thread, as the flows do, and prints how many recomputations a second this machine does.

#include "appcore/envmathcorecontext.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "services/env/appenv.h"

#include "benchorder.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

namespace {

constexpr int menuSize = 2000;
constexpr int orderLines = 500;

// Every fifth position allows at most 30 % off, the others keep no cap; the discount covers the
// positions whose id is not a multiple of three.
bool populate(const BenchPointDb &db)
{
    const QString positions = BenchPointDb::numbers(menuSize);
    return db.run(positions + QStringLiteral(
                      "INSERT INTO menu (id, uuid, name, price, max_discount_percent, is_active, is_bulk, is_free_price,"
                      " sort_position, created_at, updated_at) SELECT i, 'm' || i, 'Позиция ' || i, 10000 + i,"
                      " CASE WHEN i % 5 = 0 THEN 30.0 END, 1, 0, 0, i, '2026-12-16T08:00:00.000Z',"
                      " '2026-12-16T08:00:00.000Z' FROM n"))
           && db.run(positions + QStringLiteral(
                         "INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                         " SELECT 'rule' || i, 'discount', 'd1', 'm' || i, 1, '2026-12-16T08:00:00.000Z' FROM n"
                         " WHERE i % 3 != 0"))
           && db.run(QStringLiteral("INSERT INTO discount (id, uuid, type, name, calc_type, percent, sum, entity, entity_io_type,"
                                    " is_active) VALUES (1, 'd1', 'percent', 'Скидка', 'percent', 1000, 0, '', '', 1)"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb db;
    QTextStream out(stdout);
    if (!populate(db)) {
        out << "could not build the benchmark database\n";
        return 1;
    }

    AppEnv env;
    PointConfig config;
    config.is_service_fee_enabled = true;
    config.service_fee_percent = 1000;
    config.service_fee_receipt_mode = QStringLiteral("per_item");
    env.pointConfig.set(config);
    QFuture<void> loaded = env.menuModel.update();
    while (!loaded.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    LogicService logic(&env);
    EnvMathCoreContext context(&env, &logic);
    MathCoreService service(&context);

    RecalculationRequest request = benchOrder(orderLines, menuSize);
    request.discount.calcType = QStringLiteral("percent");
    request.discount.percent = 1000;
    request.discount.scope = 1;
    request.discount.discountId = 1;

    RecomputeRate rate;
    quint32 checksum = 0;
    QThread *worker = QThread::create([&] {
        rate = measureRecompute([&] {
            OrderContent result = service.recalculate(request);
            service.applyServiceFee(result.items, result.changes, result.receipts);
            checksum += static_cast<quint32>(result.receipts.value(0).discount_amount());
        });
    });
    worker->start();
    worker->wait();
    delete worker;

    out << "order of 500 items over the point database (menu of " << menuSize
        << " positions), receipt discount by covered positions, service fee: "
        << QString::number(rate.runs / rate.seconds, 'f', 1) << " recomputations/s ("
        << QString::number(rate.seconds * 1000.0 / rate.runs, 'f', 3) << " ms each; checksum " << checksum % 1000 << ")\n";
    return 0;
}
