/*
 * Adds service_fee_amount, default 0, to three receipt tables and drops it again on down. Both
 * directions walk the same table list and check each table separately, so a partly changed
 * database is completed: if only receipt has the column, up alters the other two.
 */
#include "services/db/migrations/servicefeemigration.h"

#include "services/db/migrations/migrationframe.h"

namespace {
const QStringList kTables = {QStringLiteral("receipt"), QStringLiteral("receipt_item"),
                             QStringLiteral("receipt_item_recipe_change")};
// Used for the existence checks only. The ALTER statements spell the column name out, so a rename
// must change both.
const QString kColumn = QStringLiteral("service_fee_amount");
} // namespace

QString ServiceFeeMigration::name() const
{
    return QStringLiteral("ServiceFeeMigration");
}

bool ServiceFeeMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("ServiceFeeMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    for (const QString &table : kTables) {
        if (!f.columnExists(table, kColumn)
            && !f.exec(QStringLiteral("ALTER TABLE `%1` ADD COLUMN service_fee_amount INTEGER DEFAULT 0;").arg(table)))
            return false;
    }
    return f.end(QStringLiteral("up"));
}

bool ServiceFeeMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("ServiceFeeMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    for (const QString &table : kTables) {
        // Tables without the column are skipped, and a failed drop does not stop the loop.
        if (f.columnExists(table, kColumn))
            f.execIgnoringResult(QStringLiteral("ALTER TABLE `%1` DROP COLUMN service_fee_amount;").arg(table));
    }
    return f.end(QStringLiteral("down"));
}
