#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the times at which receipt items became preparing and ready.
class ReceiptItemStatusAtMigration : public StatementMigration
{
public:
    ReceiptItemStatusAtMigration();
};
