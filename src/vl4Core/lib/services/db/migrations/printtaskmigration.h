#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the print task queue.
class PrintTaskMigration : public StatementMigration
{
public:
    PrintTaskMigration();
};
