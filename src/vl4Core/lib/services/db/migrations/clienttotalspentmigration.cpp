/*
 * Adds a nullable integer column total_spent to client, with a second statement that drops it
 * again; clients already stored read NULL there until a value is written.
 */
#include "services/db/migrations/clienttotalspentmigration.h"

ClientTotalSpentMigration::ClientTotalSpentMigration()
    : StatementMigration(
          {QStringLiteral("ClientTotalSpentMigration"), QStringLiteral("ClientTotalSpentMigration"), QStringLiteral("ClientTotalSpentMigration"), __FILE__},
          {
              "ALTER TABLE client ADD COLUMN total_spent INTEGER;",
          },
          {
              QStringLiteral("ALTER TABLE client DROP COLUMN total_spent"),
          })
{
}
