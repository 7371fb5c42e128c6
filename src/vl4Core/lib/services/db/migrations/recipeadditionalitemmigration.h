#pragma once

#include "services/db/migrations/imigration.h"

// Adds the additional nomenclature items of recipes.
class RecipeAdditionalItemMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;

    static QString createTableSql();
};
