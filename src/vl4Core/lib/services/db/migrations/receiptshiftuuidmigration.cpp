/*
 * Rebuilds the receipt table by creating receipt_new, copying the rows, dropping the old table and
 * renaming the new one. The inherited up runs these in order and stops at a failure, so the old
 * table is dropped only after the copy succeeded. Setting last_update to 0 comes last, once the
 * renamed table is in place.
 */
#include "services/db/migrations/receiptshiftuuidmigration.h"

// The INSERT names no target columns, so its SELECT must list them in exactly the order of the
// CREATE. shift_uuid may be NULL, but a row with a NULL uuid or order_uuid makes the copy fail
// before the DROP.
ReceiptShiftUuidMigration::ReceiptShiftUuidMigration()
    : StatementMigration(
          {QStringLiteral("ReceiptShiftUuidMigration"), QStringLiteral("ReceiptShiftUuidMigration"),
           QStringLiteral("ReceiptShiftUuidMigration"), __FILE__},
          {
              {"CREATE TABLE IF NOT EXISTS `receipt_new` (id INTEGER,uuid TEXT NOT NULL,shift_uuid TEXT,order_uuid TEXT NOT NULL,"
               "legal_entity_uuid TEXT,taxation TEXT,type TEXT,is_fiscal INTEGER DEFAULT 0,is_printed INTEGER DEFAULT 0,"
               "is_paid INTEGER DEFAULT 0,waiting_correction INTEGER DEFAULT 0,total_amount INTEGER DEFAULT 0,"
               "reset_amount INTEGER DEFAULT 0,discount_id INTEGER,discount_amount INTEGER,discount_base_percent INTEGER,"
               "discount_base_sum INTEGER,created_by INTEGER,created_at INTEGER,closed_at INTEGER,updated_at INTEGER,"
               "deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
               MigrationStatement::Outcome::ExaminedMsg},
              {" INSERT INTO `receipt_new` SELECT  id, uuid, shift_uuid, order_uuid, legal_entity_uuid, taxation, type, "
               "is_fiscal, is_printed, is_paid, waiting_correction, total_amount, reset_amount, discount_id, discount_amount, "
               "discount_base_percent, discount_base_sum, created_by, created_at, closed_at, updated_at, deleted_at FROM `receipt`;",
               MigrationStatement::Outcome::ExaminedMsg},
              {" DROP TABLE `receipt`;", MigrationStatement::Outcome::ExaminedMsg},
              {" ALTER TABLE `receipt_new` RENAME TO `receipt`;", MigrationStatement::Outcome::ExaminedMsg},
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {})
{
}

// After a complete up, receipt exists and receipt_new does not, so this changes nothing and the
// rebuilt table stays.
bool ReceiptShiftUuidMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f = frame(db, QStringLiteral("down"));
    f.start(QStringLiteral("down"));
    // Where the old table is already gone, the work table holds the only copy of the receipts:
    // it becomes the receipt table instead of being dropped.
    if (f.columnExists(QStringLiteral("receipt"), QStringLiteral("uuid")))
        f.execIgnoringResult(QStringLiteral("DROP TABLE IF EXISTS `receipt_new`"));
    else
        f.execIgnoringResult(QStringLiteral("ALTER TABLE `receipt_new` RENAME TO `receipt`"));
    return f.end(QStringLiteral("down"));
}
