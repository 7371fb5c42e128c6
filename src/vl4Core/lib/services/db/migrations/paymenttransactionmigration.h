#pragma once

#include "services/db/migrations/statementmigration.h"

// Gives shift transactions their payment type.
class PaymentTransactionMigration : public StatementMigration
{
public:
    PaymentTransactionMigration();
};
