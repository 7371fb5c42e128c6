#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the sort position of menu categories.
class SortMenuCategoriesMigration : public StatementMigration
{
public:
    SortMenuCategoriesMigration();
};
