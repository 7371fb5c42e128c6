/*
 * Creates the promo_image table from createTableSql(), which the constructor passes on as the only
 * up statement; down drops the table.
 */
#include "services/db/migrations/promoimagemigration.h"

PromoImageMigration::PromoImageMigration()
    : StatementMigration({QStringLiteral("PromoImageMigration"), QStringLiteral("PromoImageMigration"),
                          QStringLiteral("PromoImageMigration"), __FILE__},
                         {createTableSql()}, {QStringLiteral("DROP TABLE IF EXISTS `promo_image`")})
{
}

// Being static, it can be called before the base class is constructed. A row needs an image, while
// the active and both screen flags default to 1.
QString PromoImageMigration::createTableSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS promo_image (uuid TEXT PRIMARY KEY,name TEXT,is_active INTEGER NOT NULL DEFAULT 1,"
        "image TEXT NOT NULL,is_order_screen INTEGER DEFAULT 1,is_queue INTEGER DEFAULT 1,start_at TEXT,end_at TEXT,"
        "schedule TEXT,timeout INTEGER,created_by TEXT,created_at TEXT,updated_at TEXT,deleted_at TEXT,"
        "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)");
}
