/*
 * Gives `order` three discount columns and resets the `last_update` mark in `config`; the reverse
 * list removes the columns but leaves the mark as it is.
 */
#include "services/db/migrations/discountordermigration.h"

// The backticks are needed because ORDER is an SQL keyword. Existing orders get NULL in all three
// columns. `config.value` is a TEXT column, so the 0 is stored as '0'; without a `last_update` row
// the UPDATE changes nothing and still succeeds.
DiscountOrderMigration::DiscountOrderMigration()
    : StatementMigration(
          {QStringLiteral("DiscountOrderMigration"), QStringLiteral("DiscountOrderMigration"), QStringLiteral("DiscountOrderMigration"), __FILE__},
          {
              "ALTER TABLE `order` ADD COLUMN discount_id INTEGER;",
              "ALTER TABLE `order` ADD COLUMN discount_base_percent INTEGER;",
              "ALTER TABLE `order` ADD COLUMN discount_base_sum INTEGER;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE `order` DROP COLUMN discount_id"),
              QStringLiteral("ALTER TABLE `order` DROP COLUMN discount_base_percent"),
              QStringLiteral("ALTER TABLE `order` DROP COLUMN discount_base_sum"),
          })
{
}
