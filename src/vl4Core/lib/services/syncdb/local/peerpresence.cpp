#include "services/syncdb/local/peerpresence.h"

#include <QHostAddress>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace LocalSync {

namespace {

constexpr int PRESENCE_VERSION = 2;

// A JSON number that is a whole number within int; the fallback for anything else.
int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return fallback;
    return int(number);
}

QString text(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

PeerPresence PeerPresence::fromJson(const QJsonObject &json)
{
    PeerPresence presence;
    if (wholeNumber(json.value(QLatin1StringView("v")), -1) != PRESENCE_VERSION)
        return presence;

    presence.uuid = text(json, QLatin1StringView("uuid"));
    presence.instance = text(json, QLatin1StringView("instance"));
    presence.connection = text(json, QLatin1StringView("connection"));
    presence.name = text(json, QLatin1StringView("name"));
    presence.type = text(json, QLatin1StringView("type"));
    presence.point_uuid = text(json, QLatin1StringView("point_uuid"));
    presence.version_code = text(json, QLatin1StringView("version_code"));
    presence.ws_token = text(json, QLatin1StringView("ws_token"));

    presence.terminal_user_id = wholeNumber(json.value(QLatin1StringView("terminal_user_id")), -1);
    const QJsonValue master = json.value(QLatin1StringView("is_master"));
    presence.is_master = master.isBool() && master.toBool();

    const int port = wholeNumber(json.value(QLatin1StringView("ws_port")), 0);
    presence.ws_port = (port >= 1 && port <= 65535) ? quint16(port) : 0;

    const QJsonArray lan = json.value(QLatin1StringView("lan")).toArray();
    for (const QJsonValue &item : lan) {
        const QJsonObject entry = item.toObject();
        const QString ip = text(entry, QLatin1StringView("ip"));
        const int prefix = wholeNumber(entry.value(QLatin1StringView("prefix")), -1);
        if (prefix < 0 || prefix > 32 || !isUsableIPv4(QHostAddress(ip)))
            continue;
        presence.lan.append(LanAddress{ip, prefix});
    }
    return presence;
}

QJsonObject PeerPresence::toJson() const
{
    QJsonArray lanArray;
    for (const LanAddress &address : lan)
        lanArray.append(QJsonObject{{QStringLiteral("ip"), address.ip}, {QStringLiteral("prefix"), address.prefix}});

    return QJsonObject{
        {QStringLiteral("v"), PRESENCE_VERSION},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("instance"), instance},
        {QStringLiteral("connection"), connection},
        {QStringLiteral("terminal_user_id"), terminal_user_id},
        {QStringLiteral("is_master"), is_master},
        {QStringLiteral("name"), name},
        {QStringLiteral("type"), type},
        {QStringLiteral("point_uuid"), point_uuid},
        {QStringLiteral("version_code"), version_code},
        {QStringLiteral("ws_port"), int(ws_port)},
        {QStringLiteral("ws_token"), ws_token},
        {QStringLiteral("lan"), lanArray},
    };
}

} // namespace LocalSync
