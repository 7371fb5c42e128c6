#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the scale name and value of nomenclature items.
class NomenclatureScaleMigration : public StatementMigration
{
public:
    NomenclatureScaleMigration();
};
