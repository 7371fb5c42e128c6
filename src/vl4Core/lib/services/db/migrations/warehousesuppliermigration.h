/*
 * Declares the migration that creates and drops the supplier table.
 */
#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the suppliers.
class WarehouseSupplierMigration : public StatementMigration
{
public:
    WarehouseSupplierMigration();
};
