#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A category of the menu with its parent and tile data.
// Reference data: read by hand from its row, never written by this terminal.
class MenuCategories : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    int parent_id = 0;
    QString name;
    QString image;
    QString icon;
    QString icon_color;
    QString background_color;
    int sort_position = 0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
