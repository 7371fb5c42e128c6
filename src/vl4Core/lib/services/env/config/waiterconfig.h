#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>

// Which user this waiter terminal works for and which hub it is paired with.
class WaiterConfig : public IConfig
{
public:
    WaiterConfig() = default;
    explicit WaiterConfig(const QJsonObject &json);
    WaiterConfig(const WaiterConfig &) = default;
    WaiterConfig &operator=(const WaiterConfig &) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    // toJson with the hub's WebSocket token masked: the only form that may reach a log.
    QJsonObject toLogJson() const;

    int user_id = 0;
    // The hub's presence descriptor, kept exactly as received.
    QJsonObject hub;
};
