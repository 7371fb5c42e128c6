#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>
#include <QString>

// The buyer age check service and the legal entities it serves.
class MaxConfig : public IConfig
{
public:
    MaxConfig() = default;
    explicit MaxConfig(const QJsonObject& json);
    MaxConfig(const MaxConfig&) = default;
    MaxConfig& operator=(const MaxConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    QString url;
    QJsonObject legal_entities;
};
