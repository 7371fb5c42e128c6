#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// An order status that an order at a table can carry, with its title and colour.
// Reference data: read by hand from its row, never written by this terminal.
class OrderStatus : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString name;
    QString title;
    QString color;
    bool is_active = false;
    QDateTime created_at;
    QDateTime updated_at;
};
