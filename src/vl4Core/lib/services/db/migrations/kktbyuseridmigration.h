#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the fiscal user of a fiscal register.
class KktByUserIdMigration : public StatementMigration
{
public:
    KktByUserIdMigration();
};
