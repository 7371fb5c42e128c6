#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A discount or promotion set up in the back office: a ready discount, a client's own discount,
// a bonus programme or an n+1 promotion. Read-only on this terminal.
class Discount : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    QString type;
    QString name;
    int percent = 0;
    int sum = 0;
    QString description;
    QString entity;
    QString entity_io_type;
    QString calc_type;
    QString forEntity;
    bool is_active = false;
    bool is_default = false;
    bool is_steps = false;
    int birthday_bonus = 0;
    int birthday_before_days = 0;
    int birthday_after_days = 0;
    int bonus_expired_days = 0;
    int maximum_payment_with_bonus = 0;
    int welcome_bonus = 0;
    QString schedule;
    QString menu_group_uuid;
    int n_plus_one_quantity = 0;
    bool is_to_all = false;
    bool reward_is_to_all = false;
    QString reward_menu_group_uuid;
    bool is_replenishment_with_expense_bonus = true;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};
