#include "services/db/migrations/maxlogsmigration.h"

MaxLogsMigration::MaxLogsMigration()
    : StatementMigration(
          {QStringLiteral("MaxLogsMigration"), QStringLiteral("MaxLogsMigration"), QStringLiteral("MaxAgeCheckMigration"), __FILE__},
          {
              " CREATE TABLE IF NOT EXISTS max_logs ( id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  "  uuid TEXT NOT NULL,  order_uuid TEXT NOT NULL,  request_id TEXT,  sign TEXT,"
                  "  session_id TEXT,  is_adult BOOLEAN,  response_is_ok BOOLEAN,  response_body TEXT,"
                  "  created_at INTEGER NOT NULL,  updated_at INTEGER NOT NULL,"
                  "  UNIQUE(uuid) ON CONFLICT REPLACE )",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS max_logs"),
          })
{
}
