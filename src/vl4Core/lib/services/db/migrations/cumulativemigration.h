#pragma once

#include "services/db/migrations/imigration.h"

// The whole current schema in one step, for a database that holds none of it yet. Never recorded in
// table `migrations`: after it the service records the names of all the steps instead.
class CumulativeMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    // Drops every table of the schema, `migrations` included.
    bool down(const QSqlDatabase &db) override;
};
