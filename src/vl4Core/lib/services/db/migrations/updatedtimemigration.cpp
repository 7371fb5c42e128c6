/*
 * Rewrites time columns in place with SQLite's strftime, walking the list from timestampColumns()
 * and then the last_update entry of config. up() sends each column through toUtc() and down()
 * through toEpoch(), both of which end in exec(), and the first failed statement ends the run. The
 * text pattern in each WHERE clause picks the rows still to be converted, so a repeated run leaves
 * finished rows alone.
 */
#include "services/db/migrations/updatedtimemigration.h"

#include "services/db/migrations/migrationframe.h"
#include "services/db/migrations/timestampcolumns.h"
#include "services/logs/writelog.h"

#include <QSqlError>

namespace {

// File and line are the same for every record written here, so the function name passed in is what
// tells the callers apart.
void logRecord(const QString &text, const char *function, int level)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), __LINE__, level);
}

} // namespace

UpdatedTimeMigration::UpdatedTimeMigration()
    : dateFormat(QStringLiteral("%Y-%m-%dT%H:%M:%fZ")), isoPattern(QStringLiteral("'____-__-__T%'"))
{
}

QString UpdatedTimeMigration::name() const
{
    return QStringLiteral("UpdatedTimeMigration");
}

bool UpdatedTimeMigration::up(const QSqlDatabase &db)
{
    logRecord(QStringLiteral("[DB] op=migrate msg=UpdatedTimeMigration:up start"), "UpdatedTimeMigration::up", LogLevel::Debug);
    QSqlQuery query(db);
    for (const TimestampColumns &entry : timestampColumns()) {
        for (const QString &column : entry.requiredColumns) {
            if (!toUtc(query, entry.table, column, false, entry.unitsPerSecond))
                return false;
        }
        for (const QString &column : entry.optionalColumns) {
            if (!toUtc(query, entry.table, column, true, entry.unitsPerSecond))
                return false;
        }
    }
    // This value counts seconds, so it is not divided: 1700000000 becomes
    // 2023-11-14T22:13:20.000Z, and 0 becomes the start of 1970.
    if (!exec(query, QStringLiteral("UPDATE config SET value = strftime('%1', CAST(value AS REAL), 'unixepoch') "
                                    "WHERE key = 'last_update' AND value NOT LIKE %2")
                         .arg(dateFormat, isoPattern)))
        return false;
    logRecord(QStringLiteral("[DB] op=migrate msg=UpdatedTimeMigration:up end"), "UpdatedTimeMigration::up", LogLevel::Debug);
    return true;
}

bool UpdatedTimeMigration::down(const QSqlDatabase &db)
{
    logRecord(QStringLiteral("[DB] op=migrate msg=UpdatedTimeMigration:down start"), "UpdatedTimeMigration::down",
              LogLevel::Debug);
    QSqlQuery query(db);
    for (const TimestampColumns &entry : timestampColumns()) {
        // Both kinds of column take the same way back. A NULL does not match the pattern and stays
        // NULL, so an optional zero that up() turned into NULL is not restored as zero.
        for (const QString &column : entry.requiredColumns + entry.optionalColumns) {
            if (!toEpoch(query, entry.table, column, entry.unitsPerSecond))
                return false;
        }
    }
    if (!exec(query, QStringLiteral("UPDATE config SET value = CAST(strftime('%s', value) AS INTEGER) "
                                    "WHERE key = 'last_update' AND value LIKE %1")
                         .arg(isoPattern)))
        return false;
    logRecord(QStringLiteral("[DB] op=migrate msg=UpdatedTimeMigration:down end"), "UpdatedTimeMigration::down",
              LogLevel::Debug);
    return true;
}

// Converts one column in a single UPDATE; a column that does not exist is logged and counts as
// success. The cast to REAL keeps the fraction in the division: 1700000000123 with divisor 1000
// gives 1700000000.123 and so 2023-11-14T22:13:20.123Z. NULL stays NULL, because NOT LIKE on NULL
// is not true and the row is passed over.
bool UpdatedTimeMigration::toUtc(QSqlQuery &query, const QString &table, const QString &column, bool optional,
                                 int divisor) const
{
    if (!columnExists(query, table, column)) {
        logRecord(QStringLiteral("[DB] op=migrate msg=UpdatedTimeMigration skip=%1.%2")
                      .arg(MigrationFrame::quoted(table), MigrationFrame::quoted(column)),
                  "UpdatedTimeMigration::toUtc", LogLevel::Warning);
        return true;
    }
    QString expression = QStringLiteral("strftime('%1', CAST(\"%2\" AS REAL) / %3, 'unixepoch')")
                             .arg(dateFormat, column, QString::number(divisor));
    // CASE without ELSE yields NULL, so zero and negative values end up as NULL instead of a date
    // in or before 1970.
    if (optional)
        expression = QStringLiteral("CASE WHEN CAST(\"%1\" AS REAL) > 0 THEN %2 END").arg(column, expression);
    return exec(query, QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE \"%2\" NOT LIKE %4")
                           .arg(table, column, expression, isoPattern));
}

// Reverses toUtc() for rows that hold converted text. '%s' gives whole seconds only, so for
// milliseconds the fraction is cut out of '%f': "20.123" from its fourth character gives 123, and
// 1700000000 * 1000 + 123 is 1700000000123. With divisor 1 the fraction is dropped.
bool UpdatedTimeMigration::toEpoch(QSqlQuery &query, const QString &table, const QString &column, int divisor) const
{
    if (!columnExists(query, table, column))
        return true;
    const QString expression =
        divisor == 1 ? QStringLiteral("CAST(strftime('%s', \"%1\") AS INTEGER)").arg(column)
                     : QStringLiteral("CAST(strftime('%s', \"%1\") AS INTEGER) * 1000 + "
                                      "CAST(substr(strftime('%f', \"%1\"), 4, 3) AS INTEGER)")
                           .arg(column);
    return exec(query, QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE \"%2\" LIKE %4")
                           .arg(table, column, expression, isoPattern));
}

// Logs the statement with the database error before reporting failure, as the callers only pass
// the false on.
bool UpdatedTimeMigration::exec(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    logRecord(QStringLiteral("[DB] op=migrate status=error sql=%1db-error=%2")
                  .arg(MigrationFrame::quoted(sql), MigrationFrame::quoted(query.lastError().text())),
              "UpdatedTimeMigration::exec", LogLevel::Warning);
    return false;
}
