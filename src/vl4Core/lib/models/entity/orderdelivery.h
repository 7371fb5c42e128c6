#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// The delivery details of an order: when and to whom it goes.
// Read by hand from its row; valid once it carries an id.
class OrderDelivery : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    QString order_uuid;
    QDateTime arrivement_date;
    QString additional_phone_numbers;
    QString client_name;
    QString phone_number;
    QString pickup_code;
    QString real_phone_number;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
