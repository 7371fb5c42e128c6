/*
 * Adds discount.uuid where it is missing and removes the mqtt_sync table and menu.is_mod. Each
 * change is conditional, so up passes over what is already in place.
 */
#include "services/db/migrations/schemacleanupmigration.h"

#include "services/db/migrations/migrationframe.h"
#include "services/logs/writelog.h"

QString SchemaCleanupMigration::name() const
{
    return QStringLiteral("SchemaCleanupMigration");
}

bool SchemaCleanupMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("SchemaCleanupMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    // The sync marks are reset only when the column had to be added; a database that has it keeps
    // its marks.
    if (!f.columnExists(QStringLiteral("discount"), QStringLiteral("uuid"))) {
        f.log(QStringLiteral("[DB] op=migrate msg=SchemaCleanupMigration repair=discount.uuid"), LogLevel::Warning);
        if (!f.exec(QStringLiteral("ALTER TABLE discount ADD COLUMN uuid TEXT")) || !f.resetSyncMarks())
            return false;
    }
    if (!f.exec(QStringLiteral("DROP TABLE IF EXISTS mqtt_sync")))
        return false;
    // SQLite's DROP COLUMN has no IF EXISTS, hence the check first.
    if (f.columnExists(QStringLiteral("menu"), QStringLiteral("is_mod"))
        && !f.exec(QStringLiteral("ALTER TABLE menu DROP COLUMN is_mod")))
        return false;
    return f.end(QStringLiteral("up"));
}

// Nothing is undone; the step logs this and reports success without start() or end().
bool SchemaCleanupMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("SchemaCleanupMigration::down"), __FILE__);
    f.log(QStringLiteral("[DB] op=migrate msg=SchemaCleanupMigration:down noop"), LogLevel::Debug);
    return true;
}
