#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the colour of departments.
class DepartmentsColorMigration : public StatementMigration
{
public:
    DepartmentsColorMigration();
};
