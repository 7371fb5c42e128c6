#include "shared/flowcommandhash.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

void FlowCommandHash::fromSqlQuery(const QSqlQuery &query)
{
    commandName = query.value(QStringLiteral("command_name")).toString();
    flowArgs = QJsonDocument::fromJson(query.value(QStringLiteral("flow_args")).toByteArray()).object();
    errorMessage = query.value(QStringLiteral("error_message")).toString();
    errorDescription = query.value(QStringLiteral("error_description")).toString();
    isFinished = query.value(QStringLiteral("is_finished")).toBool();
    entityUuid = query.value(QStringLiteral("entity_uuid")).toString();
}
