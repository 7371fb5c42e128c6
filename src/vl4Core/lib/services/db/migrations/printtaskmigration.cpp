/*
 * Creates the printer_task table, which RemotePrinterTaskMigration later extends.
 */
#include "services/db/migrations/printtaskmigration.h"

// The down list is empty, so down runs no SQL and the table stays. is_completed has no default, so
// inserts must supply it.
PrintTaskMigration::PrintTaskMigration()
    : StatementMigration(
          {QStringLiteral("PrintTaskMigration"), QStringLiteral("PrintTaskMigration"), QStringLiteral("PrintTaskMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS printer_task (uuid TEXT PRIMARY KEY,name TEXT NOT NULL,"
                  "body TEXT NOT NULL,error_message TEXT,is_completed NUMERIC NOT NULL,completed_at INTEGER,"
                  "created_by INTEGER,created_at INTEGER NOT NULL,updated_at INTEGER,"
                  "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
          },
          {
          })
{
}
