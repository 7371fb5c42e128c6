#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A picture for the order screen, with its showing window and schedule, which whoever shows it
// judges. Reference data: read by hand from its row.
class PromoImage : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    // Every field under its column's name; times as ISO-8601 text to the second, an unset one as
    // an empty text.
    QJsonObject toJson() const;

    QString uuid;
    QString name;
    bool is_active = false;
    QString image;
    bool is_order_screen = false;
    bool is_queue = false;
    QDateTime start_at;
    QDateTime end_at;
    QJsonObject schedule;
    int created_by = 0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
    int timeout = 0;
};
