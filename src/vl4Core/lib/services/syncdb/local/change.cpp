#include "services/syncdb/local/change.h"

#include "shared/epochseconds.h"

#include <QJsonValue>

namespace LocalSync {

namespace {

// A sender may give the change time as ISO text or as seconds since the epoch (number or numeric text).
qint64 readUpdatedAt(const QJsonValue &value)
{
    if (value.isDouble())
        return textToEpochSeconds(QString::number(value.toDouble(), 'f', -1));
    return textToEpochSeconds(value.toString());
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
