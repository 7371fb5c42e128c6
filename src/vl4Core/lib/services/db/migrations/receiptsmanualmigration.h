#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the receipts entered by hand, the payment slip text and the fiscal data of a manual receipt.
class ReceiptsManualMigration : public StatementMigration
{
public:
    ReceiptsManualMigration();
};
