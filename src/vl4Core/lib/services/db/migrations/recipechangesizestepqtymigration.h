#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the step quantity per recipe size, the deletion time of n+1 promotions and the receipt a
// return receipt returns.
class RecipeChangeSizeStepQtyMigration : public StatementMigration
{
public:
    RecipeChangeSizeStepQtyMigration();
};
