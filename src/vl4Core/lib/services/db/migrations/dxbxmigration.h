#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the documents of the EGAIS and marking document service and the EGAIS status of receipt items.
class DxbxMigration : public StatementMigration
{
public:
    DxbxMigration();
};
