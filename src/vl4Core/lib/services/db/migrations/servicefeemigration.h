#pragma once

#include "services/db/migrations/imigration.h"

// Gives receipts, receipt items and their modifiers their share of a service fee.
class ServiceFeeMigration : public IMigration
{
public:
    QString name() const override;
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;
};
