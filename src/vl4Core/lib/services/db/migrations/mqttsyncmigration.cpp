#include "services/db/migrations/mqttsyncmigration.h"

MqttSyncMigration::MqttSyncMigration()
    : StatementMigration(
          {QStringLiteral("MqttSyncMigration"), QStringLiteral("MqttSyncMigration"), QStringLiteral("MqttSyncMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS mqtt_sync (uuid TEXT NOT NULL,entity_uuid TEXT NOT NULL,"
                  "name TEXT NOT NULL,body TEXT NOT NULL,is_sync NUMERIC NOT NULL)",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS mqtt_sync"),
          })
{
}
