#pragma once

#include "services/db/migrations/statementmigration.h"

// Gives acquiring terminals their legal entity.
class AcquiringMigration : public StatementMigration
{
public:
    AcquiringMigration();
};
