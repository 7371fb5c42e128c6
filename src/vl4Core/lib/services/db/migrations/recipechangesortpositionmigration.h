#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the display order of modifier groups and options.
class RecipeChangeSortPositionMigration : public StatementMigration
{
public:
    RecipeChangeSortPositionMigration();
};
