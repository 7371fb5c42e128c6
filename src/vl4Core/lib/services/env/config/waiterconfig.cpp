#include "services/env/config/waiterconfig.h"

#include "services/env/config/secretmask.h"

WaiterConfig::WaiterConfig(const QJsonObject &json)
    : user_id(json.value(QLatin1String("user_id")).toInt(0))
    , hub(json.value(QLatin1String("hub")).toObject())
{
}

QString WaiterConfig::key() const
{
    return QStringLiteral("waiter-config");
}

QJsonObject WaiterConfig::toJson() const
{
    return QJsonObject{{QStringLiteral("user_id"), user_id}, {QStringLiteral("hub"), hub}};
}

QJsonObject WaiterConfig::toLogJson() const
{
    QJsonObject masked = hub;
    maskSecret(masked, QStringLiteral("ws_token"));
    return QJsonObject{{QStringLiteral("user_id"), user_id}, {QStringLiteral("hub"), masked}};
}
