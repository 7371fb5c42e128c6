#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A department of the point that prepares menu items.
// Reference data: read by hand from its row, never written by this terminal.
class Department : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString name;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
