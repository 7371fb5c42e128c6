#include "shared/maskedargs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

const QString hidden = QStringLiteral("***");

QJsonValue maskValue(const QJsonValue &value);

QJsonArray maskArray(const QJsonArray &array)
{
    QJsonArray masked;
    for (const QJsonValue &item : array)
        masked.append(maskValue(item));
    return masked;
}

QJsonValue maskValue(const QJsonValue &value)
{
    if (value.isObject())
        return MaskedArgs::mask(value.toObject());
    if (value.isArray())
        return maskArray(value.toArray());
    return value;
}

} // namespace

bool MaskedArgs::isSecretKey(const QString &key)
{
    static const QSet<QString> secrets = {
        QStringLiteral("pin"),        QStringLiteral("pin_code"),   QStringLiteral("code"),
        QStringLiteral("password"),   QStringLiteral("token"),      QStringLiteral("ws_token"),
        QStringLiteral("phone"),      QStringLiteral("phone_number"), QStringLiteral("email"),
        QStringLiteral("borndate"),   QStringLiteral("born_date"),  QStringLiteral("date_birth"),
        QStringLiteral("birth_date"),
    };
    const QString lower = key.toLower();
    return secrets.contains(lower) || lower.endsWith(QLatin1String("_token"))
        || lower.endsWith(QLatin1String("password"));
}

QJsonObject MaskedArgs::mask(const QJsonObject &args)
{
    QJsonObject masked;
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        const bool secret = isSecretKey(it.key()) && !it.value().isNull();
        masked.insert(it.key(), secret ? QJsonValue(hidden) : maskValue(it.value()));
    }
    return masked;
}

QString MaskedArgs::text(const QJsonObject &args, qsizetype limitBytes)
{
    QByteArray json = QJsonDocument(mask(args)).toJson(QJsonDocument::Compact);
    if (limitBytes >= 0 && json.size() > limitBytes)
        json.truncate(limitBytes);
    return QString::fromUtf8(json);
}
