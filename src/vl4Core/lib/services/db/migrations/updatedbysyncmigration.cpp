/*
 * Replaces the `sync` table with a copy that has an autoincrement id and the columns updated_by
 * and updated_at.
 */
#include "services/db/migrations/updatedbysyncmigration.h"

// The rows are copied before the old table is dropped, and the drop frees the name for the rename.
// Copied rows get new ids and NULL in both updated columns.
UpdatedBySyncMigration::UpdatedBySyncMigration()
    : StatementMigration(
          {QStringLiteral("UpdatedBySyncMigration"), QStringLiteral("UpdatedBySyncMigration"), QStringLiteral("UpdatedBySyncMigration"), __FILE__},
          {
              " CREATE TABLE IF NOT EXISTS sync_rename ( id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " uuid TEXT NOT NULL, entity_uuid TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL,"
                  " is_sync NUMERIC NOT NULL, updated_by INTEGER, updated_at INTEGER );",
              " INSERT INTO sync_rename (uuid, entity_uuid, name, body, is_sync) SELECT uuid, entity_uuid,"
                  " name, body, is_sync FROM sync; ",
              " DROP TABLE sync;",
              " ALTER TABLE sync_rename RENAME TO sync; ",
          },
          {
          })
{
}
