/*
 * Moves recipe_change from its old group column and tables to menu_group_uuid and is_to_all. Up
 * adds the new parts first and removes the old ones only after these additions and the sync mark
 * reset have succeeded.
 */
#include "services/db/migrations/recipechangemenugroupmigration.h"

#include "services/db/migrations/migrationframe.h"

QString RecipeChangeMenuGroupMigration::name() const
{
    return QStringLiteral("RecipeChangeMenuGroupMigration");
}

bool RecipeChangeMenuGroupMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("RecipeChangeMenuGroupMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    const QString table = QStringLiteral("recipe_change");
    // SQLite's ADD COLUMN has no IF NOT EXISTS, so the check lets up run on a table that already
    // has the column.
    if (!f.columnExists(table, QStringLiteral("menu_group_uuid"))
        && !f.exec(QStringLiteral("ALTER TABLE recipe_change ADD COLUMN menu_group_uuid TEXT")))
        return false;
    if (!f.columnExists(table, QStringLiteral("is_to_all"))
        && !f.exec(QStringLiteral("ALTER TABLE recipe_change ADD COLUMN is_to_all INTEGER DEFAULT 0")))
        return false;
    // IF NOT EXISTS covers only the index: menu_group_rule with both columns must already exist,
    // or the step fails here.
    if (!f.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS menu_group_rule_menu_owner ON menu_group_rule (menu_uuid, owner_uuid)")))
        return false;
    if (!f.resetSyncMarks())
        return false;
    // The old group ids are not copied into menu_group_uuid, so they are gone after this.
    if (f.columnExists(table, QStringLiteral("recipe_change_group_id"))
        && !f.exec(QStringLiteral("ALTER TABLE recipe_change DROP COLUMN recipe_change_group_id")))
        return false;
    if (!f.exec(QStringLiteral("DROP TABLE IF EXISTS recipe_change_group"))
        || !f.exec(QStringLiteral("DROP TABLE IF EXISTS recipe_change_group_rule")))
        return false;
    return f.end(QStringLiteral("up"));
}

// Removes only what up added; the old group column and the two group tables are not recreated.
bool RecipeChangeMenuGroupMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("RecipeChangeMenuGroupMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    for (const char *sql : {"DROP INDEX IF EXISTS menu_group_rule_menu_owner", "ALTER TABLE recipe_change DROP COLUMN menu_group_uuid",
                            "ALTER TABLE recipe_change DROP COLUMN is_to_all"})
        f.execIgnoringResult(QString::fromLatin1(sql));
    return f.end(QStringLiteral("down"));
}
