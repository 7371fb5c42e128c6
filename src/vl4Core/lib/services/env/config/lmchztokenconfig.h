#pragma once

#include "services/env/config/iconfig.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

// One access token of the local marking module with its expiry date, both kept as they arrived.
struct LmChzToken
{
    QString token;
    QString expDate;
};

// The access tokens of the local module of the national marking system, under a text key each.
class LmChzTokenConfig : public IConfig
{
public:
    LmChzTokenConfig() = default;
    explicit LmChzTokenConfig(const QJsonObject &json);
    LmChzTokenConfig(const LmChzTokenConfig &) = default;
    LmChzTokenConfig &operator=(const LmChzTokenConfig &) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    QHash<QString, LmChzToken> tokens;
};
