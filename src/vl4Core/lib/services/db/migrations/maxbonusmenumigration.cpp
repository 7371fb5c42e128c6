#include "services/db/migrations/maxbonusmenumigration.h"

MaxBonusMenuMigration::MaxBonusMenuMigration()
    : StatementMigration(
          {QStringLiteral("MaxBonusMenuMigration"), QStringLiteral("MaxBonusMenuMigration"), QStringLiteral("MaxBonusMenuMigration"), __FILE__},
          {
              "ALTER TABLE menu ADD COLUMN background_color TEXT;",
              "ALTER TABLE menu ADD COLUMN max_discount_percent REAL;",
              "ALTER TABLE menu ADD COLUMN max_expense_bonus_percent REAL;",
              "ALTER TABLE menu ADD COLUMN max_replenishment_bonus_percent REAL;",
          },
          {
              QStringLiteral("ALTER TABLE menu DROP COLUMN background_color;"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN max_discount_percent;"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN max_expense_bonus_percent;"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN max_replenishment_bonus_percent;"),
          })
{
}
