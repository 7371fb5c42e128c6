// The order list of a busy shift (5,000 orders with 20,000 items on 5,500 receipts): the first load
// and a reload of OrderViewModel, and a filter pass by term and by status over its rows, each beside
// a bare SQL read of the same statement in the same run. Prints the milliseconds and their ratio.

#include "pages/order/models/filterorderviewmodel.h"
#include "pages/order/models/orderviewmodel.h"
#include "services/env/appenv.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

constexpr int orders = 5000;
constexpr int items = 20000;

void report(const char *what, double model, double bare)
{
    QTextStream(stdout) << QString::asprintf("%-28s model %9.1f ms   bare SQL %9.1f ms   ratio %6.2f\n", what, model,
                                             bare, bare > 0 ? model / bare : 0.0);
}

bool fill(const BenchPointDb &db)
{
    const QString at = QStringLiteral("'2026-12-16T10:00:00.000Z'");
    return db.run(QStringLiteral("INSERT INTO shift (uuid, type, number, created_at) VALUES ('g', 'general', 1, %1)").arg(at))
           && db.run(QStringLiteral("INSERT INTO order_status (id, name, title, color, is_active) VALUES"
                                    " (1, 'new', 'Новый', '#0f0', 1), (2, 'cooking', 'Готовится', '#f00', 1),"
                                    " (3, 'done', 'Готов', '#00f', 1)"))
           && db.run(QStringLiteral("INSERT INTO user_general (id, firstname, lastname) VALUES (1, 'Иван', 'Иванов'),"
                                    " (2, 'Анна', 'Петрова'), (3, 'Олег', 'Смирнов')"))
           && db.run(BenchPointDb::numbers(500)
                     + QStringLiteral("INSERT INTO client (uuid, firstname, lastname, phone_number, is_active, is_male,"
                                      " created_at) SELECT 'c' || i, 'Гость' || i, 'Фамилия' || i,"
                                      " '+7 900 ' || (1000000 + i), 1, 0, %1 FROM n")
                           .arg(at))
           && db.run(BenchPointDb::numbers(orders)
                     + QStringLiteral("INSERT INTO \"order\" (id, uuid, shift_uuid, number, created_at, created_by,"
                                      " client_uuid, status, is_delivery, is_paid, number_guests) SELECT i, 'o' || i, 'g',"
                                      " i, %1, 1 + i % 3, CASE WHEN i % 4 = 0 THEN 'c' || (i % 500) END,"
                                      " CASE i % 3 WHEN 0 THEN 'new' WHEN 1 THEN 'cooking' ELSE 'done' END, 0, i % 2, 2"
                                      " FROM n")
                           .arg(at))
           && db.run(BenchPointDb::numbers(orders)
                     + QStringLiteral("INSERT INTO receipt (uuid, order_uuid, type, is_paid, created_at)"
                                      " SELECT 'r' || i, 'o' || i, 'full', i % 2, %1 FROM n")
                           .arg(at))
           && db.run(BenchPointDb::numbers(orders / 10)
                     + QStringLiteral("INSERT INTO receipt (uuid, order_uuid, type, is_paid, created_at)"
                                      " SELECT 'rr' || i, 'o' || (i * 10), 'return', 1, %1 FROM n")
                           .arg(at))
           && db.run(BenchPointDb::numbers(items)
                     + QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, total, expense_bonus, status,"
                                      " deleted_at, created_at) SELECT 'i' || i,"
                                      " CASE WHEN i % 40 = 0 THEN 'rr' || (1 + i % 500) ELSE 'r' || (1 + i % %2) END,"
                                      " 100 * (i % 50), i % 7, CASE WHEN i % 3 = 0 THEN 'ready' ELSE 'pending' END,"
                                      " CASE WHEN i % 20 = 0 THEN %1 END, %1 FROM n")
                           .arg(at)
                           .arg(orders));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb db;
    if (!fill(db))
        return 1;

    AppEnv env;
    Shift shift;
    shift.setUuid(QStringLiteral("g"));
    env.generalShift.set(shift);
    OrderViewModel model(&env);
    model.setActive(true);
    const auto load = [&model] {
        QFuture<void> done = model.update();
        QTest::qWaitFor([&done] { return done.isFinished(); }, 600000);
        QCoreApplication::processEvents();
    };

    int bareRows = 0;
    const auto bareRead = [&] {
        QSqlQuery query(db.database());
        query.prepare(OrderViewModel::selectStatement());
        query.addBindValue(QStringLiteral("g"));
        query.addBindValue(0);
        query.addBindValue(0);
        query.exec();
        const int columns = query.record().count();
        bareRows = 0;
        while (query.next()) {
            for (int column = 0; column < columns; ++column)
                query.value(column);
            ++bareRows;
        }
    };
    const double bare = millis(bareRead);
    report("first load", millis(load), bare);
    report("reload, rows unchanged", millis(load), millis(bareRead));

    FilterOrderViewModel filter;
    filter.setSourceModel(&model);
    int byTerm = 0;
    const double term = millis([&] {
        filter.filterByTerm(QStringLiteral("900 100012"));
        byTerm = filter.rowCount();
    });
    report("filter by term", term, millis(bareRead));
    int byStatus = 0;
    const double status = millis([&] {
        filter.filterByTerm(QString());
        filter.filterByStatusName(QStringLiteral("cooking"));
        byStatus = filter.rowCount();
    });
    report("filter by status", status, millis(bareRead));

    if (model.rowCount() != orders || bareRows != orders || byTerm == 0 || byStatus != (orders + 2) / 3) {
        QTextStream(stderr) << "mismatch: rows " << model.rowCount() << " read " << bareRows << " by term " << byTerm
                            << " by status " << byStatus << '\n';
        return 1;
    }
    return 0;
}
