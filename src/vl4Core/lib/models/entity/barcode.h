#pragma once

#include "models/entity/baseentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A barcode of a menu item, optionally selecting one of its recipes.
// Reference data: read by hand from its row, never written by this terminal.
class Barcode : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    int menu_id = 0;
    QByteArray barcode;
    QString recipe_uuid;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
