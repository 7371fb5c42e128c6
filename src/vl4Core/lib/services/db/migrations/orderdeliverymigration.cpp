/*
 * Creates the order_delivery table and adds two origin columns to `order`, all through the
 * statement lists handed to StatementMigration, whose up stops at the first failure and whose down
 * ignores each result.
 */
#include "services/db/migrations/orderdeliverymigration.h"

// Orders that already exist read 'local' and 'self' from the column defaults. In order_delivery
// the id is a plain column; uniqueness rests on uuid, and inserting a known uuid replaces the row.
OrderDeliveryMigration::OrderDeliveryMigration()
    : StatementMigration(
          {QStringLiteral("OrderDeliveryMigration"), QStringLiteral("OrderDeliveryMigration"), QStringLiteral("OrderDeliveryMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS order_delivery (id INTEGER,uuid TEXT,order_uuid TEXT,"
                  "arrivement_date INTEGER,change INTEGER,additional_phone_numbers TEXT,client_name TEXT,"
                  "phone_number TEXT,pickup_code TEXT,real_phone_number TEXT,created_at INTEGER,"
                  "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "ALTER TABLE `order` ADD COLUMN source TEXT DEFAULT 'local';",
              "ALTER TABLE `order` ADD COLUMN source_type TEXT DEFAULT 'self';",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS order_delivery"),
              QStringLiteral("ALTER TABLE `order` DROP COLUMN source"),
              QStringLiteral("ALTER TABLE `order` DROP COLUMN source_type"),
          })
{
}
