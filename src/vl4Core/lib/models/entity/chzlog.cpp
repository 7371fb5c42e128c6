#include "models/entity/chzlog.h"

#include "models/entity/sqlrowreader.h"
#include "shared/sql/sqlvalues.h"

#include <QJsonObject>

namespace {

QString stringOrEmpty(const QJsonObject &json, QLatin1String key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

ChzLog::ChzLog(const QString &reqId, const QString &reqTimestamp, const QString &code,
               const QString &inst, const QString &version)
    : req_id(reqId)
    , req_timestamp(reqTimestamp)
    , code(code.trimmed())
    , inst(inst)
    , version(version)
{
}

ChzLog::ChzLog(const QString &reqId, qint64 reqTimestamp, const QString &code,
               const QString &inst, const QString &version)
    : ChzLog(reqId, QString::number(reqTimestamp), code, inst, version)
{
}

QString ChzLog::tableName() const
{
    return QStringLiteral("chz_logs");
}

void ChzLog::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    req_id = row.toText(QStringLiteral("req_id"));
    req_timestamp = row.toText(QStringLiteral("req_timestamp"));
    code = row.toText(QStringLiteral("code"));
    inst = row.toText(QStringLiteral("inst"));
    version = row.toText(QStringLiteral("version"));
    is_sync = row.toBool(QStringLiteral("is_sync"));
}

bool ChzLog::isValid() const
{
    return !req_id.isEmpty();
}

QStringList ChzLog::columns() const
{
    return {QStringLiteral("req_id"), QStringLiteral("req_timestamp"), QStringLiteral("code"),
            QStringLiteral("inst"), QStringLiteral("version"), QStringLiteral("is_sync")};
}

QString ChzLog::sqlValues() const
{
    const QStringList values{sqlTextLiteral(req_id), sqlTextLiteral(req_timestamp), sqlTextLiteral(code),
                             sqlQuoteOrNull(inst), sqlQuoteOrNull(version),
                             is_sync ? QStringLiteral("1") : QStringLiteral("0")};
    return QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
}

QJsonObject ChzLog::toJson() const
{
    return QJsonObject{
        {QStringLiteral("req_id"), req_id},
        {QStringLiteral("req_timestamp"), req_timestamp},
        {QStringLiteral("code"), code},
        {QStringLiteral("inst"), inst},
        {QStringLiteral("version"), version},
        {QStringLiteral("is_sync"), is_sync},
    };
}

void ChzLog::fromJson(const QJsonObject &json)
{
    req_id = stringOrEmpty(json, QLatin1String("req_id"));
    req_timestamp = stringOrEmpty(json, QLatin1String("req_timestamp"));
    code = stringOrEmpty(json, QLatin1String("code"));
    inst = stringOrEmpty(json, QLatin1String("inst"));
    version = stringOrEmpty(json, QLatin1String("version"));
    const QJsonValue sync = json.value(QLatin1String("is_sync"));
    is_sync = sync.isBool() && sync.toBool();
}
