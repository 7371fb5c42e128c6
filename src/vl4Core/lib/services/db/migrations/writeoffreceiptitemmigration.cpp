/*
 * Adds an is_writeoff flag to receipt_item and drops it on the way back. The default of 0 makes
 * items already stored count as not written off.
 */
#include "services/db/migrations/writeoffreceiptitemmigration.h"

WriteOffReceiptItemMigration::WriteOffReceiptItemMigration()
    : StatementMigration(
          {QStringLiteral("WriteOffReceiptItemMigration"), QStringLiteral("WriteOffReceiptItemMigration"), QStringLiteral("WriteOffReceiptItemMigration"), __FILE__},
          {
              "ALTER TABLE receipt_item ADD COLUMN is_writeoff BOOLEAN DEFAULT 0;",
          },
          {
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN is_writeoff"),
          })
{
}
