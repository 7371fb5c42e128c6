#include "services/db/migrations/nplusdiscountmigration.h"

NPlusDiscountMigration::NPlusDiscountMigration()
    : StatementMigration(
          {QStringLiteral("NPlusDiscountMigration"), QStringLiteral("NPlusDiscountMigration"), QStringLiteral("NPlusDiscountMigration"), __FILE__},
          {
              " CREATE TABLE IF NOT EXISTS menu_group (  uuid TEXT NOT NULL,  name TEXT,  type TEXT,"
                  "  is_to_all BOOLEAN,  created_by INTEGER,  created_at TEXT NOT NULL,  updated_at TEXT,"
                  "  deleted_at TEXT DEFAULT NULL,  UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              " CREATE TABLE IF NOT EXISTS menu_group_rule (  uuid TEXT NOT NULL,  owner_uuid TEXT,"
                  "  owner_type TEXT,  is_include INTEGER,  menu_category_uuid TEXT,  menu_uuid TEXT,"
                  "  recipe_uuid TEXT,  created_by INTEGER,  created_at TEXT NOT NULL,  updated_at TEXT,"
                  "  deleted_at TEXT DEFAULT NULL,  UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              " CREATE TABLE IF NOT EXISTS n_plus_one_to_client (  uuid TEXT NOT NULL,"
                  "  discount_uuid TEXT NOT NULL,  client_uuid TEXT NOT NULL,  total_quantity NUMERIC,"
                  "  remain_quantity NUMERIC,  created_at TEXT NOT NULL,  updated_at TEXT,"
                  "  UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "ALTER TABLE discount ADD COLUMN menu_group_uuid TEXT;",
              "ALTER TABLE discount ADD COLUMN n_plus_one_quantity NUMERIC;",
              "ALTER TABLE discount ADD COLUMN is_to_all BOOLEAN;",
              "ALTER TABLE discount ADD COLUMN reward_is_to_all BOOLEAN;",
              "ALTER TABLE discount ADD COLUMN reward_menu_group_uuid TEXT;",
              "ALTER TABLE discount ADD COLUMN uuid TEXT;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE discount DROP COLUMN menu_group_uuid"),
              QStringLiteral("ALTER TABLE discount DROP COLUMN n_plus_one_quantity"),
              QStringLiteral("ALTER TABLE discount DROP COLUMN is_to_all"),
              QStringLiteral("ALTER TABLE discount DROP COLUMN reward_is_to_all"),
              QStringLiteral("ALTER TABLE discount DROP COLUMN reward_menu_group_uuid"),
              QStringLiteral("ALTER TABLE discount DROP COLUMN uuid"),
              QStringLiteral("DROP TABLE IF EXISTS menu_group"),
              QStringLiteral("DROP TABLE IF EXISTS menu_group_rule"),
              QStringLiteral("DROP TABLE IF EXISTS n_plus_one_to_client"),
          })
{
}
