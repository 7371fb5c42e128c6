#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the MQTT journal of older versions (dropped again by the schema clean-up).
class MqttSyncMigration : public StatementMigration
{
public:
    MqttSyncMigration();
};
