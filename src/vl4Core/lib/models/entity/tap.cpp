#include "models/entity/tap.h"

#include "models/entity/sqlrowreader.h"
#include "shared/sql/sqlvalues.h"

#include <QJsonObject>

namespace {

QDateTime isoTime(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

QString sqlTimeOrNull(const QDateTime &time)
{
    return time.isValid() ? sqlTextLiteral(time.toString(Qt::ISODateWithMs)) : QStringLiteral("NULL");
}

QJsonValue jsonTimeOrNull(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

QString stringOrEmpty(const QJsonObject &json, QLatin1String key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

QString Tap::tableName() const
{
    return QStringLiteral("tap");
}

void Tap::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toText(QStringLiteral("id"));
    name = row.toText(QStringLiteral("name"));
    created_by = row.toInt(QStringLiteral("created_by"));
    created_at = isoTime(row.toText(QStringLiteral("created_at")));
    updated_at = isoTime(row.toText(QStringLiteral("updated_at")));
    deleted_at = isoTime(row.toText(QStringLiteral("deleted_at")));
}

bool Tap::isValid() const
{
    return !id.isEmpty();
}

QStringList Tap::columns() const
{
    return {QStringLiteral("id"),         QStringLiteral("name"),       QStringLiteral("created_by"),
            QStringLiteral("created_at"), QStringLiteral("updated_at"), QStringLiteral("deleted_at")};
}

QString Tap::sqlValues() const
{
    const QStringList values{sqlQuoteOrNull(id),          sqlTextLiteral(name),        QString::number(created_by),
                             sqlTimeOrNull(created_at), sqlTimeOrNull(updated_at), sqlTimeOrNull(deleted_at)};
    return QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
}

QJsonObject Tap::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), jsonStringOrNull(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("created_by"), created_by},
        {QStringLiteral("created_at"), jsonTimeOrNull(created_at)},
        {QStringLiteral("updated_at"), jsonTimeOrNull(updated_at)},
        {QStringLiteral("deleted_at"), jsonTimeOrNull(deleted_at)},
    };
}

void Tap::fromJson(const QJsonObject &json)
{
    id = stringOrEmpty(json, QLatin1String("id"));
    name = stringOrEmpty(json, QLatin1String("name"));
    const QJsonValue createdBy = json.value(QLatin1String("created_by"));
    created_by = createdBy.isDouble() ? createdBy.toInt() : 0;
    created_at = isoTime(stringOrEmpty(json, QLatin1String("created_at")));
    updated_at = isoTime(stringOrEmpty(json, QLatin1String("updated_at")));
    deleted_at = isoTime(stringOrEmpty(json, QLatin1String("deleted_at")));
}
