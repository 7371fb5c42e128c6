/*
 * Extends warehouse_writeoff_reason with a uuid and two usage flags, and swaps the deleted_reason
 * text of receipt_item for the uuid of a reason. The stored last_update is set back to 0 as well.
 */
#include "services/db/migrations/writeoffreasonmigration.h"

// Through the defaults, reasons already stored count as usable for write-offs (1) but not for
// receipt items (0), and their uuid is NULL. The texts in deleted_reason are lost: the way back
// adds the column again, but empty.
WriteoffReasonMigration::WriteoffReasonMigration()
    : StatementMigration(
          {QStringLiteral("WriteoffReasonMigration"), QStringLiteral("WriteoffReasonMigration"), QStringLiteral("WriteoffReasonMigration"), __FILE__},
          {
              "ALTER TABLE warehouse_writeoff_reason ADD COLUMN uuid TEXT;",
              "ALTER TABLE warehouse_writeoff_reason ADD COLUMN for_writeoff BOOLEAN DEFAULT 1;",
              "ALTER TABLE warehouse_writeoff_reason ADD COLUMN for_receipt_item BOOLEAN DEFAULT 0;",
              "ALTER TABLE receipt_item ADD COLUMN warehouse_writeoff_reason_uuid TEXT DEFAULT NULL;",
              "ALTER TABLE receipt_item DROP COLUMN deleted_reason;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE warehouse_writeoff_reason DROP COLUMN uuid;"),
              QStringLiteral("ALTER TABLE warehouse_writeoff_reason DROP COLUMN for_writeoff;"),
              QStringLiteral("ALTER TABLE warehouse_writeoff_reason DROP COLUMN for_receipt_item;"),
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN warehouse_writeoff_reason_uuid;"),
              QStringLiteral("ALTER TABLE receipt_item ADD COLUMN deleted_reason TEXT;"),
          })
{
}
