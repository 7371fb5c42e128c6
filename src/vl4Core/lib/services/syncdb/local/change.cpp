#include "services/syncdb/local/change.h"

#include <QDateTime>
#include <QJsonValue>

#include <cmath>

namespace LocalSync {

namespace {

// A sender may give the change time as ISO text or as seconds since the epoch (number or numeric text).
qint64 readUpdatedAt(const QJsonValue &value)
{
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = QString::number(value.toDouble(), 'f', -1);
    if (text.isEmpty())
        return 0;
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (time.isValid())
        return time.toSecsSinceEpoch();
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return 0;
    return static_cast<qint64>(std::trunc(seconds));
}

} // namespace

Change Change::fromJson(const QJsonObject &entry)
{
    Change change;
    change.seq = entry.value(QStringLiteral("seq")).toInteger(0);
    change.uuid = entry.value(QStringLiteral("uuid")).toString();
    change.origin = entry.value(QStringLiteral("origin")).toString();
    change.table = entry.value(QStringLiteral("table")).toString();
    change.entity_uuid = entry.value(QStringLiteral("entity_uuid")).toString();
    change.body = entry.value(QStringLiteral("body")).toObject();
    change.updated_by = entry.value(QStringLiteral("updated_by")).toInt(0);
    change.updated_at = readUpdatedAt(entry.value(QStringLiteral("updated_at")));
    change.age_ms = qMax<qint64>(0, entry.value(QStringLiteral("age_ms")).toInteger(0));
    return change;
}

} // namespace LocalSync
