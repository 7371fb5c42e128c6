#pragma once

#include "services/db/migrations/statementmigration.h"

// The initial schema of the point database: 46 tables in their first form.
class InitMigration : public StatementMigration
{
public:
    InitMigration();
};
