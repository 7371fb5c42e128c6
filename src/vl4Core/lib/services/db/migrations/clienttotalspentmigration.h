#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the total a client has spent.
class ClientTotalSpentMigration : public StatementMigration
{
public:
    ClientTotalSpentMigration();
};
