/*
 * Moves halls, tables and orders towards uuid links and adds the booking tables. It gives table
 * and hall their uuid columns, drops hall_id, adds a schedule to discount, rebuilds the order
 * table with a table_uuid column and finally sets last_update in config to 0. The reverse list
 * removes the two booking tables and the three uuid columns, and does not touch the rebuilt order
 * table.
 */
#include "services/db/migrations/bookingtablemigration.h"

// The order table is rebuilt by creating order_new, copying, dropping the old table and renaming,
// and this sequence must hold because the copy reads the old table. The INSERT names no target
// columns, so values are matched by position: the 24 selected values must stay in the order of the
// 24 columns of order_new. The fourth is an empty string for table_uuid, so copied orders start
// without a table. If two old rows share a uuid, the one copied later replaces the other. The
// names table and order are SQL keywords and need their quotes.
BookingTableMigration::BookingTableMigration()
    : StatementMigration(
          {QStringLiteral("BookingTableMigration"), QStringLiteral("BookingTableMigration"), QStringLiteral("BookingTableMigration"), __FILE__},
          {
              {" ALTER TABLE 'table'  ADD COLUMN uuid TEXT;", MigrationStatement::Outcome::ExaminedMsg},
              {" ALTER TABLE 'table'  ADD COLUMN hall_uuid TEXT;", MigrationStatement::Outcome::ExaminedMsg},
              {" ALTER TABLE hall  ADD COLUMN uuid TEXT;", MigrationStatement::Outcome::ExaminedMsg},
              {"ALTER TABLE `table` DROP COLUMN hall_id;", MigrationStatement::Outcome::ExaminedMsg},
              {" ALTER TABLE discount  ADD COLUMN schedule TEXT;", MigrationStatement::Outcome::ExaminedMsg},
              {"CREATE TABLE IF NOT EXISTS table_booking (uuid TEXT NOT NULL,order_uuid TEXT,"
                  "number_guests INTEGER,start_at TEXT,end_at TEXT,min_order_amount INTEGER,phone_number TEXT,"
                  "name TEXT,comment TEXT,created_by INTEGER,created_at TEXT NOT NULL,"
                  "updated_at TEXT NOT NULL,deleted_at TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)", MigrationStatement::Outcome::Ignored},
              {"CREATE TABLE IF NOT EXISTS `order_new` (id INTEGER,uuid TEXT NOT NULL,shift_uuid TEXT,"
                  "table_uuid TEXT,number TEXT,status TEXT DEFAULT 'created',source TEXT DEFAULT 'local',"
                  "source_type TEXT DEFAULT 'self',is_closed INTEGER DEFAULT 0,is_shipped INTEGER DEFAULT 0,"
                  "is_printed_predcheck INTEGER DEFAULT 0,is_delivery INTEGER DEFAULT 0,"
                  "is_paid INTEGER DEFAULT 0,comment TEXT,client_uuid TEXT,number_guests INTEGER,"
                  "discount_id INTEGER,discount_base_percent INTEGER,discount_base_sum INTEGER,"
                  "created_by INTEGER,created_at INTEGER,closed_at INTEGER,updated_at INTEGER,"
                  "deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)", MigrationStatement::Outcome::ExaminedMsg},
              {" INSERT INTO `order_new` SELECT  id, uuid, shift_uuid, '' as table_uuid, number, status,"
                  " source, source_type, is_closed, is_shipped, is_printed_predcheck, is_delivery, is_paid,"
                  " comment, client_uuid, number_guests, discount_id, discount_base_percent,"
                  " discount_base_sum, created_by, created_at, closed_at, updated_at,"
                  " deleted_at FROM `order`;", MigrationStatement::Outcome::ExaminedMsg},
              {" DROP TABLE `order`;", MigrationStatement::Outcome::ExaminedMsg},
              {" ALTER TABLE `order_new` RENAME TO `order`;", MigrationStatement::Outcome::ExaminedMsg},
              {"CREATE TABLE IF NOT EXISTS table_booking_to_table (uuid TEXT NOT NULL,"
                  "table_booking_uuid TEXT,table_uuid TEXT,created_by INTEGER,created_at TEXT NOT NULL,"
                  "updated_at TEXT NOT NULL,deleted_at TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)", MigrationStatement::Outcome::ExaminedMsg},
              {"UPDATE config SET value = 0 WHERE key = 'last_update'", MigrationStatement::Outcome::ExaminedMsg},
          },
          {
              QStringLiteral("DROP TABLE IF EXISTS `table_booking`"),
              QStringLiteral("DROP TABLE IF EXISTS `table_booking_to_table`"),
              QStringLiteral("ALTER TABLE 'table' DROP COLUMN uuid"),
              QStringLiteral("ALTER TABLE 'table' DROP COLUMN hall_uuid"),
              QStringLiteral("ALTER TABLE hall DROP COLUMN uuid"),
          })
{
}
