/*
 * Creates the recipe_additional_item table and resets the sync marks, reporting success only if
 * both work and the frame ends well. Down drops the table and leaves the marks alone.
 */
#include "services/db/migrations/recipeadditionalitemmigration.h"

#include "services/db/migrations/migrationframe.h"

QString RecipeAdditionalItemMigration::name() const
{
    return QStringLiteral("RecipeAdditionalItemMigration");
}

// uuid is required and unique, so a repeated uuid replaces the stored row. Both quantities default
// to 0 and sort_position to 1.
QString RecipeAdditionalItemMigration::createTableSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS recipe_additional_item (uuid TEXT NOT NULL, recipe_uuid TEXT, nomenclature_uuid TEXT, "
        "quantity NUMERIC DEFAULT 0, quantity_in NUMERIC DEFAULT 0, sort_position INTEGER DEFAULT 1, created_by INTEGER, "
        "created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)");
}

bool RecipeAdditionalItemMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("RecipeAdditionalItemMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    // The || skips the reset when the table could not be created, and either failure returns
    // without calling end().
    if (!f.exec(createTableSql()) || !f.resetSyncMarks())
        return false;
    return f.end(QStringLiteral("up"));
}

bool RecipeAdditionalItemMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("RecipeAdditionalItemMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    f.execIgnoringResult(QStringLiteral("DROP TABLE IF EXISTS recipe_additional_item"));
    return f.end(QStringLiteral("down"));
}
