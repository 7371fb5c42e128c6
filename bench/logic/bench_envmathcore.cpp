// Recomputes an order of 500 items with a receipt discount that covers some positions by its
// rules and a service fee, reading the catalogue as the running program does: a point database
// with a menu of 2,000 positions behind the environment's list models and the logic queries. Runs
// on a worker thread, as the flows do, and prints how many recomputations a second this machine does.

#include "appcore/envmathcorecontext.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/moneymath.h"
#include "services/env/appenv.h"

#include "pointdbfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

namespace {

constexpr int menuSize = 2000;
constexpr int orderLines = 500;

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    QTextStream(stderr) << sql << ": " << query.lastError().text() << '\n';
    return false;
}

// Every fifth position allows at most 30 % off, the others keep no cap; the discount covers the
// positions whose id is not a multiple of three.
bool populate(QSqlDatabase db)
{
    const QString positions = QStringLiteral("WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n WHERE id < %1) ")
                                  .arg(menuSize);
    return exec(db, positions + QStringLiteral(
                        "INSERT INTO menu (id, uuid, name, price, max_discount_percent, is_active, is_bulk, is_free_price,"
                        " sort_position, created_at, updated_at) SELECT id, 'm' || id, 'Позиция ' || id, 10000 + id,"
                        " CASE WHEN id % 5 = 0 THEN 30.0 END, 1, 0, 0, id, '2026-12-16T08:00:00.000Z',"
                        " '2026-12-16T08:00:00.000Z' FROM n"))
           && exec(db, positions + QStringLiteral(
                           "INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                           " SELECT 'rule' || id, 'discount', 'd1', 'm' || id, 1, '2026-12-16T08:00:00.000Z' FROM n"
                           " WHERE id % 3 != 0"))
           && exec(db, QStringLiteral("INSERT INTO discount (id, uuid, type, name, calc_type, percent, sum, entity, entity_io_type,"
                                      " is_active) VALUES (1, 'd1', 'percent', 'Скидка', 'percent', 1000, 0, '', '', 1)"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestSupport::PointDbFixture db;
    QTextStream out(stdout);
    if (!db.isValid() || !populate(db.database())) {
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

    QRandomGenerator random(7);
    RecalculationRequest request;
    request.content.order.setUuid(QStringLiteral("order"));
    Receipt receipt;
    receipt.setUuid(QStringLiteral("receipt"));
    receipt.setOrderUuid(QStringLiteral("order"));
    request.content.receipts = {receipt};
    const QList<double> quantities{1, 2, 3, 0.5, 0.333, 1.25};
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < orderLines; ++i) {
        ReceiptItem item;
        item.setUuid(QStringLiteral("item-%1").arg(i, 3, 10, QLatin1Char('0')));
        item.setReceiptUuid(receipt.uuid());
        item.setMenuId(1 + random.bounded(menuSize));
        item.setMenuPrice(100 + random.bounded(20000));
        item.setQuantity(quantities[random.bounded(quantities.size())]);
        item.setTotal(static_cast<int>(MoneyMath::mulRound(item.menu_price(), item.quantity())));
        item.setCreatedAt(start.addMSecs(i));
        request.content.items.append(item);
    }
    request.discount.calcType = QStringLiteral("percent");
    request.discount.percent = 1000;
    request.discount.scope = 1;
    request.discount.discountId = 1;

    int runs = 0;
    double seconds = 0;
    quint32 checksum = 0;
    QThread *worker = QThread::create([&] {
        const auto recompute = [&] {
            OrderContent result = service.recalculate(request);
            service.applyServiceFee(result.items, result.changes, result.receipts);
            checksum += static_cast<quint32>(result.receipts.value(0).discount_amount());
        };
        for (int i = 0; i < 20; ++i)
            recompute();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            recompute();
            ++runs;
        }
        seconds = timer.nsecsElapsed() / 1e9;
    });
    worker->start();
    worker->wait();
    delete worker;

    out << "order of 500 items over the point database (menu of " << menuSize
        << " positions), receipt discount by covered positions, service fee: "
        << QString::number(runs / seconds, 'f', 1) << " recomputations/s ("
        << QString::number(seconds * 1000.0 / runs, 'f', 3) << " ms each; checksum " << checksum % 1000 << ")\n";
    return 0;
}
