/*
 * Declares the log settings, with flags that switch tracing on per device.
 */
#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>
#include <QString>

// The log store: push to the back end and device tracing.
class LogConfig : public IConfig
{
public:
    LogConfig() = default;
    explicit LogConfig(const QJsonObject& json);
    LogConfig(const LogConfig&) = default;
    LogConfig& operator=(const LogConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    bool hasTrace() const;
    // One rule per traced device, separated by line breaks; the text holds enabling rules only, so
    // devices that are off are not mentioned.
    QString traceRules() const;

    bool enabled = true;
    int pushLevel = 2;
    int pushPeriodMs = 30000;
    QString url;
    bool tracePrinter = false;
    bool traceKkt = false;
    bool traceScanner = false;
    bool traceScale = false;
    bool traceAcquiring = false;
};
