/*
 * Creates the barcode_truesign_remain table, adds six nullable columns to barcode and sets
 * last_update in config to 0; the reverse drops the table and the six columns.
 */
#include "services/db/migrations/barcodetruesignmigration.h"

// SQLite has no IF NOT EXISTS for ADD COLUMN, so running these statements twice on one table fails
// with a duplicate column; recording the step's name in the same transaction prevents that. In the
// new table a row inserted with an existing uuid replaces the old row whole, so columns left out
// of the insert become NULL instead of keeping their values.
BarcodeTruesignMigration::BarcodeTruesignMigration()
    : StatementMigration(
          {QStringLiteral("BarcodeTruesignMigration"), QStringLiteral("BarcodeTruesignMigration"), QStringLiteral("BarcodeTruesignMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS barcode_truesign_remain (uuid TEXT NOT NULL,"
                  " legal_entity_uuid TEXT NOT NULL, gtin TEXT, remain_quantity NUMERIC,"
                  " remain_updated_at TEXT, created_by INTEGER, created_at TEXT NOT NULL,"
                  " updated_at TEXT NOT NULL, UNIQUE(uuid) ON CONFLICT REPLACE)",
              "ALTER TABLE `barcode` ADD COLUMN menu_uuid TEXT;",
              "ALTER TABLE `barcode` ADD COLUMN nomenclature_uuid TEXT;",
              "ALTER TABLE `barcode` ADD COLUMN comment TEXT;",
              "ALTER TABLE `barcode` ADD COLUMN is_main BOOLEAN;",
              "ALTER TABLE `barcode` ADD COLUMN from_truesign BOOLEAN;",
              "ALTER TABLE `barcode` ADD COLUMN created_by INTEGER;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS barcode_truesign_remain"),
              QStringLiteral("ALTER TABLE `barcode` DROP COLUMN menu_uuid"),
              QStringLiteral("ALTER TABLE `barcode` DROP COLUMN nomenclature_uuid"),
              QStringLiteral("ALTER TABLE `barcode` DROP COLUMN comment"),
              QStringLiteral("ALTER TABLE `barcode` DROP COLUMN is_main"),
              QStringLiteral("ALTER TABLE `barcode` DROP COLUMN from_truesign"),
              QStringLiteral("ALTER TABLE `barcode` DROP COLUMN created_by"),
          })
{
}
