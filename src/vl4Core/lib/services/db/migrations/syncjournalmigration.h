#pragma once

#include "services/db/migrations/imigration.h"

// Brings the change journal to the form the LAN sync and the cloud upload work with: origin,
// hub position and upload error of each entry, one row per entry uuid, and its indexes.
class SyncJournalMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
