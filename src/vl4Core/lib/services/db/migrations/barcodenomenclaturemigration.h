#pragma once

#include "services/db/migrations/statementmigration.h"

// Recreates the barcode table so that a barcode may belong to a nomenclature item instead of a menu
// item. The barcodes arrive again with the next download.
class BarcodeNomenclatureMigration : public StatementMigration
{
public:
    BarcodeNomenclatureMigration();
};
