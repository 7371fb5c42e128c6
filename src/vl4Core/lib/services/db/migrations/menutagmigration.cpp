#include "services/db/migrations/menutagmigration.h"

#include "services/db/migrations/migrationframe.h"

QString MenuTagMigration::name() const
{
    return QStringLiteral("MenuTagMigration");
}

bool MenuTagMigration::createTables(QSqlQuery &query)
{
    const char *const statements[] = {
        "CREATE TABLE IF NOT EXISTS menu_tag_group (uuid TEXT NOT NULL, name TEXT, menu_group_uuid TEXT, "
        "is_to_all BOOLEAN DEFAULT 0, is_multiple BOOLEAN DEFAULT 1, sort_position INTEGER DEFAULT 0, created_by INTEGER, "
        "created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)",
        "CREATE TABLE IF NOT EXISTS menu_tag (uuid TEXT NOT NULL, menu_tag_group_uuid TEXT, name TEXT, "
        "sort_position INTEGER DEFAULT 0, created_at TEXT, updated_at TEXT, deleted_at TEXT, "
        "UNIQUE(uuid) ON CONFLICT REPLACE)",
        "CREATE TABLE IF NOT EXISTS receipt_item_tag (uuid TEXT NOT NULL, receipt_item_uuid TEXT, menu_tag_uuid TEXT, "
        "name TEXT, created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)",
        "CREATE INDEX IF NOT EXISTS receipt_item_tag_receipt_item_uuid ON receipt_item_tag (receipt_item_uuid)",
    };
    for (const char *sql : statements) {
        if (!query.exec(QString::fromLatin1(sql)))
            return false;
    }
    return true;
}

bool MenuTagMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("MenuTagMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    if (!createTables(f.query())) {
        f.reportError();
        return false;
    }
    if (!f.resetSyncMarks())
        return false;
    return f.end(QStringLiteral("up"));
}

bool MenuTagMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("MenuTagMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    for (const char *sql : {"DROP INDEX IF EXISTS receipt_item_tag_receipt_item_uuid", "DROP TABLE IF EXISTS receipt_item_tag",
                            "DROP TABLE IF EXISTS menu_tag", "DROP TABLE IF EXISTS menu_tag_group"})
        f.execIgnoringResult(QString::fromLatin1(sql));
    return f.end(QStringLiteral("down"));
}
