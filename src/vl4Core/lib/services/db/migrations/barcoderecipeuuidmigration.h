#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the recipe of a barcode.
class BarcodeRecipeUuidMigration : public StatementMigration
{
public:
    BarcodeRecipeUuidMigration();
};
