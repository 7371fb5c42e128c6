#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the progress table of flow commands.
class FlowCommandsHashMigration : public StatementMigration
{
public:
    FlowCommandsHashMigration();
};
