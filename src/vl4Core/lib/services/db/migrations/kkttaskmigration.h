#pragma once

#include "services/db/migrations/imigration.h"

class MigrationFrame;

// Brings the first form of the fiscal task table to one row per register command: the register's
// uuid and the task's times in place of the fiscal number and the bare timestamp.
class KktTaskMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;

private:
    static bool rebuild(MigrationFrame &frame);
};
