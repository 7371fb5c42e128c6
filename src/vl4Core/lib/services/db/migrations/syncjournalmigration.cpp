/*
 * Upgrades the `sync` table in place and can take its columns and indexes away again. up() adds
 * the missing columns, then repairs the rows so that a unique index on uuid can be built, and
 * stops at the first statement that fails. down() carries on past failing statements; the rows
 * merged by up() do not come back.
 */
#include "services/db/migrations/syncjournalmigration.h"

#include "services/db/migrations/migrationframe.h"

QString SyncJournalMigration::name() const
{
    return QStringLiteral("SyncJournalMigration");
}

bool SyncJournalMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("SyncJournalMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    const QList<std::pair<QString, QString>> columns = {
        {QStringLiteral("origin"), QStringLiteral("TEXT")},
        {QStringLiteral("master_seq"), QStringLiteral("INTEGER")},
        {QStringLiteral("upload_error"), QStringLiteral("TEXT")},
    };
    for (const auto &[column, type] : columns) {
        // SQLite has no IF NOT EXISTS for ADD COLUMN, so the check is what lets a repeated run
        // pass over columns already there.
        if (!f.columnExists(QStringLiteral("sync"), column)
            && !f.exec(QStringLiteral("ALTER TABLE `sync` ADD COLUMN %1 %2").arg(column, type)))
            return false;
    }
    // The order matters. Rows without a uuid get a random one first, or GROUP BY would take the
    // NULL ones for copies of one entry. The flag moves before the copies go: if rows 3 and 7
    // share a uuid with is_sync 1 and 0, row 3 becomes 0 and row 7 is deleted. The unique index
    // comes after that, since duplicates would make it fail.
    const char *const statements[] = {
        "UPDATE sync SET uuid = lower(hex(randomblob(16))) WHERE uuid IS NULL OR uuid = ''",
        // Of the copies of one entry the oldest row survives, undelivered when any copy was.
        "UPDATE sync SET is_sync = 0 WHERE id IN ( SELECT MIN(id) FROM sync GROUP BY uuid HAVING MIN(is_sync) = 0)",
        "DELETE FROM sync WHERE id NOT IN (SELECT MIN(id) FROM sync GROUP BY uuid)",
        "CREATE UNIQUE INDEX IF NOT EXISTS sync_uuid ON sync (uuid)",
        "CREATE INDEX IF NOT EXISTS sync_unsent ON sync (id) WHERE is_sync = 0",
        "CREATE INDEX IF NOT EXISTS sync_entity_uuid ON sync (entity_uuid)",
    };
    for (const char *sql : statements) {
        if (!f.exec(QString::fromLatin1(sql)))
            return false;
    }
    return f.end(QStringLiteral("up"));
}

bool SyncJournalMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("SyncJournalMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    for (const char *sql : {"DROP INDEX IF EXISTS sync_uuid", "DROP INDEX IF EXISTS sync_unsent",
                            "DROP INDEX IF EXISTS sync_entity_uuid", "ALTER TABLE `sync` DROP COLUMN origin",
                            "ALTER TABLE `sync` DROP COLUMN master_seq", "ALTER TABLE `sync` DROP COLUMN upload_error"})
        f.execIgnoringResult(QString::fromLatin1(sql));
    return f.end(QStringLiteral("down"));
}
