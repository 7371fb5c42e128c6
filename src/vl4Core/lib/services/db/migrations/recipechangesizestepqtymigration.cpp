/*
 * Adds one nullable column to each of recipe_change_to_size, n_plus_one_to_client and receipt,
 * then sets last_update to 0.
 */
#include "services/db/migrations/recipechangesizestepqtymigration.h"

// The reset stands last so that a failed ALTER stops up before it. Down drops the three columns
// but does not restore the earlier last_update.
RecipeChangeSizeStepQtyMigration::RecipeChangeSizeStepQtyMigration()
    : StatementMigration(
          {QStringLiteral("RecipeChangeSizeStepQtyMigration"), QStringLiteral("RecipeChangeSizeStepQtyMigration"), QStringLiteral("RecipeChangeSizeStepQtyMigration"), __FILE__},
          {
              "ALTER TABLE `recipe_change_to_size` ADD COLUMN step_quantity NUMERIC;",
              "ALTER TABLE `n_plus_one_to_client` ADD COLUMN deleted_at TEXT;",
              "ALTER TABLE `receipt` ADD COLUMN return_uuid TEXT;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE `recipe_change_to_size` DROP COLUMN step_quantity"),
              QStringLiteral("ALTER TABLE `n_plus_one_to_client` DROP COLUMN deleted_at"),
              QStringLiteral("ALTER TABLE `receipt` DROP COLUMN return_uuid"),
          })
{
}
