#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the discount of a whole order.
class DiscountOrderMigration : public StatementMigration
{
public:
    DiscountOrderMigration();
};
