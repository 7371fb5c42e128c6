#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A user of the point, read from `user_general`; reference data never written here.
class User : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    // "lastname firstname patronymic", trimmed at both ends only.
    QString fullName() const;

    // The same user in the same revision: the environment announces a new current user
    // only when this differs.
    bool operator==(const User &other) const;

    int id = 0;
    QString firstname;
    QString lastname;
    QString patronymic;
    QString pin;
    QString role_description;
    QString access;
    QString email;
    QString phone_number;
    QString inn;
    QString tip_code;
    bool is_active = true;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
