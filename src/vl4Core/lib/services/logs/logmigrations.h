#pragma once

#include "services/db/migrations/imigration.h"

// The schema steps of the log database "logs.db". Their names are stored in its table `migrations`.

// The tables `migrations` and `logs`.
class InitLogMigration : public IMigration
{
public:
    QString name() const override { return QStringLiteral("InitLogMigration"); }
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};

// The device name of a trace record.
class LogCategoryMigration : public IMigration
{
public:
    QString name() const override { return QStringLiteral("LogCategoryMigration"); }
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
