/*
 * Reads the log settings from JSON, writes them back under the same keys, and turns the device
 * trace flags into logging rules. Each flag controls one line of traceRules, and hasTrace tells
 * whether there is any line at all. A new traced device therefore has to be added to the
 * constructor, toJson, hasTrace and traceRules together.
 */
#include "services/env/config/logconfig.h"

#include <QStringList>

// The defaults repeat the in-class ones of the header and must be kept equal to them; a missing
// key or a value of another type gives the default.
LogConfig::LogConfig(const QJsonObject& json)
    : enabled(json.value(QStringLiteral("enabled")).toBool(true)),
      pushLevel(json.value(QStringLiteral("push_lvl")).toInt(2)),
      pushPeriodMs(json.value(QStringLiteral("period_push_ms")).toInt(30000)),
      url(json.value(QStringLiteral("url")).toString()),
      tracePrinter(json.value(QStringLiteral("is_trace_printer")).toBool(false)),
      traceKkt(json.value(QStringLiteral("is_trace_kkt")).toBool(false)),
      traceScanner(json.value(QStringLiteral("is_trace_scanner")).toBool(false)),
      traceScale(json.value(QStringLiteral("is_trace_scale")).toBool(false)),
      traceAcquiring(json.value(QStringLiteral("is_trace_acquiring")).toBool(false))
{
}

QString LogConfig::key() const
{
    return QStringLiteral("log-config");
}

QJsonObject LogConfig::toJson() const
{
    return QJsonObject{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("push_lvl"), pushLevel},
                       {QStringLiteral("period_push_ms"), pushPeriodMs},
                       {QStringLiteral("url"), url},
                       {QStringLiteral("is_trace_printer"), tracePrinter},
                       {QStringLiteral("is_trace_kkt"), traceKkt},
                       {QStringLiteral("is_trace_scanner"), traceScanner},
                       {QStringLiteral("is_trace_scale"), traceScale},
                       {QStringLiteral("is_trace_acquiring"), traceAcquiring}};
}

bool LogConfig::hasTrace() const
{
    return tracePrinter || traceKkt || traceScanner || traceScale || traceAcquiring;
}

QString LogConfig::traceRules() const
{
    const std::pair<bool, const char*> devices[] = {{tracePrinter, "printer"},
                                                    {traceKkt, "kkt"},
                                                    {traceScanner, "scanner"},
                                                    {traceScale, "scale"},
                                                    {traceAcquiring, "acquiring"}};
    QStringList lines;
    // With traceKkt and traceScale set the result is "vl.trace.kkt.debug=true", a line break, then
    // "vl.trace.scale.debug=true". With no flag set it is an empty string. This is the rule format
    // of Qt's logging categories.
    for (const auto& [on, device] : devices)
        if (on)
            lines.append(QStringLiteral("%1%2.debug=true").arg(QStringLiteral("vl.trace."), QLatin1String(device)));
    return lines.join(QLatin1Char('\n'));
}
