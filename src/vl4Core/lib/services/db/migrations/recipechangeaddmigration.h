#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds removed ingredients and modifier steps.
class RecipeChangeAddMigration : public StatementMigration
{
public:
    RecipeChangeAddMigration();
};
