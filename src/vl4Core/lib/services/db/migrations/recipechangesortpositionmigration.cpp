/*
 * Adds sort_position to recipe_change and recipe_change_to through StatementMigration.
 */
#include "services/db/migrations/recipechangesortpositionmigration.h"

// Existing rows all start at 0, so they tie until positions are written; sorting by this column
// alone leaves their order undefined.
RecipeChangeSortPositionMigration::RecipeChangeSortPositionMigration()
    : StatementMigration(
          {QStringLiteral("RecipeChangeSortPositionMigration"), QStringLiteral("RecipeChangeSortPositionMigration"), QStringLiteral("RecipeChangeSortPositionMigration"), __FILE__},
          {
              "ALTER TABLE `recipe_change` ADD COLUMN sort_position INTEGER DEFAULT 0;",
              "ALTER TABLE `recipe_change_to` ADD COLUMN sort_position INTEGER DEFAULT 0;",
          },
          {
              QStringLiteral("ALTER TABLE `recipe_change` DROP COLUMN sort_position"),
              QStringLiteral("ALTER TABLE `recipe_change_to` DROP COLUMN sort_position"),
          })
{
}
