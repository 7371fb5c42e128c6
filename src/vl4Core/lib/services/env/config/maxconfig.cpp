/*
 * Reads and writes the age check settings; a value of the wrong type becomes an empty string or an
 * empty object, and toJson output reads back unchanged.
 */
#include "services/env/config/maxconfig.h"

#include "services/env/config/configfields.h"

using namespace ConfigFields;

MaxConfig::MaxConfig(const QJsonObject& json)
    : url(readString(json, QStringLiteral("url"))),
      legal_entities(readObject(json, QStringLiteral("legal_entities")))
{
}

QString MaxConfig::key() const
{
    return QStringLiteral("max-age-verification-config");
}

QJsonObject MaxConfig::toJson() const
{
    return QJsonObject{{QStringLiteral("url"), url}, {QStringLiteral("legal_entities"), legal_entities}};
}
