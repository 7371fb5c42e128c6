#pragma once

#include "services/db/migrations/statementmigration.h"

// Makes print tasks a queue that the hub hands out: printer, terminals, status and attempts; old
// tasks get a final status.
class RemotePrinterTaskMigration : public StatementMigration
{
public:
    RemotePrinterTaskMigration();
};
