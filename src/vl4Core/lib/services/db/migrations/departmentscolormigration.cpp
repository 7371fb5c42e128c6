/*
 * Hands the base class one statement that adds a column to `department` and one that takes it away
 * again.
 */
#include "services/db/migrations/departmentscolormigration.h"

// Rows already stored get NULL as their colour. SQLite refuses to add a column that exists, so the
// statement works once per table.
DepartmentsColorMigration::DepartmentsColorMigration()
    : StatementMigration(
          {QStringLiteral("DepartmentsColorMigration"), QStringLiteral("DepartmentsColorMigration"), QStringLiteral("DepartmentsColorMigration"), __FILE__},
          {
              "ALTER TABLE department ADD COLUMN color TEXT;",
          },
          {
              QStringLiteral("ALTER TABLE department DROP COLUMN color"),
          })
{
}
