/*
 * Hands the base class two statements that add nullable text columns to receipt_item, and two that
 * drop them. Rows already stored read NULL in both columns until something fills them.
 */
#include "services/db/migrations/tspiotmigration.h"

TsPiotMigration::TsPiotMigration()
    : StatementMigration(
          {QStringLiteral("TsPiotMigration"), QStringLiteral("TsPiotMigration"), QStringLiteral("TsPiotMigration"), __FILE__},
          {
              "ALTER TABLE receipt_item ADD COLUMN tspiot_status TEXT;",
              "ALTER TABLE receipt_item ADD COLUMN tspiot_description TEXT;",
          },
          {
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN tspiot_status"),
              QStringLiteral("ALTER TABLE receipt_item DROP COLUMN tspiot_description"),
          })
{
}
