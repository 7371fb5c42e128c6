/*
 * Moves a journal entry between a database row, its fields and JSON. Rows are read by column name,
 * with the body parsed from stored text into an object. The JSON form leaves out origin,
 * master_seq and upload_error, and fromJson does not touch them, so a round trip through JSON does
 * not carry them.
 */
#include "models/entity/sync.h"

#include "shared/datetimeutils.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QVariant column(const QSqlQuery &query, const QString &name)
{
    const int index = query.record().indexOf(name);
    // A column the statement lacks gives an invalid variant, which the conversions in fromSqlQuery
    // turn into 0 or empty text.
    return index < 0 ? QVariant() : query.value(index);
}
} // namespace

QString Sync::tableName() const
{
    return QStringLiteral("sync");
}

bool Sync::isValid() const
{
    return id != 0;
}

void Sync::fromSqlQuery(const QSqlQuery &query)
{
    id = column(query, QStringLiteral("id")).toLongLong();
    uuid = column(query, QStringLiteral("uuid")).toString();
    entity_uuid = column(query, QStringLiteral("entity_uuid")).toString();
    name = column(query, QStringLiteral("name")).toString();
    body = parseBody(column(query, QStringLiteral("body")).toString());
    // Any non-zero integer counts as set, not just 1.
    is_sync = column(query, QStringLiteral("is_sync")).toLongLong() != 0;
    updated_by = column(query, QStringLiteral("updated_by")).toInt();
    updated_at = variantToDateTime(column(query, QStringLiteral("updated_at")));
    origin = column(query, QStringLiteral("origin")).toString();
    master_seq = column(query, QStringLiteral("master_seq")).toLongLong();
    upload_error = column(query, QStringLiteral("upload_error")).toString();
}

QJsonObject Sync::toJson() const
{
    // The id goes out as text because a reader holding JSON numbers as doubles is exact only up to
    // 2^53: 9007199254740993 would become 9007199254740992.
    return QJsonObject{
        {QStringLiteral("id"), QString::number(id)},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("entity_uuid"), entity_uuid},
        {QStringLiteral("name"), name},
        {QStringLiteral("body"), body},
        {QStringLiteral("is_sync"), is_sync},
        {QStringLiteral("updated_by"), updated_by},
        {QStringLiteral("updated_at"), updated_at.isValid()
                                           ? QJsonValue(dateTimeToIsoText(updated_at.toUTC()))
                                           : QJsonValue(QJsonValue::Null)},
    };
}

void Sync::fromJson(const QJsonObject &json)
{
    // A missing id ends up as empty text and so as 0, which isValid() reports as not valid.
    const QJsonValue idValue = json.value(QStringLiteral("id"));
    // toJson writes the id as decimal text; numbers are accepted as well.
    id = idValue.isDouble() ? qint64(idValue.toDouble()) : idValue.toString().toLongLong();
    uuid = json.value(QStringLiteral("uuid")).toString();
    entity_uuid = json.value(QStringLiteral("entity_uuid")).toString();
    name = json.value(QStringLiteral("name")).toString();
    body = json.value(QStringLiteral("body")).toObject();
    // Only a JSON boolean is taken; the number 1 reads as false.
    is_sync = json.value(QStringLiteral("is_sync")).toBool(false);
    const QJsonValue by = json.value(QStringLiteral("updated_by"));
    // Null, text or a missing key gives 0, and so does a number with a fraction.
    updated_by = by.isDouble() ? by.toInt() : 0;
    updated_at = variantToDateTime(json.value(QStringLiteral("updated_at")).toVariant());
}

QString Sync::bodyText() const
{
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject Sync::parseBody(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Malformed text parses to a null document, which is no object, so it ends as an empty body
    // just as a JSON array does.
    return document.isObject() ? document.object() : QJsonObject();
}
