#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the warehouse tables and the queue of REST documents.
class WarehouseMigration : public StatementMigration
{
public:
    WarehouseMigration();
};
