#pragma once

#include "services/db/migrations/imigration.h"

// Adds the upload error of queued REST documents.
class HttpSyncUploadErrorMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
