#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the promo images of the order and queue screens.
class PromoImageMigration : public StatementMigration
{
public:
    PromoImageMigration();

    static QString createTableSql();
};
