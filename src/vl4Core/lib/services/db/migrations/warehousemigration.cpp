/*
 * Creates the tables for warehouses, their stock, write-off reasons, nomenclature categories and
 * packagings, and the http_sync queue. It also sets the stored last_update back to 0 and gives
 * nomenclature a base_price column. The way back drops the six tables together with their rows.
 */
#include "services/db/migrations/warehousemigration.h"

// In the tables with ON CONFLICT REPLACE, inserting a row whose key is already there deletes the
// old row and stores the new one, so columns the insert leaves out become NULL instead of keeping
// their old value. The key is uuid for warehouse and nomenclature_category, and id for the other
// three. http_sync has no such rule: its id is assigned on insert and the same uuid may occur
// twice.
WarehouseMigration::WarehouseMigration()
    : StatementMigration(
          {QStringLiteral("WarehouseMigration"), QStringLiteral("WarehouseMigration"), QStringLiteral("WarehouseMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS warehouse (id INTEGER,uuid TEXT,point_id INTEGER,"
                  "is_active BOOLEAN,name TEXT,address TEXT,created_by INTEGER,created_at INTEGER,"
                  "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "CREATE TABLE IF NOT EXISTS warehouse_remaining (id INTEGER,warehouse_id INTEGER,"
                  "nomenclature_id INTEGER,recipe_id INTEGER,quantity NUMERIC,price NUMERIC,amount NUMERIC,"
                  "critical_quantity NUMERIC,reserved_quantity NUMERIC,created_at INTEGER,updated_at INTEGER,"
                  "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)",
              "CREATE TABLE IF NOT EXISTS warehouse_writeoff_reason (id INTEGER,name TEXT,"
                  "created_by INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                  "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)",
              "CREATE TABLE IF NOT EXISTS http_sync (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  "uuid TEXT NOT NULL,entity_uuid TEXT NOT NULL,name TEXT NOT NULL,body TEXT NOT NULL,"
                  "is_sync NUMERIC NOT NULL,updated_by INTEGER,updated_at INTEGER)",
              "CREATE TABLE IF NOT EXISTS nomenclature_category (id INTEGER,uuid TEXT,parent_id TEXT,"
                  "name TEXT,image TEXT,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                  "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "CREATE TABLE IF NOT EXISTS nomenclature_packaging (id INTEGER,nomenclature_id INTEGER,"
                  "name TEXT,multiplier NUMERIC,created_by INTEGER,created_at INTEGER,updated_at INTEGER,"
                  "deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
              "ALTER TABLE nomenclature ADD COLUMN base_price INTEGER;",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS warehouse"),
              QStringLiteral("DROP TABLE IF EXISTS warehouse_remaining"),
              QStringLiteral("DROP TABLE IF EXISTS warehouse_writeoff_reason"),
              QStringLiteral("DROP TABLE IF EXISTS nomenclature_category"),
              QStringLiteral("DROP TABLE IF EXISTS nomenclature_packaging"),
              QStringLiteral("DROP TABLE IF EXISTS http_sync"),
          })
{
}
