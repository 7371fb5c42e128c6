/*
 * Supplies the statements that create and drop the table `flow_commands_hash`.
 */
#include "services/db/migrations/flowcommandshashmigration.h"

// `id` is assigned by SQLite and never reused. Nothing else is unique, so the same flow, command
// and entity can have several rows. The four NOT NULL texts must be given on insert; `is_finished`
// then starts at 0 and both error columns at NULL.
FlowCommandsHashMigration::FlowCommandsHashMigration()
    : StatementMigration(
          {QStringLiteral("FlowCommandsHashMigration"), QStringLiteral("FlowCommandsHashMigration"), QStringLiteral("FlowCommandsHashMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS flow_commands_hash (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  "flow_name TEXT NOT NULL,command_name TEXT NOT NULL,entity_uuid TEXT NOT NULL,"
                  "flow_args TEXT NOT NULL,is_finished BOOLEAN DEFAULT FALSE,error_message TEXT,"
                  "error_description TEXT)",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS flow_commands_hash"),
          })
{
}
