/*
 * Adds a nullable sort_position to menu_category through StatementMigration; existing categories
 * hold NULL until a position is written, and down drops the column.
 */
#include "services/db/migrations/sortmenucategoriesmigration.h"

SortMenuCategoriesMigration::SortMenuCategoriesMigration()
    : StatementMigration(
          {QStringLiteral("SortMenuCategoriesMigration"), QStringLiteral("SortMenuCategoriesMigration"), QStringLiteral("SortMenuCategoriesMigration"), __FILE__},
          {
              " ALTER TABLE menu_category  ADD COLUMN sort_position INTEGER;",
          },
          {
              QStringLiteral("ALTER TABLE menu_category DROP COLUMN sort_position"),
          })
{
}
