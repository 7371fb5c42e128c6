/*
 * Supplies the statements that add one flag with a default to `discount` and remove it.
 */
#include "services/db/migrations/discountreplenishmenwithexpensemigration.h"

// Because of DEFAULT TRUE, discounts already stored read as 1 at once, not NULL; an explicit NULL
// is still accepted. The first of the three names is spelt differently from the other two, and
// these texts must not be aligned, since a recorded name is stored data.
DiscountReplenishmenWithExpenseMigration::DiscountReplenishmenWithExpenseMigration()
    : StatementMigration(
          {QStringLiteral("DiscountReplenishmenWithExpenseMigration"), QStringLiteral("DiscountReplenishmentWithExpenseMigration"), QStringLiteral("DiscountReplenishmentWithExpenseMigration"), __FILE__},
          {
              "ALTER TABLE `discount` ADD COLUMN is_replenishment_with_expense_bonus BOOLEAN DEFAULT TRUE",
          },
          {
              QStringLiteral("ALTER TABLE `discount` DROP COLUMN is_replenishment_with_expense_bonus;"),
          })
{
}
