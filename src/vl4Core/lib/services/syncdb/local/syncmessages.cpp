#include "services/syncdb/local/syncmessages.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUuid>

namespace LocalSync {

QJsonObject makeEnvelope(const QString &type, const QString &from, const QString &to)
{
    return QJsonObject{
        {QStringLiteral("v"), ProtocolVersion},
        {QStringLiteral("type"), type},
        {QStringLiteral("from"), from},
        {QStringLiteral("to"), to},
        {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
}

QJsonObject changeToJson(const Sync &row, const QString &origin)
{
    QJsonObject entry{
        {QStringLiteral("seq"), row.id},
        {QStringLiteral("uuid"), row.uuid},
        {QStringLiteral("origin"), origin},
        {QStringLiteral("table"), row.name},
        {QStringLiteral("entity_uuid"), row.entity_uuid},
        {QStringLiteral("body"), row.body},
        {QStringLiteral("updated_by"), row.updated_by},
    };
    if (row.updated_at.isValid()) {
        const QDateTime utc = row.updated_at.toUTC();
        entry.insert(QStringLiteral("updated_at"), utc.toString(Qt::ISODateWithMs));
        entry.insert(QStringLiteral("age_ms"), utc.msecsTo(QDateTime::currentDateTimeUtc()));
    } else {
        entry.insert(QStringLiteral("updated_at"), QJsonValue::Null);
        entry.insert(QStringLiteral("age_ms"), 0);
    }
    return entry;
}

QList<QJsonArray> splitBySize(const QJsonArray &items)
{
    QList<QJsonArray> chunks;
    QJsonArray chunk;
    qsizetype running = 0;
    for (const QJsonValue &item : items) {
        const qsizetype size =
            item.isObject() ? QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact).size() : 16;
        if (!chunk.isEmpty() && running + size > MessageByteBudget) {
            chunks.append(chunk);
            chunk = QJsonArray();
            running = 0;
        }
        chunk.append(item);
        running += size;
    }
    if (!chunk.isEmpty())
        chunks.append(chunk);
    return chunks;
}

} // namespace LocalSync
