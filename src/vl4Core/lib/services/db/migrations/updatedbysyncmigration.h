#pragma once

#include "services/db/migrations/statementmigration.h"

// Rebuilds the change journal with a row id and the author of each change.
class UpdatedBySyncMigration : public StatementMigration
{
public:
    UpdatedBySyncMigration();
};
