// The guests screen of a point with 10,000 guests: a reload of the guest list and one keystroke of
// the search, each beside a bare pass of the same run (the SQL read of every guest column; the
// same substring tests over plain strings). Prints the milliseconds and their ratio.

#include "pages/client/clientpage.h"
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

// Sizes the filling and is also the row count the list must show at the end for the run to pass.
constexpr int guests = 10000;

void report(const char *what, double model, double bare)
{
    // A bare time of zero prints a ratio of 0 instead of dividing by it.
    QTextStream(stdout) << QString::asprintf("%-28s model %9.1f ms   bare %9.1f ms   ratio %6.2f\n", what, model, bare,
                                             bare > 0 ? model / bare : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb db;
    if (!db.run(BenchPointDb::numbers(guests)
                + QStringLiteral("INSERT INTO client (uuid, firstname, lastname, patronymic, phone_number, email,"
                                 " is_active, is_male, discount_id, created_at) SELECT 'c' || i, 'Гость' || i,"
                                 " 'Фамилия' || i, 'Отчество', '+7900' || (1000000 + i), 'g' || i || '@example.ru',"
                                 " 1, i % 2, i % 3, 1765872000 + i FROM n")))
        return 1;

    AppEnv env;
    ClientPage page(&env, PageServices());
    ClientViewModel *list = page.clientViewModel();
    page.enabled();
    // The wait keeps the event loop turning, so steps of the update queued to this thread can run,
    // and the last processEvents delivers what is still queued when the future finishes.
    const auto reload = [list] {
        QFuture<void> done = list->update();
        QTest::qWaitFor([&done] { return done.isFinished(); }, 600000);
        QCoreApplication::processEvents();
    };
    // Loads the list once untimed, so that the measured reload below meets rows it already holds.
    reload();

    QStringList names;
    // Besides reading, this collects the last names that the bare search below goes through, so it
    // has to run before that search. Clearing the list first keeps a repeated pass from doubling
    // them.
    const auto bareRead = [&] {
        QSqlQuery query(db.database());
        query.exec(QStringLiteral("SELECT c.* FROM client c WHERE c.deleted_at IS NULL ORDER BY c.created_at, c.uuid"));
        const int columns = query.record().count();
        names.clear();
        while (query.next()) {
            for (int column = 0; column < columns; ++column)
                query.value(column);
            names << query.value(QStringLiteral("lastname")).toString();
        }
    };
    report("reload, rows unchanged", millis(reload), millis(bareRead));

    FilterClientModel *search = page.filterClientModel();
    int found = 0;
    // The term matches the numbers 99, 990 to 999 and 9900 to 9999, that is 111 guests.
    const double keystroke = millis([&] {
        search->filterByTerm(QStringLiteral("Фамилия99"));
        found = search->rowCount();
    });
    int bareFound = 0;
    // The term is already in lower case, as the names are lowered before the test. bareFound is
    // added to and not reset, so the check below relies on one run of this lambda.
    const double bare = millis([&] {
        const QString term = QStringLiteral("фамилия99");
        for (const QString &name : std::as_const(names))
            bareFound += name.toLower().contains(term) ? 1 : 0;
    });
    report("one keystroke of the search", keystroke, bare);

    // Equal counts aren't enough: two searches that both found nothing would agree as well, hence
    // the test for zero.
    if (list->rowCount() != guests || found != bareFound || found == 0) {
        QTextStream(stderr) << "mismatch: rows " << list->rowCount() << " found " << found << " bare " << bareFound
                            << '\n';
        return 1;
    }
    return 0;
}
