/*
 * Adds min_price to receipt_item and then drops it from menu, without copying values.
 */
#include "services/db/migrations/receiptitemminpricemigration.h"

// Existing receipt items read 0. Down restores the menu column empty, because up discarded its
// prices.
ReceiptItemMinPriceMigration::ReceiptItemMinPriceMigration()
    : StatementMigration(
          {QStringLiteral("ReceiptItemMinPriceMigration"), QStringLiteral("ReceiptItemMinPriceMigration"), QStringLiteral("ReceiptItemMinPriceMigration"), __FILE__},
          {
              "ALTER TABLE receipt_item ADD COLUMN min_price INTEGER DEFAULT 0;",
              "ALTER TABLE menu DROP COLUMN min_price;",
          },
          {
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN min_price"),
              QStringLiteral("ALTER TABLE menu ADD COLUMN min_price NUMERIC"),
          })
{
}
