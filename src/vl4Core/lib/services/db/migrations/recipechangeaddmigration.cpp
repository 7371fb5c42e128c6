/*
 * Adds seven columns across receipt_item_recipe_change, recipe_item and recipe_change, using the
 * inherited up and down of StatementMigration.
 */
#include "services/db/migrations/recipechangeaddmigration.h"

// In existing rows is_removed and can_remove read 0, and the other five columns are NULL. Down
// ignores each result, so it also copes with a database that has only some of the columns: with
// just the four of receipt_item_recipe_change present, those are dropped, the remaining three
// statements fail without effect, and the step still reaches end(). A column added to the up list
// needs its own DROP in the down list.
RecipeChangeAddMigration::RecipeChangeAddMigration()
    : StatementMigration(
          {QStringLiteral("RecipeChangeAddMigration"), QStringLiteral("RecipeChangeAddMigration"), QStringLiteral("RecipeChangeAddMigration"), __FILE__},
          {
              "ALTER TABLE `receipt_item_recipe_change` ADD COLUMN removed_nomenclature_uuid TEXT;",
              "ALTER TABLE `receipt_item_recipe_change` ADD COLUMN removed_nomenclature_recipe_uuid TEXT;",
              "ALTER TABLE `receipt_item_recipe_change` ADD COLUMN is_removed BOOLEAN DEFAULT 0;",
              "ALTER TABLE `receipt_item_recipe_change` ADD COLUMN step_quantity NUMERIC;",
              "ALTER TABLE `recipe_item` ADD COLUMN can_remove BOOLEAN DEFAULT 0;",
              "ALTER TABLE `recipe_item` ADD COLUMN nomenclature_recipe_id INTEGER;",
              "ALTER TABLE `recipe_change` ADD COLUMN max_steps INTEGER;",
          },
          {
              QStringLiteral("ALTER TABLE `receipt_item_recipe_change` DROP COLUMN removed_nomenclature_uuid"),
              QStringLiteral("ALTER TABLE `receipt_item_recipe_change` DROP COLUMN removed_nomenclature_recipe_uuid"),
              QStringLiteral("ALTER TABLE `receipt_item_recipe_change` DROP COLUMN is_removed"),
              QStringLiteral("ALTER TABLE `receipt_item_recipe_change` DROP COLUMN step_quantity"),
              QStringLiteral("ALTER TABLE `recipe_item` DROP COLUMN can_remove"),
              QStringLiteral("ALTER TABLE `recipe_item` DROP COLUMN nomenclature_recipe_id"),
              QStringLiteral("ALTER TABLE `recipe_change` DROP COLUMN max_steps"),
          })
{
}
