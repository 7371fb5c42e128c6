#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the remaining marked goods per GTIN and the marking columns of barcodes.
class BarcodeTruesignMigration : public StatementMigration
{
public:
    BarcodeTruesignMigration();
};
