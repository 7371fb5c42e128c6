/*
 * Replaces the barcode table with an empty one and sets last_update in config to 0; the reverse
 * list is empty, so the old rows are not brought back.
 */
#include "services/db/migrations/barcodenomenclaturemigration.h"

// The drop has to come first: CREATE TABLE IF NOT EXISTS would keep a table that is still there,
// old columns included.
BarcodeNomenclatureMigration::BarcodeNomenclatureMigration()
    : StatementMigration(
          {QStringLiteral("BarcodeNomenclatureMigration"), QStringLiteral("BarcodeNomenclatureMigration"), QStringLiteral("BarcodeNomenclatureMigration"), __FILE__},
          {
              {"DROP TABLE IF EXISTS barcode", MigrationStatement::Outcome::Ignored},
              "CREATE TABLE IF NOT EXISTS barcode (id INTEGER,menu_id INTEGER,nomenclature_id INTEGER,"
                  "barcode TEXT NOT NULL,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                  "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)",
              " UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
          })
{
}
