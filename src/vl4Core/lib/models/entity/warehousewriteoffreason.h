#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A reason for writing goods off.
// Reference data: read by hand from its row, never written by this terminal.
class WarehouseWriteoffReason : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    QString name;
    bool for_writeoff = true;
    bool for_receipt_item = false;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
