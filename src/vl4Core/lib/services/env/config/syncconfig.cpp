#include "services/env/config/syncconfig.h"

#include "services/env/config/configfields.h"

using namespace ConfigFields;

SyncConfig::SyncConfig(const QJsonObject& json)
    : enabled(readBool(json, QStringLiteral("enabled"), true)),
      http_sync_ms(readInt(json, QStringLiteral("http_sync_ms"), 30000)),
      http_sync_timeout_ms(readInt(json, QStringLiteral("http_sync_timeout_ms"), 30000)),
      rows_to_sent(readInt(json, QStringLiteral("rows_to_sent"), 100))
{
}

QString SyncConfig::key() const
{
    return QStringLiteral("sync-config");
}

QJsonObject SyncConfig::toJson() const
{
    return QJsonObject{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("http_sync_ms"), http_sync_ms},
                       {QStringLiteral("http_sync_timeout_ms"), http_sync_timeout_ms},
                       {QStringLiteral("rows_to_sent"), rows_to_sent}};
}
