/*
 * Opens a temporary database through DBService and fills it with generated rows. The SQL put
 * together here goes through run, which reports failures.
 */
#include "benchpointdb.h"

#include "services/logs/writelog.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

BenchPointDb::BenchPointDb()
{
    // Both hooks are replaced before the service is made, so its start is already silent.
    setLogSink([](const QString &, const QString &, const QString &, int, int) {});
    DBService::setFailureReporter([](const QString &) {});
    m_service = std::make_unique<DBService>(m_dir.path());
    m_service->run();
}

bool BenchPointDb::run(const QString &sql) const
{
    QSqlQuery query(database());
    if (query.exec(sql))
        return true;
    // Only the first 200 characters are printed, since a filling statement can be long.
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql.left(200)), qPrintable(query.lastError().text()));
    return false;
}

QString BenchPointDb::numbers(int count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
}

bool BenchPointDb::addMenu(int count, int categories, int options) const
{
    // The options are bit flags, so SoupEveryTenth and UpdatedInTurn can be joined with |.
    const QString name = options & SoupEveryTenth ? QStringLiteral("CASE WHEN i % 10 = 0 THEN 'Борщ ' ELSE 'Позиция ' END || i")
                                                  : QStringLiteral("'Позиция ' || i");
    const QString updated = options & UpdatedInTurn ? QStringLiteral("1700000000 + i") : QStringLiteral("1");
    // The category count fills %1 first; the two-string arg then puts the name and date
    // expressions into %2 and %3 together.
    return run(numbers(count)
               + QStringLiteral("INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, is_free_price,"
                                " sort_position, created_at, updated_at) SELECT i, 'm' || i, i % %1, %2, 100 * i, 0, 1, 0,"
                                " i % 97, 1, %3 FROM n")
                     .arg(categories)
                     .arg(name, updated));
}
