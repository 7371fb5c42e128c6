#pragma once

#include "services/db/migrations/imigration.h"

// Adds the birthday and welcome bonuses, the bonus payment limit and the bonus expiry of discounts.
class DiscountBirhdayMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
