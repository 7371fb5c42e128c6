#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds who put a menu item on the favourites or the stop list, and when. Its stored name is the one
// of the favourite flags step, so the two run or are skipped together.
class MenuStoppedFavoriteFields : public StatementMigration
{
public:
    MenuStoppedFavoriteFields();
};
