#pragma once

#include "services/db/migrations/statementmigration.h"

// Ties receipt items to their discount and to the item a discount binds them to.
class DiscountParentItemMigration : public StatementMigration
{
public:
    DiscountParentItemMigration();
};
