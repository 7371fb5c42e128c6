#include "flows/flowcommandsfactory.h"

#include "flows/unknownflowcommand.h"
#include "services/logs/writelog.h"
#include "shared/maskedargs.h"

#include <QDebug>

QHash<QString, FlowCommandCreator> &FlowCommandsFactory::registry()
{
    static QHash<QString, FlowCommandCreator> commands;
    return commands;
}

IFlowCommand *FlowCommandsFactory::create(const QString &type, AppEnv *env, const AppServices &services,
                                          const QJsonObject &args, const QString &flowName,
                                          const QString &entityUuid)
{
    const QHash<QString, FlowCommandCreator> &commands = registry();
    const auto creator = commands.constFind(type);
    if (creator != commands.constEnd()) {
        if (IFlowCommand *command = (*creator)(env, services, args, flowName, entityUuid))
            return command;
    }

    QString text;
    QDebug(&text) << "unknown command type" << type << MaskedArgs::mask(args) << flowName << entityUuid;
    writeLog(text.trimmed(), QStringLiteral(__FILE__), QStringLiteral("FlowCommandsFactory::create"),
             __LINE__, LogLevel::Warning);
    return new UnknownFlowCommand(env, services, args, flowName, entityUuid);
}
