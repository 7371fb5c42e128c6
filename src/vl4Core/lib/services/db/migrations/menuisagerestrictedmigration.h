#pragma once

#include "services/db/migrations/imigration.h"

// Adds the flag of menu items that may be sold only after the buyer's age is checked.
class MenuIsAgeRestrictedMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
