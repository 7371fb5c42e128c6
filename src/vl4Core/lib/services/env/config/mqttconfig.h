#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>
#include <QString>

// The MQTT broker through which the LAN sync reaches the other terminals of the point.
class MqttConfig : public IConfig
{
public:
    MqttConfig() = default;
    explicit MqttConfig(const QJsonObject &json);
    MqttConfig(const MqttConfig &) = default;
    MqttConfig &operator=(const MqttConfig &) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    // toJson with the broker password masked: the only form that may reach a log.
    QJsonObject toLogJson() const;

    bool enabled = false;
    QString host;
    int port = 1883;
    QString login;
    QString password;
    bool ssl = false;
    // Longest pause between two reconnection attempts, in milliseconds.
    int offline_check_timeout = 30000;
};
