#pragma once

#include "models/entity/baseentity.h"

#include <QString>

// A room of the point.
// Reference data: read by hand from its row, never written by this terminal.
class Hall : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    QString name;
};
