/*
 * Holds the two SQL helpers that migrations share; both work on the caller's query object and
 * replace whatever result it held.
 */
#include "services/db/migrations/imigration.h"

#include <QVariant>

// The names are put between single quotes as they are, so they must not contain a quote. The
// comparison is case-sensitive, although SQLite itself ignores case in column names: asking for
// "Color" when the table has `color` gives false.
bool IMigration::columnExists(QSqlQuery &query, const QString &table, const QString &column)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = '%2'")
                            .arg(table, column);
    // next() has to move onto the single count row before value(0) can be read. A missing table
    // yields a count of 0, not an error.
    if (!query.exec(sql) || !query.next())
        return false;
    return query.value(0).toInt() > 0;
}

bool IMigration::resetSyncMarks(QSqlQuery &query)
{
    // A missing `last_update` row is not created: the UPDATE then matches nothing and still counts
    // as success. If this statement fails, the position below is left untouched.
    if (!query.exec(QStringLiteral(
            "UPDATE config SET value = '1970-01-01T00:00:00.000Z' WHERE key = 'last_update'")))
        return false;
    // The row is removed, not zeroed, and deleting a row that is not there succeeds too. No
    // transaction is opened here, so if this fails the first change stays unless the caller rolls
    // it back.
    return query.exec(QStringLiteral("DELETE FROM config WHERE key = '%1'").arg(QStringLiteral("local-sync-position")));
}
