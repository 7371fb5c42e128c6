/*
 * Supplies the statements that create and drop the table `docs_in_box_marking`.
 */
#include "services/db/migrations/dxbxmarkingmigration.h"

// Inserting an `id` that is already there replaces the whole old row instead of failing. `gtin`
// has no such rule, so several rows may share one.
DxbxMarkingMigration::DxbxMarkingMigration()
    : StatementMigration(
          {QStringLiteral("DxbxMarkingMigration"), QStringLiteral("DxbxMarkingMigration"), QStringLiteral("DxbxMarkingMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS docs_in_box_marking (id TEXT PRIMARY KEY,name TEXT,gtin TEXT,"
                  "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS docs_in_box_marking"),
          })
{
}
