#pragma once

#include "models/entity/baseentity.h"

#include <QString>

// One table of a hall with its place and size in the hall's layout.
// Reference data: read by hand from its row, never written by this terminal.
class Table : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    QString hall_uuid;
    QString name;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    QString shape;
    int max_guests = 0;
};
