#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A legal entity in whose name the point sells.
// Reference data: read by hand from its row, never written by this terminal.
class LegalEntity : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    int parent_id = 0;
    QString type;
    QString taxation;
    QString name;
    QString reverse_name;
    QString inn;
    QString kpp;
    QString legal_address;
    QString post_address;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
