#include "services/db/migrations/kktbyuseridmigration.h"

KktByUserIdMigration::KktByUserIdMigration()
    : StatementMigration(
          {QStringLiteral("KktByUserIdMigration"), QStringLiteral("KktByUserIdMigration"), QStringLiteral("KktByUserIdMigration"), __FILE__},
          {
              "ALTER TABLE kkt ADD COLUMN fiscal_user_id INTEGER",
          },
          {
              QStringLiteral("ALTER TABLE kkt DROP COLUMN fiscal_user_id"),
          })
{
}
