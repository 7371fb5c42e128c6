#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A way of paying; payments and cash movements refer to it by id.
// Reference data: read by hand from its row, never written by this terminal.
class PaymentType : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString type;
    QString name;
    bool is_fiscal = false;
    bool is_active = true;
    QString icon;
    QString image;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
