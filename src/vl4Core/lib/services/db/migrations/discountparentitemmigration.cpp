/*
 * Adds two text links to `receipt_item` and then resets the `last_update` mark; going back drops
 * the two columns only.
 */
#include "services/db/migrations/discountparentitemmigration.h"

// Both columns are nullable and carry no foreign key, so existing items hold NULL and SQLite does
// not check that a stored uuid belongs to a real item or discount.
DiscountParentItemMigration::DiscountParentItemMigration()
    : StatementMigration(
          {QStringLiteral("DiscountParentItemMigration"), QStringLiteral("DiscountParentItemMigration"), QStringLiteral("DiscountParentItemMigration"), __FILE__},
          {
              "ALTER TABLE receipt_item ADD COLUMN discount_parent_receipt_item_uuid TEXT",
              "ALTER TABLE receipt_item ADD COLUMN discount_uuid TEXT",
              " UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN discount_parent_receipt_item_uuid"),
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN discount_uuid"),
          })
{
}
