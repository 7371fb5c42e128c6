/*
 * Creates the table `docs_in_box` and widens `receipt_item` with two text columns, so
 * `receipt_item` has to exist before this step runs.
 */
#include "services/db/migrations/dxbxmigration.h"

// IF NOT EXISTS covers the table only; the two ALTER statements fail if their column is already
// there. A second insert with the same `uuid` replaces the whole row, so a column left out of it,
// such as `answer`, becomes NULL.
DxbxMigration::DxbxMigration()
    : StatementMigration(
          {QStringLiteral("DxbxMigration"), QStringLiteral("DxbxMigration"), QStringLiteral("DxbxMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS docs_in_box (uuid TEXT PRIMARY KEY,operation TEXT,"
                  "receipt_uuid TEXT,body TEXT,legal_entity_id INTEGER,nomenclature_id INTEGER,"
                  "dxbx_item_uuid TEXT,receipt_item_uuid TEXT,receipt_identity_uuid TEXT,is_send BOOLEAN,"
                  "answer TEXT,status TEXT,created_at TEXT,updated_at TEXT,deleted_at INTEGER,"
                  "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              " ALTER TABLE receipt_item ADD COLUMN egais_status TEXT; ",
              " ALTER TABLE receipt_item ADD COLUMN egais_description TEXT;",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS docs_in_box"),
          })
{
}
