#pragma once

#include "services/db/migrations/imigration.h"

// Adds the order-screen applications of the point.
class OrderScreenAppMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;

    static QString createTableSql();
};
