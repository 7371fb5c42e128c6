#pragma once

#include "logic/menurow.h"

#include <QJsonObject>
#include <QString>

// One reward position under one n+1 promotion: the menu grid's columns and the promotion's terms.
struct RewardMenuRow : MenuRow
{
    int rewards_discount_id = 0;
    QString group_name_buy;
    QString group_name_reward;
    QString discount_name;
    double n_plus_one_quantity = 0.0;
    int percent = 0;
    int sum = 0;
    QString group_uuid_buy;
    bool is_to_all = false;

    void fromSql(const QSqlQuery &query);
    // The item as the rewards panel and the promotion flows read it.
    QJsonObject toJson() const;
};
