#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the background colour and the discount and bonus limits of menu items.
class MaxBonusMenuMigration : public StatementMigration
{
public:
    MaxBonusMenuMigration();
};
