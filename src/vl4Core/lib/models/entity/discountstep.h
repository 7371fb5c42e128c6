#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// One tier of a stepped discount: its percent replaces the discount's own for clients whose
// total spent lies above the tier's threshold.
class DiscountStep : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    int discount_id = 0;
    int step = 0;
    int percent = 0;
    int up_amount = 0;
    QDateTime created_at;
    QDateTime updated_at;
};
