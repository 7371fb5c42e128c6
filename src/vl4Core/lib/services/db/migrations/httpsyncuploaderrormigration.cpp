/*
 * Adds one nullable text column to `http_sync` and can remove it again. Both directions run inside
 * a MigrationFrame, between start() and end(), and both tolerate a table that is already in the
 * wanted state.
 */
#include "services/db/migrations/httpsyncuploaderrormigration.h"

#include "services/db/migrations/migrationframe.h"

QString HttpSyncUploadErrorMigration::name() const
{
    return QStringLiteral("HttpSyncUploadErrorMigration");
}

bool HttpSyncUploadErrorMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("HttpSyncUploadErrorMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    // The column test comes first because SQLite rejects a duplicate ADD COLUMN. If the column
    // exists, exec() is skipped and up() goes straight to end().
    if (!f.columnExists(QStringLiteral("http_sync"), QStringLiteral("upload_error"))
        && !f.exec(QStringLiteral("ALTER TABLE `http_sync` ADD COLUMN upload_error TEXT")))
        return false;
    return f.end(QStringLiteral("up"));
}

bool HttpSyncUploadErrorMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("HttpSyncUploadErrorMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    // A failed drop, for instance because the column is already gone, does not stop the step; the
    // result of down() comes from end() alone.
    f.execIgnoringResult(QStringLiteral("ALTER TABLE `http_sync` DROP COLUMN upload_error"));
    return f.end(QStringLiteral("down"));
}
