#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>
#include <QString>

// The cloud synchronisation: whether it runs, how often and in what batches.
class SyncConfig : public IConfig
{
public:
    SyncConfig() = default;
    explicit SyncConfig(const QJsonObject& json);
    SyncConfig(const SyncConfig&) = default;
    SyncConfig& operator=(const SyncConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    bool enabled = true;
    int http_sync_ms = 30000;
    int http_sync_timeout_ms = 30000;
    int rows_to_sent = 100;
};
