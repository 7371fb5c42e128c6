#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds menu groups, their rules and the clients' n+1 promotions, with the promotion columns and the
// uuid of discounts.
class NPlusDiscountMigration : public StatementMigration
{
public:
    NPlusDiscountMigration();
};
