#include "flows/flowfactory.h"

#include "flows/unknownflow.h"
#include "services/logs/writelog.h"

#include <QDebug>

QHash<QString, FlowCreator> &FlowFactory::registry()
{
    static QHash<QString, FlowCreator> flows;
    return flows;
}

IFlow *FlowFactory::create(QString key, AppEnv *env, const AppServices &services, QJsonObject args)
{
    const QHash<QString, FlowCreator> &flows = registry();
    const auto creator = flows.constFind(key);
    if (creator != flows.constEnd()) {
        if (IFlow *flow = (*creator)(env, services, args))
            return flow;
    }

    QString text;
    QDebug(&text).nospace() << "[FLOW][FACTORY] status=error reason=unknown-flow-type name=" << key;
    writeLog(text, QStringLiteral(__FILE__), QStringLiteral("FlowFactory::create"), __LINE__,
             LogLevel::Warning);
    return new UnknownFlow(env, services, args);
}
