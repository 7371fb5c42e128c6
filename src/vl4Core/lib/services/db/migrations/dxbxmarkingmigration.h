#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the marked products known to the document service.
class DxbxMarkingMigration : public StatementMigration
{
public:
    DxbxMarkingMigration();
};
