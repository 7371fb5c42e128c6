#pragma once

#include "services/db/migrations/imigration.h"

// Turns the stored times of the point database from numbers since the epoch into ISO-8601 text in
// UTC with milliseconds (up), or back (down).
class UpdatedTimeMigration : public IMigration
{
public:
    UpdatedTimeMigration();

    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;

private:
    bool toUtc(QSqlQuery &query, const QString &table, const QString &column, bool optional, int divisor) const;
    bool toEpoch(QSqlQuery &query, const QString &table, const QString &column, int divisor) const;
    static bool exec(QSqlQuery &query, const QString &sql);

    const QString dateFormat;
    // A value that matches is text already converted; spliced into the statements with its quotes.
    const QString isoPattern;
};
