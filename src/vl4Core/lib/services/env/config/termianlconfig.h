#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// This terminal: its owner, its role at the point and its look.
class TermianlConfig : public IConfig
{
public:
    TermianlConfig() = default;
    explicit TermianlConfig(const QJsonObject& json);
    TermianlConfig(const TermianlConfig&) = default;
    TermianlConfig& operator=(const TermianlConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    int user_id = -1;
    int point_id = -1;
    QString point_uuid;
    QString name;
    bool is_master = true;
    QString theme = QStringLiteral("dark");
    QString lang;
    int max_api_error = 10;
    int check_online_timeout = 60000;
    int retentionDays = 2; // days closed data stays in the database; not configurable
    bool is_full_dump = false;
    bool is_winter_design = true;
    bool is_show_non_paid_orders = false;
    QJsonArray departmentsId;
    bool is_packaged = false;
    bool is_given = false;
    bool is_show_progress = false;
};
