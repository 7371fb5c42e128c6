#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the log of buyer age checks.
class MaxLogsMigration : public StatementMigration
{
public:
    MaxLogsMigration();
};
