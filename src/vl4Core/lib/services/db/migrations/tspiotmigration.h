#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the TS PIOT check status of receipt items.
class TsPiotMigration : public StatementMigration
{
public:
    TsPiotMigration();
};
