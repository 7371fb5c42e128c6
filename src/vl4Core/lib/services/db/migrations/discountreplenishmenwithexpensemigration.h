#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds whether a discount replenishes bonuses on a sale paid partly with bonuses.
class DiscountReplenishmenWithExpenseMigration : public StatementMigration
{
public:
    DiscountReplenishmenWithExpenseMigration();
};
