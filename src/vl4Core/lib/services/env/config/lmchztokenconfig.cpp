/*
 * Maps each key of the JSON object to a token and its expiry date, and writes the same shape back,
 * so the record survives a round trip.
 */
#include "services/env/config/lmchztokenconfig.h"

LmChzTokenConfig::LmChzTokenConfig(const QJsonObject &json)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // An entry that is not an object, or lacks a member, still gets its key, with empty
        // strings.
        tokens.insert(it.key(), LmChzToken{entry.value(QStringLiteral("token")).toString(),
                                           entry.value(QStringLiteral("expDate")).toString()});
    }
}

QString LmChzTokenConfig::key() const
{
    return QStringLiteral("lmchz-token-config");
}

QJsonObject LmChzTokenConfig::toJson() const
{
    QJsonObject json;
    for (auto it = tokens.cbegin(); it != tokens.cend(); ++it) {
        json.insert(it.key(), QJsonObject{{QStringLiteral("token"), it.value().token},
                                          {QStringLiteral("expDate"), it.value().expDate}});
    }
    return json;
}
