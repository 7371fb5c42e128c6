/*
 * Adds a recipe_uuid text column to barcode, NULL in existing rows, and sets last_update in config
 * to 0; the reverse drops the column but leaves last_update alone.
 */
#include "services/db/migrations/barcoderecipeuuidmigration.h"

BarcodeRecipeUuidMigration::BarcodeRecipeUuidMigration()
    : StatementMigration(
          {QStringLiteral("BarcodeRecipeUuidMigration"), QStringLiteral("BarcodeRecipeUuidMigration"), QStringLiteral("BarcodeRecipeUuidMigration"), __FILE__},
          {
              "ALTER TABLE barcode ADD COLUMN recipe_uuid TEXT;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE barcode DROP COLUMN recipe_uuid"),
          })
{
}
