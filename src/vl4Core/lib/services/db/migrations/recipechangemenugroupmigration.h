#pragma once

#include "services/db/migrations/imigration.h"

// Ties modifier groups to menu groups instead of the former modifier group tables.
class RecipeChangeMenuGroupMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
