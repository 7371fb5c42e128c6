/*
 * Adds a nullable payment_type_id to shift_transaction through StatementMigration; rows stored
 * earlier hold NULL there, and down drops the column with its values.
 */
#include "services/db/migrations/paymenttransactionmigration.h"

PaymentTransactionMigration::PaymentTransactionMigration()
    : StatementMigration(
          {QStringLiteral("PaymentTransactionMigration"), QStringLiteral("PaymentTransactionMigration"), QStringLiteral("PaymentTransactionMigration"), __FILE__},
          {
              "ALTER TABLE shift_transaction ADD COLUMN payment_type_id INTEGER;",
          },
          {
              QStringLiteral("ALTER TABLE shift_transaction DROP COLUMN payment_type_id"),
          })
{
}
