#pragma once

#include "services/db/migrations/statementmigration.h"

// Rebuilds the receipt table so that a receipt may exist without a shift.
class ReceiptShiftUuidMigration : public StatementMigration
{
public:
    ReceiptShiftUuidMigration();
    bool down(const QSqlDatabase &db) override;
};
