/*
 * Creates and drops the order_screen_app table, driving a MigrationFrame directly instead of using
 * a statement list.
 */
#include "services/db/migrations/orderscreenappmigration.h"

#include "services/db/migrations/migrationframe.h"

QString OrderScreenAppMigration::name() const
{
    // The string lacks the "App" of the class name and also serves as the frame's label, while the
    // function names given to the frame keep the full class name.
    return QStringLiteral("OrderScreenMigration");
}

QString OrderScreenAppMigration::createTableSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS order_screen_app (uuid TEXT PRIMARY KEY,name TEXT,data TEXT,terminal_user_id INTEGER,"
        "created_by INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
        "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)");
}

bool OrderScreenAppMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("OrderScreenAppMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    const bool created = f.query().exec(createTableSql());
    // The frame is ended even when the CREATE failed; the step's result is that of the statement,
    // not of end().
    f.end(QStringLiteral("up"));
    return created;
}

bool OrderScreenAppMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("OrderScreenAppMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    f.execIgnoringResult(QStringLiteral("DROP TABLE IF EXISTS order_screen_app"));
    return f.end(QStringLiteral("down"));
}
