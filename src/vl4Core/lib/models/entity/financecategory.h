#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A category of the cash movements of a shift.
// Reference data: read by hand from its row, never written by this terminal.
class FinanceCategory : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    int parent_id = 0;
    QString name;
    bool is_active = false;
    bool allow_replenishment = false;
    bool allow_expense = false;
    bool allow_transfer = false;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
