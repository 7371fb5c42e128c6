/*
 * Extends printer_task with printer, terminal, status and attempt columns, then derives the status
 * of the rows already stored. The table must exist, as PrintTaskMigration creates it.
 */
#include "services/db/migrations/remoteprintertaskmigration.h"

// SQLite demands a non-null default for a NOT NULL column added to a table, so old rows first read
// 'done' and 1 attempt. The UPDATE must follow the ADD of status: a row with is_completed 1 stays
// 'done', one with 0 becomes 'error'.
RemotePrinterTaskMigration::RemotePrinterTaskMigration()
    : StatementMigration(
          {QStringLiteral("RemotePrinterTaskMigration"), QStringLiteral("RemotePrinterTaskMigration"), QStringLiteral("RemotePrinterTaskMigration"), __FILE__},
          {
              "ALTER TABLE printer_task ADD COLUMN printer_uuid TEXT",
              "ALTER TABLE printer_task ADD COLUMN printer_name TEXT",
              "ALTER TABLE printer_task ADD COLUMN terminal_user_id INTEGER",
              "ALTER TABLE printer_task ADD COLUMN created_terminal_user_id INTEGER",
              "ALTER TABLE printer_task ADD COLUMN status TEXT NOT NULL DEFAULT 'done'",
              "ALTER TABLE printer_task ADD COLUMN attempts INTEGER NOT NULL DEFAULT 1",
              "UPDATE printer_task SET status = CASE WHEN is_completed = 1 THEN 'done' ELSE 'error' END",
          },
          {
              QStringLiteral("ALTER TABLE printer_task DROP COLUMN attempts"),
              QStringLiteral("ALTER TABLE printer_task DROP COLUMN status"),
              QStringLiteral("ALTER TABLE printer_task DROP COLUMN created_terminal_user_id"),
              QStringLiteral("ALTER TABLE printer_task DROP COLUMN terminal_user_id"),
              QStringLiteral("ALTER TABLE printer_task DROP COLUMN printer_name"),
              QStringLiteral("ALTER TABLE printer_task DROP COLUMN printer_uuid"),
          })
{
}
