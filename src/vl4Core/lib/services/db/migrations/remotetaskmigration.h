#pragma once

#include "services/db/migrations/statementmigration.h"

// Turns the table of raw fiscal-register commands into `kkt_task_raw` and creates the queue of fiscal
// tasks that the hub hands out, with the register's shift state.
class RemoteTaskMigration : public StatementMigration
{
public:
    RemoteTaskMigration();
    bool down(const QSqlDatabase &db) override;

    static QString createTaskTableSql();
};
