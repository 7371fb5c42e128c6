/*
 * Creates the receipt_item_status_at table through StatementMigration, and down drops it with its
 * rows.
 */
#include "services/db/migrations/receiptitemstatusatmigration.h"

// preparing_at and ready_at may stay NULL, but created_at and updated_at must be given. Writing a
// known uuid again replaces the whole row, including both times.
ReceiptItemStatusAtMigration::ReceiptItemStatusAtMigration()
    : StatementMigration(
          {QStringLiteral("ReceiptItemStatusAtMigration"), QStringLiteral("ReceiptItemStatusAtMigration"), QStringLiteral("ReceiptItemStatusAtMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS receipt_item_status_at (id INTEGER,uuid TEXT,"
                  "receipt_item_uuid TEXT,preparing_at INTEGER,ready_at INTEGER,created_by INTEGER,"
                  "created_at INTEGER NOT NULL,updated_at INTEGER NOT NULL,deleted_at INTEGER,"
                  "UNIQUE (\"uuid\") ON CONFLICT REPLACE)",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS receipt_item_status_at"),
          })
{
}
