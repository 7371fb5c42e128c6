#pragma once

#include "services/db/migrations/statementmigration.h"

// Makes write-off reasons usable for receipt items, which name their reason by uuid.
class WriteoffReasonMigration : public StatementMigration
{
public:
    WriteoffReasonMigration();
};
