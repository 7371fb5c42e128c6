/*
 * Creates the tables for manual receipts and their items, extends receipt_payment and
 * receipt_fiscal by one column each, and then sets last_update to 0. As the inherited up stops at
 * a failure, that reset is reached only when the four schema changes have succeeded.
 */
#include "services/db/migrations/receiptsmanualmigration.h"

// Down drops the two tables but leaves slip_text, receipt_manual_uuid and last_update as up set
// them. The created_at, updated_at and deleted_at columns are TEXT here, whereas
// ReceiptShiftUuidMigration declares them INTEGER for receipt.
ReceiptsManualMigration::ReceiptsManualMigration()
    : StatementMigration(
          {QStringLiteral("ReceiptsManualMigration"), QStringLiteral("ReceiptsManualMigration"), QStringLiteral("ReceiptsManualMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS receipt_manual_item (id INTEGER,uuid TEXT,"
                  "receipt_manual_uuid TEXT,nomenclature_uuid TEXT,name TEXT,price INTEGER,quantity INTEGER,"
                  "total INTEGER,vat TEXT,created_by INTEGER,created_at TEXT,updated_at TEXT,deleted_at TEXT,"
                  "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "CREATE TABLE IF NOT EXISTS receipt_manual (id INTEGER,uuid TEXT,shift_uuid TEXT,"
                  "legal_entity_uuid TEXT,invoice_uuid TEXT,type TEXT,taxation TEXT,correction_type TEXT,"
                  "correction_base_date TEXT,correction_base_number INTEGER,cash INTEGER,cashless INTEGER,"
                  "other INTEGER,credit INTEGER,prepay INTEGER,total INTEGER,created_by INTEGER,"
                  "created_at TEXT,updated_at TEXT,deleted_at TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "ALTER TABLE `receipt_payment` ADD COLUMN slip_text TEXT;",
              "ALTER TABLE `receipt_fiscal` ADD COLUMN receipt_manual_uuid TEXT;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS receipt_manual_item"),
              QStringLiteral("DROP TABLE IF EXISTS receipt_manual"),
          })
{
}
