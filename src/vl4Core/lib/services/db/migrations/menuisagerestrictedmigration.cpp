#include "services/db/migrations/menuisagerestrictedmigration.h"

#include "services/db/migrations/migrationframe.h"

QString MenuIsAgeRestrictedMigration::name() const
{
    return QStringLiteral("MenuCheckAdultMigration");
}

bool MenuIsAgeRestrictedMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("MenuIsAgeRestrictedMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    // A flag that is already there keeps its values: re-adding it would fail, and dropping it would
    // let every restricted item be sold without the age check until the menu arrives again.
    if (!f.columnExists(QStringLiteral("menu"), QStringLiteral("is_age_restricted"))
        && !f.exec(QStringLiteral("ALTER TABLE menu ADD COLUMN is_age_restricted BOOLEAN DEFAULT 0;")))
        return false;
    return f.end(QStringLiteral("up"));
}

bool MenuIsAgeRestrictedMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("MenuIsAgeRestrictedMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    f.execIgnoringResult(QStringLiteral("ALTER TABLE menu DROP COLUMN is_age_restricted;"));
    return f.end(QStringLiteral("down"));
}
