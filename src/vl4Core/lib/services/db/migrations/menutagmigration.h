#pragma once

#include "services/db/migrations/imigration.h"

// Adds the menu tag groups, the tags and the tags attached to receipt items, then makes the terminal
// download everything again so that the new tables fill.
class MenuTagMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;

    // The three tables and their index; the full schema of a fresh database ends with this too.
    // Stops at the first failure and leaves the error in the query.
    static bool createTables(QSqlQuery &query);
};
