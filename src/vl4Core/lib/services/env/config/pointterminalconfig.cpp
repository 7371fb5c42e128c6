#include "services/env/config/pointterminalconfig.h"

#include "services/env/config/configfields.h"

using namespace ConfigFields;

PointTerminalConfig::PointTerminalConfig(const QJsonArray& json)
{
    for (const QJsonValue& element : json) {
        const QJsonObject object = element.toObject();
        entries.append(Entry{readInt(object, QStringLiteral("terminal_user_id"), -1),
                             readString(object, QStringLiteral("type")),
                             readString(object, QStringLiteral("name"))});
    }
}

QString PointTerminalConfig::key() const
{
    return QStringLiteral("point-terminal-config");
}

QJsonObject PointTerminalConfig::toJson() const
{
    // One member per entry, keyed by position, so that order matters to equality.
    QJsonObject json;
    for (qsizetype i = 0; i < entries.size(); ++i)
        json.insert(QString::number(i), QJsonObject{{QStringLiteral("terminal_user_id"), entries[i].terminal_user_id},
                                                    {QStringLiteral("type"), entries[i].type},
                                                    {QStringLiteral("name"), entries[i].name}});
    return json;
}
