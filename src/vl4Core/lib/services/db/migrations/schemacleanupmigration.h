#pragma once

#include "services/db/migrations/imigration.h"

// Brings an older database into line with the current schema: the discount uuid where it is
// missing, and neither the MQTT journal nor the modifier flag of menu items.
class SchemaCleanupMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
