#pragma once

#include "services/db/migrations/statementmigration.h"

// Names the legal entity of menu items and receipts by uuid instead of id.
class LegalEntityUuidMenuMigration : public StatementMigration
{
public:
    LegalEntityUuidMenuMigration();
};
