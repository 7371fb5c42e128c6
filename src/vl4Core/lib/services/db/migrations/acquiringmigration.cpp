/*
 * Adds an integer legal_entity_id column to the acquiring table, which reads NULL in existing
 * rows, and lists dropping it as the reverse.
 */
#include "services/db/migrations/acquiringmigration.h"

AcquiringMigration::AcquiringMigration()
    : StatementMigration(
          {QStringLiteral("AcquiringMigration"), QStringLiteral("AcquiringMigration"), QStringLiteral("AcquiringMigration"), __FILE__},
          {
              " ALTER TABLE acquiring  ADD COLUMN legal_entity_id INTEGER;",
          },
          {
              QStringLiteral("ALTER TABLE acquiring DROP COLUMN legal_entity_id"),
          })
{
}
