// The menu list over 50,000 positions: a load, a lookup of every position by id and a proxy that
// keeps one category, each beside a bare SQL read of the same rows in the same run. Prints the
// milliseconds of both and their ratio.

#include "models/menumodel.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

constexpr int menuSize = 50000;
constexpr int categories = 50;
constexpr int categoryRole = Qt::UserRole + 4;

void report(const char *what, double model, double bare)
{
    QTextStream(stdout) << QString::asprintf("%-34s model %9.1f ms   bare SQL %9.1f ms   ratio %6.2f\n", what, model,
                                             bare, bare > 0 ? model / bare : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb db;
    if (!db.addMenu(menuSize, categories))
        return 1;

    MenuModel model;
    const double load = millis([&model] {
        QFuture<void> done = model.update();
        QTest::qWaitFor([&done] { return done.isFinished(); }, 600000);
    });
    int loaded = 0;
    const QString select = QStringLiteral("SELECT * FROM menu WHERE is_active = 1 AND deleted_at IS NULL "
                                          "ORDER BY COALESCE(sort_position, 2147483647), id");
    const double bareLoad = millis([&] {
        QSqlQuery query(db.database());
        query.exec(select);
        while (query.next())
            loaded += query.value(0).toInt() != 0;
    });
    report("load", load, bareLoad);

    qint64 sum = 0;
    const double lookups = millis([&] {
        for (int id = 1; id <= menuSize; ++id)
            sum += model.menuById(id).price();
    });
    const double bareLookups = millis([&] {
        QSqlQuery query(db.database());
        query.prepare(QStringLiteral("SELECT * FROM menu WHERE id = ?"));
        for (int id = 1; id <= menuSize; ++id) {
            query.bindValue(0, id);
            query.exec();
            if (query.next())
                sum -= query.value(QStringLiteral("price")).toLongLong();
        }
    });
    report("menuById for every id", lookups, bareLookups);

    int kept = 0;
    const double proxy = millis([&] {
        QSortFilterProxyModel filter;
        filter.setSourceModel(&model);
        filter.setFilterRole(categoryRole);
        filter.setFilterRegularExpression(QRegularExpression(QStringLiteral("^7$")));
        kept = filter.rowCount();
    });
    int bareKept = 0;
    const double bareProxy = millis([&] {
        QSqlQuery query(db.database());
        query.exec(select.left(select.indexOf(QStringLiteral(" ORDER BY"))) + QStringLiteral(" AND category_id = 7"));
        while (query.next())
            ++bareKept;
    });
    report("proxy by category", proxy, bareProxy);

    if (model.rowCount() != menuSize || loaded != menuSize || sum != 0 || kept != bareKept) {
        QTextStream(stderr) << "mismatch: rows " << model.rowCount() << " read " << loaded << " sum " << sum
                            << " kept " << kept << '/' << bareKept << '\n';
        return 1;
    }
    return 0;
}
