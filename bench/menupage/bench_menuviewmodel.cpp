// The menu grid's model over 5,000 positions: a reload and the filter passes by name and by
// category, each beside the bare read of the menu view (or a bare SQL filter) in the same run.
// Prints the milliseconds of both and their ratio.

#include "logic/logicservice.h"
#include "logic/menuviewlogic.h"
#include "pages/menu/models/menuviewmodel.h"
#include "services/env/appenv.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

constexpr int menuSize = 5000;
constexpr int categories = 50;
constexpr int rounds = 10;

void report(const char *what, double model, double bare)
{
    QTextStream(stdout) << QString::asprintf("%-30s model %9.2f ms   bare %9.2f ms   ratio %6.2f\n", what, model,
                                             bare, bare > 0 ? model / bare : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb db;
    if (!db.addMenu(menuSize, categories, BenchPointDb::SoupEveryTenth))
        return 1;

    AppEnv env;
    LogicService logic(&env);
    MenuViewModel model(&env, &logic);
    model.setActive(true);

    // A reload after every position's count changed would replace all rows by key.
    double reload = 0;
    double bareView = 0;
    int viewRows = 0;
    for (int round = 0; round < rounds; ++round) {
        reload += millis([&model] {
            QFuture<void> done = model.update();
            QTest::qWaitFor([&done] { return done.isFinished(); }, 600000);
        });
        bareView += millis([&] { viewRows = MenuViewLogic().menuView(QString()).result().size(); });
    }
    report("reload (mean of 10)", reload / rounds, bareView / rounds);

    FilterMenuViewModel filter;
    filter.setSourceModel(&model);
    int byName = 0;
    int bareByName = 0;
    const double name = millis([&] {
        filter.filterByCategoryId(-1);
        filter.filterByName(QStringLiteral("БОРЩ"));
        byName = filter.rowCount();
    });
    const double bareName = millis([&] {
        QSqlQuery query(db.database());
        query.exec(QStringLiteral("SELECT id FROM menu WHERE is_active = 1 AND deleted_at IS NULL AND name LIKE 'Борщ%'"));
        while (query.next())
            ++bareByName;
    });
    report("filter by name", name, bareName);

    int byCategory = 0;
    int bareByCategory = 0;
    const double category = millis([&] {
        filter.filterByName(QString());
        filter.filterByCategoryId(7);
        byCategory = filter.rowCount();
    });
    const double bareCategory = millis([&] {
        QSqlQuery query(db.database());
        query.exec(QStringLiteral("SELECT id FROM menu WHERE is_active = 1 AND deleted_at IS NULL AND category_id = 7"));
        while (query.next())
            ++bareByCategory;
    });
    report("filter by category", category, bareCategory);

    if (model.rowCount() != menuSize || viewRows != menuSize || byName != bareByName || byCategory != bareByCategory) {
        QTextStream(stderr) << "mismatch: rows " << model.rowCount() << " view " << viewRows << " name " << byName
                            << '/' << bareByName << " category " << byCategory << '/' << bareByCategory << '\n';
        return 1;
    }
    return 0;
}
