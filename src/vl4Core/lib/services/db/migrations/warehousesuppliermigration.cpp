/*
 * Creates the supplier table and sets the stored last_update back to 0; the way back drops the
 * table with its rows.
 */
#include "services/db/migrations/warehousesuppliermigration.h"

// Suppliers are unique by uuid, not by id: inserting a known uuid replaces the whole old row,
// including columns the insert does not name.
WarehouseSupplierMigration::WarehouseSupplierMigration()
    : StatementMigration(
          {QStringLiteral("WarehouseSupplierMigration"), QStringLiteral("WarehouseSupplierMigration"), QStringLiteral("WarehouseSupplierMigration"), __FILE__},
          {
              "CREATE TABLE IF NOT EXISTS supplier (id INTEGER,uuid TEXT,name TEXT,balance NUMERIC,"
                  "phone TEXT,inn TEXT,kpp TEXT,parent_id INTEGER,type TEXT,reverse_name TEXT,email TEXT,"
                  "firstname TEXT,lastname TEXT,patronymic TEXT,legal_address TEXT,post_address TEXT,"
                  "created_by INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                  "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS supplier"),
          })
{
}
