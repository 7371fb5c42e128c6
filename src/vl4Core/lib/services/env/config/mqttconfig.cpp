/*
 * Reads the broker settings, accepting switches and numbers in several JSON types, and writes them
 * back in their plain types. toJson holds the real password so that the record can be read back;
 * toLogJson builds on it for logging.
 */
#include "services/env/config/mqttconfig.h"

#include "services/env/config/lenientjson.h"
#include "services/env/config/secretmask.h"

namespace {

// Text fields are not lenient: a password sent as the bare number 1234 becomes empty, not "1234".
QString stringOrEmpty(const QJsonObject &json, QLatin1String key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

MqttConfig::MqttConfig(const QJsonObject &json)
    : enabled(lenientBool(json.value(QLatin1String("enabled")), false))
    , host(stringOrEmpty(json, QLatin1String("host")))
    , port(lenientInt(json.value(QLatin1String("port")), 1883))
    , login(stringOrEmpty(json, QLatin1String("login")))
    , password(stringOrEmpty(json, QLatin1String("password")))
    , ssl(lenientBool(json.value(QLatin1String("ssl")), false))
    , offline_check_timeout(lenientInt(json.value(QLatin1String("offline_check_timeout")), 30000))
{
}

QString MqttConfig::key() const
{
    return QStringLiteral("mqtt-config");
}

QJsonObject MqttConfig::toJson() const
{
    return QJsonObject{
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("host"), host},
        {QStringLiteral("port"), port},
        {QStringLiteral("login"), login},
        {QStringLiteral("password"), password},
        {QStringLiteral("ssl"), ssl},
        {QStringLiteral("offline_check_timeout"), offline_check_timeout},
    };
}

QJsonObject MqttConfig::toLogJson() const
{
    // toJson returns a new object, so masking changes this copy and leaves the password member as
    // it is.
    QJsonObject json = toJson();
    maskSecret(json, QStringLiteral("password"));
    return json;
}
