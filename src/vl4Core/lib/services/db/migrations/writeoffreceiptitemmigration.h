#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the write-off flag of receipt items.
class WriteOffReceiptItemMigration : public StatementMigration
{
public:
    WriteOffReceiptItemMigration();
};
