/*
 * Builds the local SQLite schema in one step and can tear it down again. Going up, a list of
 * CREATE statements runs one by one, then the menu tag tables are made by their own migration's
 * code, and the first failure ends the run with false. Going down, a separate list of table names
 * is dropped and single failures are ignored. Both directions open a MigrationFrame on the given
 * database, run their SQL between its start and end, and return what end gives. The two lists are
 * kept by hand, so a table added to one belongs in the other too.
 */
#include "services/db/migrations/cumulativemigration.h"

#include "services/db/migrations/menutagmigration.h"
#include "services/db/migrations/migrationframe.h"
#include "services/db/migrations/orderscreenappmigration.h"
#include "services/db/migrations/promoimagemigration.h"
#include "services/db/migrations/recipeadditionalitemmigration.h"
#include "services/db/migrations/remotetaskmigration.h"

namespace {

// The creation statements, in creation order; the menu tag tables follow from their own step.
QStringList schemaStatements()
{
    // Each entry is one whole statement, and an index must come after its table: sync_unsent
    // placed before the CREATE of sync would fail on a new database. Adjacent literals join with
    // nothing between them, so the comma ending a piece is part of the SQL; without it,
    // "updated_at INTEGER" and "UNIQUE" would run together as "INTEGERUNIQUE". The names order and
    // table are SQL keywords and need their backticks. Four entries take their text from other
    // migrations, so a change to those tables is made there and not here.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS config (key TEXT PRIMARY KEY,value TEXT NOT NULL,updated_at INTEGER,"
                       "UNIQUE (\"key\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync (id INTEGER PRIMARY KEY AUTOINCREMENT,uuid TEXT NOT NULL,"
                       "entity_uuid TEXT NOT NULL,name TEXT NOT NULL,body TEXT NOT NULL,is_sync NUMERIC NOT NULL,"
                       "updated_by INTEGER,updated_at INTEGER,origin TEXT,master_seq INTEGER,upload_error TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS sync_uuid ON sync (uuid)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sync_unsent ON sync (id) WHERE is_sync = 0"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sync_entity_uuid ON sync (entity_uuid)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS migrations (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS chz_logs (req_id TEXT PRIMARY KEY,req_timestamp TEXT NOT NULL,"
                       "code TEXT NOT NULL,inst TEXT,version TEXT,is_sync INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS user_general (id INTEGER,firstname TEXT,lastname TEXT,patronymic TEXT,"
                       "pin TEXT,role_description TEXT,access TEXT,email TEXT,phone_number TEXT,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,is_active BOOLEAN,inn TEXT,tip_code TEXT,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS client (id INTEGER,uuid TEXT NOT NULL,is_active INTEGER NOT NULL,"
                       "firstname TEXT,lastname TEXT,patronymic TEXT,phone_number TEXT,is_male INTEGER NOT NULL,"
                       "comment TEXT,bonus_balance INTEGER,total_spent INTEGER,date_birth TEXT,email TEXT,"
                       "card_number TEXT,discount_id INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS menu_category (id INTEGER,uuid TEXT NOT NULL,parent_id TEXT,"
                       "name TEXT NOT NULL,image TEXT,icon TEXT,icon_color TEXT,background_color TEXT,"
                       "sort_position INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS menu (id INTEGER,uuid TEXT NOT NULL,category_id INTEGER,"
                       "department_id INTEGER,name TEXT NOT NULL,vat TEXT,taxation TEXT,price NUMERIC NOT NULL,"
                       "is_bulk BOOLEAN NOT NULL,is_active BOOLEAN NOT NULL,is_free_price BOOLEAN NOT NULL,"
                       "is_favorite BOOLEAN,is_stopped BOOLEAN,stopped_comment BOOLEAN,sort_position INTEGER NOT NULL,"
                       "image TEXT,icon TEXT,icon_color TEXT,background_color TEXT,protein NUMERIC,fat NUMERIC,"
                       "carbohydrate NUMERIC,kilocalories NUMERIC,description TEXT,compound TEXT,allergens TEXT,"
                       "nomenclature_id INTEGER,favorite_by INTEGER,favorite_at INTEGER,stopped_by INTEGER,"
                       "stopped_at INTEGER,max_discount_percent REAL,max_expense_bonus_percent REAL,"
                       "max_replenishment_bonus_percent REAL,created_at INTEGER NOT NULL,updated_at INTEGER NOT NULL,"
                       "deleted_at INTEGER,measurement TEXT,measurement_code TEXT,legal_entity_uuid TEXT,"
                       "kkt_payment_object_id INTEGER,is_age_restricted BOOLEAN DEFAULT 0,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS recipe_change (id INTEGER,uuid TEXT,menu_group_uuid TEXT,"
                       "is_to_all INTEGER DEFAULT 0,nomenclature_id INTEGER,nomenclature_recipe_id INTEGER,"
                       "is_active BOOLEAN,is_required BOOLEAN,is_multiple BOOLEAN,max_steps INTEGER,name TEXT,type TEXT,"
                       "sort_position INTEGER DEFAULT 0,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_item_recipe_change (id INTEGER,uuid TEXT,receipt_item_uuid TEXT,"
                       "removed_nomenclature_uuid TEXT,removed_nomenclature_recipe_uuid TEXT,is_removed BOOLEAN DEFAULT 0,"
                       "step_quantity NUMERIC,recipe_change_to_id INTEGER,price INTEGER,base_price INTEGER,"
                       "discount_amount INTEGER,discount_receipt_amount INTEGER,service_fee_amount INTEGER DEFAULT 0,"
                       "quantity NUMERIC,total INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS recipe_change_to (id INTEGER,recipe_change_id INTEGER,"
                       "nomenclature_id INTEGER,nomenclature_recipe_id INTEGER,price INTEGER,step_quantity NUMERIC,"
                       "step_max INTEGER,step_min INTEGER,is_sub_free BOOLEAN,is_active BOOLEAN,by_writeoff BOOLEAN,"
                       "sort_position INTEGER DEFAULT 0,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS recipe_change_to_size (id INTEGER,recipe_change_to_id INTEGER,"
                       "recipe_size_id INTEGER,price INTEGER,step_quantity NUMERIC,created_by INTEGER,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS recipe_size (id INTEGER,name TEXT,created_by INTEGER,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS nomenclature (id INTEGER,uuid TEXT,category_id INTEGER,type TEXT,"
                       "name TEXT,default_quantity_gross INTEGER,default_quantity_net INTEGER,default_quantity INTEGER,"
                       "default_quantity_writeoff INTEGER,default_cold_percent INTEGER,default_hot_percent INTEGER,"
                       "protein NUMERIC,fat NUMERIC,carbohydrate NUMERIC,kilocalories NUMERIC,description TEXT,"
                       "compound TEXT,allergens TEXT,created_at INTEGER NOT NULL,updated_at INTEGER NOT NULL,"
                       "deleted_at INTEGER,base_price INTEGER,measurement TEXT,measurement_code TEXT,image TEXT,"
                       "sale_specification TEXT,scale_name TEXT,scale_value INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS recipe (id INTEGER,uuid TEXT,nomenclature_id INTEGER,is_default BOOL,"
                       "name TEXT,recipe_size_id INTEGER,price INTEGER,quantity NUMERIC,is_active BOOL,"
                       "active_from NUMERIC,active_to NUMERIC,created_at INTEGER NOT NULL,updated_at INTEGER NOT NULL,"
                       "deleted_at INTEGER,min_quantity_in NUMERIC,quantity_in NUMERIC,step_quantity_in NUMERIC,"
                       "process_description TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS recipe_item (id INTEGER,recipe_id INTEGER,nomenclature_id INTEGER,"
                       "nomenclature_recipe_id INTEGER,quantity_writeoff NUMERIC,quantity_gross NUMERIC,"
                       "quantity_net NUMERIC,cold_percent NUMERIC,hot_percent NUMERIC,quantity NUMERIC,"
                       "can_remove BOOLEAN DEFAULT 0,can_modified BOOL,min_quantity NUMERIC,max_quantity NUMERIC,"
                       "prepare_description TEXT,created_at INTEGER NOT NULL,updated_at INTEGER NOT NULL,"
                       "deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS department (id INTEGER,name TEXT NOT NULL,color TEXT,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS shift (id INTEGER,uuid TEXT PRIMARY KEY,parent_uuid INTEGER,"
                       "type TEXT NOT NULL,number INTEGER NOT NULL,user_id INTEGER,is_fiscal INTEGER,closed_comment TEXT,"
                       "closed_amount INTEGER,created_by INTEGER,created_at INTEGER NOT NULL,created_comment TEXT,"
                       "created_amount INTEGER,updated_at INTEGER,closed_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS shift_amount (id INTEGER,uuid TEXT PRIMARY KEY,shift_uuid TEXT,"
                       "legal_entity_id INTEGER,type TEXT NOT NULL,amount INTEGER NOT NULL,created_at INTEGER NOT NULL,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS shift_transaction (id INTEGER,uuid TEXT PRIMARY KEY,"
                       "shift_uuid TEXT NOT NULL,type TEXT NOT NULL,finance_category_id INTEGER,is_fiscal INTEGER,"
                       "legal_entity_id INTEGER,payment_type_id INTEGER,amount INTEGER NOT NULL,comment TEXT,"
                       "created_by INTEGER,created_at INTEGER NOT NULL,updated_at INTEGER,deleted_at INTEGER,"
                       "processed_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS finance_category (id INTEGER,parent_id INTEGER,name TEXT NOT NULL,"
                       "is_active BOOLEAN,allow_replenishment BOOLEAN,allow_expense BOOLEAN,allow_transfer BOOLEAN,"
                       "allow_in_terminal BOOLEAN,created_at INTEGER NOT NULL,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_fiscal (id INTEGER,uuid TEXT,receipt_uuid TEXT,"
                       "receipt_manual_uuid TEXT,type TEXT,kkt_doc_number INTEGER,kkt_doc_sign TEXT,"
                       "kkt_receipt_number INTEGER,kkt_total INTEGER,kkt_shift_number INTEGER,created_at INTEGER,"
                       "updated_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt (id INTEGER,uuid TEXT NOT NULL,shift_uuid TEXT,"
                       "order_uuid TEXT NOT NULL,return_uuid TEXT,legal_entity_uuid TEXT,taxation TEXT,type TEXT,"
                       "is_fiscal INTEGER DEFAULT 0,is_printed INTEGER DEFAULT 0,is_paid INTEGER DEFAULT 0,"
                       "waiting_correction INTEGER DEFAULT 0,total_amount INTEGER DEFAULT 0,reset_amount INTEGER DEFAULT 0,"
                       "discount_id INTEGER,discount_amount INTEGER,service_fee_amount INTEGER DEFAULT 0,"
                       "discount_base_percent INTEGER,discount_base_sum INTEGER,created_by INTEGER,created_at INTEGER,"
                       "closed_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `order` (id INTEGER,uuid TEXT NOT NULL,shift_uuid TEXT,table_uuid TEXT,"
                       "number TEXT,status TEXT DEFAULT 'created',source TEXT DEFAULT 'local',"
                       "source_type TEXT DEFAULT 'self',is_closed INTEGER DEFAULT 0,is_shipped INTEGER DEFAULT 0,"
                       "is_printed_predcheck INTEGER DEFAULT 0,is_delivery INTEGER DEFAULT 0,is_paid INTEGER DEFAULT 0,"
                       "comment TEXT,client_uuid TEXT,number_guests INTEGER,discount_id INTEGER,"
                       "discount_base_percent INTEGER,discount_base_sum INTEGER,created_by INTEGER,created_at INTEGER,"
                       "closed_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS order_status (id INTEGER,name TEXT,title TEXT,color TEXT,"
                       "is_active INTEGER DEFAULT 1,created_at INTEGER,updated_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_item (id INTEGER,uuid TEXT NOT NULL,receipt_uuid TEXT NOT NULL,"
                       "return_uuid TEXT,nomenclature_uuid TEXT,menu_id INTEGER,recipe_id INTEGER,"
                       "menu_price INTEGER DEFAULT 0,price INTEGER DEFAULT 0,min_price INTEGER DEFAULT 0,"
                       "recipe_price INTEGER DEFAULT 0,discount_id INTEGER,discount_uuid TEXT,discount_amount INTEGER,"
                       "discount_receipt INTEGER,service_fee_amount INTEGER DEFAULT 0,"
                       "discount_parent_receipt_item_uuid TEXT,quantity NUMERIC DEFAULT 1,expense_bonus INTEGER,"
                       "total INTEGER DEFAULT 0,is_recipe_change BOOLEAN,is_writeoff BOOLEAN DEFAULT 0,comment TEXT,"
                       "replenishment_bonus INTEGER,warehouse_writeoff_reason_uuid TEXT DEFAULT NULL,"
                       "in_work BOOLEAN DEFAULT 0,status TEXT,markcode TEXT,rr_status TEXT,rr_description TEXT,"
                       "lmchz_status TEXT,lmchz_description TEXT,oism_status TEXT,oism_description TEXT,"
                       "egais_status TEXT,egais_description TEXT,tspiot_status TEXT,tspiot_description TEXT,"
                       "discount_base_percent INTEGER,discount_base_sum INTEGER,created_at INTEGER,created_by INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS hall (id INTEGER,uuid TEXT,name TEXT NOT NULL,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `table` (id INTEGER,uuid TEXT,hall_uuid TEXT,name TEXT NOT NULL,"
                       "x NUMERIC NOT NULL,y NUMERIC NOT NULL,width NUMERIC NOT NULL,height NUMERIC NOT NULL,"
                       "shape TEXT NOT NULL,max_guests INTEGER NOT NULL,created_at INTEGER,updated_at INTEGER,"
                       "deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS payment_type (id INTEGER,type TEXT NOT NULL,name TEXT NOT NULL,"
                       "is_fiscal INTEGER,is_active INTEGER,icon TEXT NOT NULL,image TEXT,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_payment (id INTEGER,uuid TEXT NOT NULL,"
                       "payment_type_id INTEGER NOT NULL,receipt_uuid TEXT NOT NULL,amount INTEGER,system_uuid TEXT,"
                       "slip_text TEXT,created_by INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        RemoteTaskMigration::createTaskTableSql(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS kkt_task_raw (uuid TEXT PRIMARY KEY,kkt_task_uuid TEXT,"
                       "kkt_uuid TEXT NOT NULL,kkt_name TEXT NOT NULL,name TEXT NOT NULL,body TEXT NOT NULL,"
                       "answer TEXT DEFAULT '{}',error_code INTEGER,error_message TEXT,is_completed NUMERIC NOT NULL,"
                       "completed_at INTEGER,created_by INTEGER,created_at INTEGER NOT NULL,updated_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS barcode (id INTEGER,menu_id INTEGER,menu_uuid TEXT,"
                       "nomenclature_id INTEGER,nomenclature_uuid TEXT,barcode TEXT NOT NULL,comment TEXT,"
                       "is_main BOOLEAN,from_truesign BOOLEAN,recipe_uuid TEXT,created_by INTEGER,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS kkt (uuid TEXT PRIMARY KEY,terminal_user_id INTEGER,type TEXT,"
                       "name TEXT,data TEXT,configuration_version TEXT,serial_number TEXT,model_name TEXT,"
                       "ffd_version TEXT,fn_version TEXT,fn_number TEXT,fn_validity_date TEXT,organization_name TEXT,"
                       "organization_inn TEXT,organization_address TEXT,registration_number TEXT,ofd_name TEXT,"
                       "taxation_types TEXT,last_success_connection_at INTEGER,not_sent_first_doc_number INTEGER,"
                       "not_sent_count INTEGER,network_error TEXT,ofd_error TEXT,fn_error TEXT,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,legal_entity_id INTEGER,fiscal_user_id INTEGER,"
                       "shift_state TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS printer (uuid TEXT PRIMARY KEY,terminal_user_id INTEGER,type TEXT,"
                       "name TEXT,data TEXT,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS acquiring (uuid TEXT PRIMARY KEY,terminal_user_id INTEGER,name TEXT,"
                       "type TEXT,data TEXT,payment_type_id INTEGER,legal_entity_id INTEGER,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS scanner (uuid TEXT PRIMARY KEY,terminal_user_id INTEGER,type TEXT,"
                       "name TEXT,data TEXT,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS scale (uuid TEXT PRIMARY KEY,terminal_user_id INTEGER,protocol TEXT,"
                       "is_active INTEGER,is_auto_weight INTEGER,name TEXT,data TEXT,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS legal_entity (id INTEGER,uuid TEXT PRIMARY KEY,parent_id INTEGER,"
                       "type TEXT,taxation TEXT,name TEXT,reverse_name TEXT,inn TEXT,kpp TEXT,legal_address TEXT,"
                       "post_address TEXT,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS discount (id INTEGER,uuid TEXT,type TEXT NOT NULL,name TEXT NOT NULL,"
                       "percent INTEGER NOT NULL,sum INTEGER NOT NULL,description TEXT,entity TEXT NOT NULL,"
                       "entity_io_type TEXT NOT NULL,calc_type TEXT NOT NULL,for TEXT,is_active BOOLEAN DEFAULT FALSE,"
                       "is_default BOOLEAN DEFAULT FALSE,is_steps BOOLEAN DEFAULT FALSE,birthday_bonus INTEGER,"
                       "birthday_before_days INTEGER,birthday_after_days INTEGER,welcome_bonus INTEGER,"
                       "bonus_expired_days INTEGER,schedule TEXT,menu_group_uuid TEXT,n_plus_one_quantity NUMERIC,"
                       "is_to_all BOOLEAN,reward_is_to_all BOOLEAN,reward_menu_group_uuid TEXT,"
                       "maximum_payment_with_bonus INTEGER,is_replenishment_with_expense_bonus BOOLEAN DEFAULT TRUE,"
                       "created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS discount_step (id INTEGER,discount_id INTEGER NOT NULL,step INTEGER,"
                       "percent INTEGER,up_amount INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS kkt_payment_object (id INTEGER,system_code TEXT NOT NULL,"
                       "system_name TEXT NOT NULL,name TEXT,created_at INTEGER,updated_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tap (id INTEGER,name TEXT NOT NULL,created_by INTEGER,created_at TEXT,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS keg (id INTEGER,uuid TEXT NOT NULL,menu_id INTEGER,"
                       "nomenclature_id INTEGER,quantity INTEGER,used_quantity INTEGER,tap_id INTEGER,markcode TEXT,"
                       "rr_status TEXT,rr_description TEXT,produced_at INTEGER,opened_at INTEGER,expired_at INTEGER,"
                       "rotted_at INTEGER,created_by INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS keg_action (id INTEGER,uuid TEXT NOT NULL,keg_uuid TEXT NOT NULL,"
                       "quantity INTEGER,type TEXT NOT NULL,receipt_item_uuid TEXT,tap_id INTEGER,created_by INTEGER,"
                       "created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS docs_in_box_marking (id TEXT PRIMARY KEY,name TEXT,gtin TEXT,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS docs_in_box (uuid TEXT PRIMARY KEY,operation TEXT,receipt_uuid TEXT,"
                       "body TEXT,legal_entity_id INTEGER,nomenclature_id INTEGER,dxbx_item_uuid TEXT,"
                       "receipt_item_uuid TEXT,receipt_identity_uuid TEXT,is_send BOOLEAN,answer TEXT,status TEXT,"
                       "created_at TEXT,updated_at TEXT,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS order_delivery (id INTEGER,uuid TEXT,order_uuid TEXT,"
                       "arrivement_date INTEGER,change INTEGER,additional_phone_numbers TEXT,client_name TEXT,"
                       "phone_number TEXT,pickup_code TEXT,real_phone_number TEXT,created_at INTEGER,"
                       "updated_at INTEGER,deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        OrderScreenAppMigration::createTableSql(),
        PromoImageMigration::createTableSql(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS warehouse (id INTEGER,uuid TEXT,point_id INTEGER,is_active BOOLEAN,"
                       "name TEXT,address TEXT,created_by INTEGER,created_at INTEGER,updated_at INTEGER,"
                       "deleted_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS warehouse_remaining (id INTEGER,warehouse_id INTEGER,"
                       "nomenclature_id INTEGER,recipe_id INTEGER,quantity NUMERIC,price NUMERIC,amount NUMERIC,"
                       "critical_quantity NUMERIC,reserved_quantity NUMERIC,created_at INTEGER,updated_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS warehouse_writeoff_reason (id INTEGER,uuid TEXT,name TEXT,"
                       "for_writeoff BOOLEAN DEFAULT 1,for_receipt_item BOOLEAN DEFAULT 0,created_by INTEGER,"
                       "created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS http_sync (id INTEGER PRIMARY KEY AUTOINCREMENT,uuid TEXT NOT NULL,"
                       "entity_uuid TEXT NOT NULL,name TEXT NOT NULL,body TEXT NOT NULL,is_sync NUMERIC NOT NULL,"
                       "updated_by INTEGER,updated_at INTEGER,upload_error TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS nomenclature_category (id INTEGER,uuid TEXT,parent_id TEXT,name TEXT,"
                       "image TEXT,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS nomenclature_packaging (id INTEGER,nomenclature_id INTEGER,name TEXT,"
                       "multiplier NUMERIC,created_by INTEGER,created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"id\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS supplier (id INTEGER,uuid TEXT,name TEXT,balance NUMERIC,phone TEXT,"
                       "inn TEXT,kpp TEXT,parent_id INTEGER,type TEXT,reverse_name TEXT,email TEXT,firstname TEXT,"
                       "lastname TEXT,patronymic TEXT,legal_address TEXT,post_address TEXT,created_by INTEGER,"
                       "created_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_manual_item (id INTEGER,uuid TEXT,receipt_manual_uuid TEXT,"
                       "nomenclature_uuid TEXT,name TEXT,price INTEGER,quantity INTEGER,total INTEGER,vat TEXT,"
                       "created_by INTEGER,created_at TEXT,updated_at TEXT,deleted_at TEXT,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_manual (id INTEGER,uuid TEXT,shift_uuid TEXT,"
                       "legal_entity_uuid TEXT,invoice_uuid TEXT,type TEXT,taxation TEXT,correction_type TEXT,"
                       "correction_base_date TEXT,correction_base_number INTEGER,cash INTEGER,cashless INTEGER,"
                       "other INTEGER,credit INTEGER,prepay INTEGER,total INTEGER,created_by INTEGER,created_at TEXT,"
                       "updated_at TEXT,deleted_at TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS table_booking (uuid TEXT NOT NULL,order_uuid TEXT,number_guests INTEGER,"
                       "start_at TEXT,end_at TEXT,min_order_amount INTEGER,phone_number TEXT,name TEXT,comment TEXT,"
                       "created_by INTEGER,created_at TEXT NOT NULL,updated_at TEXT NOT NULL,deleted_at TEXT,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS table_booking_to_table (uuid TEXT NOT NULL,table_booking_uuid TEXT,"
                       "table_uuid TEXT,created_by INTEGER,created_at TEXT NOT NULL,updated_at TEXT NOT NULL,"
                       "deleted_at TEXT,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_item_status_at (id INTEGER,uuid TEXT,receipt_item_uuid TEXT,"
                       "preparing_at INTEGER,ready_at INTEGER,created_by INTEGER,created_at INTEGER NOT NULL,"
                       "updated_at INTEGER NOT NULL,deleted_at INTEGER,UNIQUE (\"uuid\") ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS flow_commands_hash (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "flow_name TEXT NOT NULL,command_name TEXT NOT NULL,entity_uuid TEXT NOT NULL,"
                       "flow_args TEXT NOT NULL,is_finished BOOLEAN DEFAULT FALSE,error_message TEXT,"
                       "error_description TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS printer_task (uuid TEXT PRIMARY KEY,name TEXT NOT NULL,"
                       "body TEXT NOT NULL,printer_uuid TEXT,printer_name TEXT,terminal_user_id INTEGER,"
                       "created_terminal_user_id INTEGER,status TEXT NOT NULL,attempts INTEGER NOT NULL,"
                       "error_message TEXT,is_completed NUMERIC NOT NULL,completed_at INTEGER,created_by INTEGER,"
                       "created_at INTEGER NOT NULL,updated_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS menu_group (uuid TEXT NOT NULL,name TEXT,type TEXT,is_to_all BOOLEAN,"
                       "created_by INTEGER,created_at TEXT NOT NULL,updated_at TEXT,deleted_at TEXT DEFAULT NULL,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS menu_group_rule (uuid TEXT NOT NULL,owner_uuid TEXT,owner_type TEXT,"
                       "is_include INTEGER,menu_category_uuid TEXT,menu_uuid TEXT,recipe_uuid TEXT,created_by INTEGER,"
                       "created_at TEXT NOT NULL,updated_at TEXT,deleted_at TEXT DEFAULT NULL,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS menu_group_rule_menu_owner ON menu_group_rule (menu_uuid, owner_uuid)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS n_plus_one_to_client (uuid TEXT NOT NULL,discount_uuid TEXT NOT NULL,"
                       "client_uuid TEXT NOT NULL,total_quantity NUMERIC,remain_quantity NUMERIC,"
                       "created_at TEXT NOT NULL,updated_at TEXT,deleted_at TEXT,"
                       "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS max_logs (id INTEGER PRIMARY KEY AUTOINCREMENT,uuid TEXT NOT NULL,"
                       "order_uuid TEXT NOT NULL,request_id TEXT,sign TEXT,session_id TEXT,is_adult BOOLEAN,"
                       "response_is_ok BOOLEAN,response_body TEXT,created_at INTEGER NOT NULL,"
                       "updated_at INTEGER NOT NULL,UNIQUE(uuid) ON CONFLICT REPLACE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS barcode_truesign_remain (uuid TEXT NOT NULL,"
                       "legal_entity_uuid TEXT NOT NULL,gtin TEXT,remain_quantity NUMERIC,remain_updated_at TEXT,"
                       "created_by INTEGER,created_at TEXT NOT NULL,updated_at TEXT NOT NULL,"
                       "UNIQUE(uuid) ON CONFLICT REPLACE)"),
        RecipeAdditionalItemMigration::createTableSql(),
    };
}

// Every table of the schema, and two of earlier versions that no statement creates any more.
const char *const kDroppedTables[] = {
    "config", "user_general", "client", "menu", "menu_category", "migrations", "changes", "receipt", "hall", "`table`",
    "receipt_item", "receipt_status", "receipt_payment", "payment_type", "sync", "kkt_task", "kkt_task_raw",
    "printer_task", "kkt", "printer", "acquiring", "scale", "scanner", "barcode", "shift", "shift_amount",
    "department", "finance_category", "shift_transaction", "`order`", "legal_entity", "chz_logs", "discount",
    "discount_step", "order_status", "receipt_fiscal", "kkt_payment_object", "nomenclature",
    "receipt_item_recipe_change", "recipe_change", "recipe_item", "recipe", "recipe_size", "recipe_change_to_size",
    "recipe_change_to", "tap", "keg", "keg_action", "docs_in_box_marking", "docs_in_box", "order_delivery",
    "order_screen_app", "promo_image", "warehouse", "warehouse_remaining", "warehouse_writeoff_reason",
    "nomenclature_category", "nomenclature_packaging", "supplier", "http_sync", "receipt_manual_item",
    "receipt_manual", "table_booking", "table_booking_to_table", "receipt_item_status_at", "flow_commands_hash",
    "menu_group", "menu_group_rule", "n_plus_one_to_client", "max_logs", "barcode_truesign_remain",
    "recipe_additional_item", "receipt_item_tag", "menu_tag", "menu_tag_group",
};

} // namespace

// up and down both pass this result to their MigrationFrame, so one string names the migration in
// both directions. Change it here and both follow; the second label each frame takes, such as
// CumulativeMigration::up, is a literal of its own and has to be changed by hand.
QString CumulativeMigration::name() const
{
    return QStringLiteral("CumulativeMigration");
}

// Returns false at the first statement that fails and runs none after it. This method itself does
// not remove what was made before that point; the CREATE statements written out above say IF NOT
// EXISTS, so a later run passes over what is there and goes on to the rest. The same clause leaves
// an existing table exactly as it is: if client is there without total_spent, the CREATE succeeds
// and adds no column. A new column therefore needs an ALTER TABLE for existing databases as well
// as a change to the CREATE text.
bool CumulativeMigration::up(const QSqlDatabase &db)
{
    // f is a local of this call, so it lasts through the two early returns below as well as the
    // final one and is destroyed as the method leaves. The SQL of this method goes through it, or
    // through the query it lends to createTables. __FILE__ expands to the path of the source file
    // it is written in, so it has to stay at this call; moved into a helper in another file, it
    // would give that file's path.
    MigrationFrame f(db, name(), QStringLiteral("CumulativeMigration::up"), __FILE__);
    // start and end take the same word, here up, and bracket the work: start comes before the
    // first statement, and end is reached only when each statement has succeeded. A failure
    // returns from between the two, so this start then has no matching end call.
    f.start(QStringLiteral("up"));
    // The list is built once, and the temporary lives until the loop is over. Many of these tables
    // end in UNIQUE with ON CONFLICT REPLACE, which shapes later writes: an insert with a key
    // already present deletes the old row and stores the new one whole, without merging. A client
    // held with uuid 'a' and bonus_balance 50, inserted again with uuid 'a' and no balance, ends
    // up with NULL and not 50. Code that means to change one column has to use UPDATE or supply
    // the full row.
    for (const QString &sql : schemaStatements()) {
        // Stops at once because later statements can depend on earlier ones: three indexes need
        // sync, and menu_group_rule_menu_owner needs menu_group_rule. An index can also fail on
        // old data: sync_uuid is unique, so it cannot be built over a sync table that holds one
        // uuid twice. That index has no REPLACE clause either, so a duplicate uuid inserted into
        // sync is an error, where in client it would replace the row. sync_unsent covers only rows
        // with is_sync = 0, and a query must carry that condition for SQLite to use it.
        if (!f.exec(sql))
            return false;
    }
    // Runs after the loop, so the tables of the list exist by the time the menu tag tables are
    // made. createTables works directly on the frame's query and answers with a bool, which is why
    // it is checked apart from the statements that go through f.exec. The names receipt_item_tag,
    // menu_tag and menu_tag_group at the end of kDroppedTables have no CREATE written out above; a
    // table added inside createTables needs its name in that array as well, or down will leave it
    // behind.
    if (!MenuTagMigration::createTables(f.query())) {
        // The SQL of createTables did not pass through f.exec, so its failure is reported by hand.
        // This has to come before the return, while f still exists. The loop above makes no such
        // call when f.exec returns false.
        f.reportError();
        // Leaves without calling end, as a failure in the loop does. The statements of the list
        // have all succeeded by now, and this method issues no DROP for their tables.
        return false;
    }
    // Success of the statements is not yet success of the migration: the result of end is passed
    // on, so a failure there reaches the caller. The CREATE statements written out above insert no
    // rows, so new tables such as payment_type start empty. Where id is a plain INTEGER with just
    // a UNIQUE clause, SQLite does not number the rows: an id left out is NULL, and NULLs do not
    // count as duplicates, so two halls saved without an id both stay. Tables with INTEGER PRIMARY
    // KEY AUTOINCREMENT, such as sync, do get their numbers from SQLite.
    return f.end(QStringLiteral("up"));
}

// Drops the tables with their rows, config and migrations included, so a later up gives empty
// tables and not the old data. SQLite removes the indexes of a table along with it, which is why
// sync_uuid and menu_group_rule_menu_owner need no DROP INDEX. It also forgets the AUTOINCREMENT
// counter of a dropped table: if sync had reached id 812, the first row inserted after down and up
// gets id 1, so ids noted elsewhere before the drop no longer point to the same rows.
bool CumulativeMigration::down(const QSqlDatabase &db)
{
    // Takes the same database and name as in up, but a label of its own that has to be kept in
    // step with the method name by hand. The frame must be declared before the loop, because each
    // DROP runs through it, and it stays alive until end has given its result.
    MigrationFrame f(db, name(), QStringLiteral("CumulativeMigration::down"), __FILE__);
    // The word given here has to match the one passed to end below, as neither is derived from the
    // other. Unlike up, this method has no return between the two calls, so a failed DROP does not
    // keep end from being reached.
    f.start(QStringLiteral("down"));
    // Each name is pasted into the SQL as it stands, so order and table carry their backticks in
    // the array; DROP TABLE IF EXISTS order would be a syntax error. IF EXISTS lets changes and
    // receipt_status pass on a database that lacks them. No CREATE written out above declares a
    // foreign key, so those tables can go in whatever order. The names are plain ASCII, which
    // fromLatin1 converts unchanged. A table missing from the array survives with its rows, and
    // the IF NOT EXISTS of a later up then keeps its old columns.
    for (const char *table : kDroppedTables)
        f.execIgnoringResult(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(table));
    // Only end decides the result, because the loop discards the outcome of each DROP. If one
    // table could not be dropped, say because the database was locked at that moment, the loop
    // still goes on to the next name and nothing here tells the caller about it. Code that must
    // know whether a table is really gone has to look it up in sqlite_master and not rely on a
    // true result.
    return f.end(QStringLiteral("down"));
}
