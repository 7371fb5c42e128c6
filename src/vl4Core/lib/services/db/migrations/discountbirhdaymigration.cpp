/*
 * Extends table `discount` column by column, checking the table before each change, so up() can be
 * repeated on a partly changed database. Both directions open a MigrationFrame, call start(), and
 * return what end() returns unless a statement fails first.
 */
#include "services/db/migrations/discountbirhdaymigration.h"

#include "services/db/migrations/migrationframe.h"

QString DiscountBirhdayMigration::name() const
{
    // Stored text: the spelling without the second "t" has to stay.
    return QStringLiteral("DiscountBirhdayMigration");
}

bool DiscountBirhdayMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("DiscountBirhdayMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));
    // Each column is tested first, so that a database which already has some of them (from an
    // earlier attempt) is brought up to date instead of failing on every start.
    const struct
    {
        // `column` is what the test looks for and `sql` is what runs, so both must name the same
        // column in each row.
        const char *column;
        const char *sql;
    } additions[] = {
        {"birthday_bonus", " ALTER TABLE discount  ADD COLUMN birthday_bonus INTEGER;"},
        {"birthday_before_days", " ALTER TABLE discount  ADD COLUMN birthday_before_days INTEGER;"},
        {"birthday_after_days", " ALTER TABLE discount  ADD COLUMN birthday_after_days INTEGER;"},
        {"welcome_bonus", " ALTER TABLE discount  ADD COLUMN welcome_bonus INTEGER;"},
        {"maximum_payment_with_bonus", " ALTER TABLE discount  ADD COLUMN maximum_payment_with_bonus INTEGER;"},
        {"bonus_expired_days", " ALTER TABLE discount  ADD COLUMN bonus_expired_days INTEGER;"},
    };
    for (const auto &addition : additions) {
        // The && keeps exec() from running for a column that exists, which SQLite would reject as
        // a duplicate. With birthday_bonus and welcome_bonus already present, four of the six
        // statements run. The first failure leaves up() before end().
        if (!f.columnExists(QStringLiteral("discount"), QString::fromLatin1(addition.column))
            && !f.exec(QString::fromLatin1(addition.sql)))
            return false;
    }
    return f.end(QStringLiteral("up"));
}

// Runs no SQL: the six columns and their values stay, and a later up() finds them and adds
// nothing.
bool DiscountBirhdayMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("DiscountBirhdayMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    return f.end(QStringLiteral("down"));
}
