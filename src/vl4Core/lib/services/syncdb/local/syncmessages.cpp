/*
 * Builds and reads the JSON that sync messages carry. Outgoing data gets a common envelope,
 * journal rows become change entries, and long arrays are cut into chunks that fit the message
 * budget. Incoming pairing answers go through QJsonDocument, while a snapshot is scanned in place
 * so that its rows stay as slices of the received text. The functions keep no state between calls.
 */
#include "services/syncdb/local/syncmessages.h"

#include "services/syncdb/local/jsontext.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>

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

// Text that isn't a JSON object reads as an empty one, leaving fromHub false and the reason empty.
// An "ok" answer without pairing data counts as a refusal.
PairingAnswer readPairingAnswer(const QByteArray &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message);
    const QJsonObject answer = document.isObject() ? document.object() : QJsonObject();
    PairingAnswer read;
    read.fromHub = answer.value(QLatin1StringView("type")).toString() == QLatin1StringView("pair");
    const QJsonObject pairing = answer.value(QLatin1StringView("pairing")).toObject();
    if (read.fromHub && answer.value(QLatin1StringView("ok")).toBool(false) && !pairing.isEmpty())
        read.pairing = pairing;
    else
        read.reason = answer.value(QLatin1StringView("reason")).toString();
    return read;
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
        // The age is measured on this machine's clock: a row updated 1500 ms ago gives 1500, and
        // one stamped in the future gives a negative age.
        entry.insert(QStringLiteral("age_ms"), utc.msecsTo(QDateTime::currentDateTimeUtc()));
    } else {
        entry.insert(QStringLiteral("updated_at"), QJsonValue::Null);
        entry.insert(QStringLiteral("age_ms"), 0);
    }
    return entry;
}

// Yields nullopt for anything but one whole, well-formed snapshot object; a single bad row or
// repeated key rejects the entire message.
std::optional<SnapshotPart> readSnapshotPart(const QByteArray &message)
{
    // The hub writes its messages compact; a text without this is no snapshot of its.
    if (!message.contains(R"("type":"snapshot")"))
        return std::nullopt;
    const char *begin = message.constBegin();
    const char *end = message.constEnd();
    SnapshotPart part;
    part.text = message;
    QList<QByteArrayView> keys;
    QByteArrayView type;
    QByteArrayView tables;
    QList<QByteArrayView> tableNames;
    // Returning null from this callback or the ones below abandons the scan, which leaves
    // objectEnd null.
    const auto readRows = [&](QByteArrayView table, const char *at) -> const char * {
        if (tableNames.contains(table))
            return nullptr; // QJsonDocument would keep only the last of them
        tableNames.append(table);
        SnapshotPart::Table rows{QString::fromUtf8(table), {}};
        at = JsonText::readArray(at, end, [&](const char *row) -> const char * {
            const char *rowEnd = *row == '{' ? JsonText::skipValue(row, end) : nullptr;
            // Rows are kept as offset and length into part.text, so they are meaningful only
            // together with that same text.
            if (rowEnd)
                rows.rows.append({row - begin, rowEnd - row});
            return rowEnd;
        });
        part.tables.append(rows);
        return at;
    };
    const char *objectEnd = JsonText::readObject(message.constBegin(), end, [&](QByteArrayView key, const char *at) -> const char * {
        if (keys.contains(key))
            return nullptr;
        keys.append(key);
        if (key == "tables" && *at != '{')
            return nullptr;
        const char *valueEnd = key == "tables" ? JsonText::readObject(at, end, readRows) : JsonText::skipValue(at, end);
        if (key == "tables")
            tables = QByteArrayView(at, valueEnd ? valueEnd - at : 0);
        else if (key == "type")
            type = QByteArrayView(at, valueEnd ? valueEnd - at : 0);
        return valueEnd;
    });
    // The type is compared with its quotes because the slice is raw JSON. A missing "tables"
    // leaves the view empty and is refused, but "tables":{} is two bytes long and passes as a part
    // without tables.
    if (!objectEnd || !JsonText::onlySpaceLeft(objectEnd, end) || type != R"("snapshot")" || tables.isEmpty())
        return std::nullopt;

    // The envelope without its rows is small: QJsonDocument reads it.
    const qsizetype tablesAt = tables.data() - message.constData();
    // In {"type":"snapshot","tables":{"a":[]},"seq":5} the tables value starts at 28 and is 8
    // bytes long, so the text becomes {"type":"snapshot","tables":null,"seq":5}.
    const QByteArray envelopeText =
        message.left(tablesAt) + QByteArrayLiteral("null") + message.mid(tablesAt + tables.size());
    const QJsonDocument envelope = QJsonDocument::fromJson(envelopeText);
    if (!envelope.isObject())
        return std::nullopt;
    part.envelope = envelope.object();
    part.envelope.remove(QStringLiteral("tables"));
    std::sort(part.tables.begin(), part.tables.end(),
              [](const SnapshotPart::Table &a, const SnapshotPart::Table &b) { return a.name < b.name; });
    return part;
}

// Keeps the order of items and never emits an empty chunk, so an empty array gives an empty list.
// With a budget of 100, items of 60, 30 and 20 bytes give two chunks, since 90 + 20 would exceed
// it.
QList<QJsonArray> splitBySize(const QJsonArray &items)
{
    QList<QJsonArray> chunks;
    QJsonArray chunk;
    qsizetype running = 0;
    for (const QJsonValue &item : items) {
        const qsizetype size =
            item.isObject() ? QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact).size() : 16;
        // The check for an empty chunk lets an item larger than the budget travel alone.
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
