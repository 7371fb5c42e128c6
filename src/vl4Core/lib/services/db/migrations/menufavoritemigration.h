#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the favourite and stop-list flags of menu items.
class MenuFavoriteMigration : public StatementMigration
{
public:
    MenuFavoriteMigration();
};
