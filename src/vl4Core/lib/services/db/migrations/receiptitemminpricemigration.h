#pragma once

#include "services/db/migrations/statementmigration.h"

// Moves the minimum price from menu items to receipt items.
class ReceiptItemMinPriceMigration : public StatementMigration
{
public:
    ReceiptItemMinPriceMigration();
};
