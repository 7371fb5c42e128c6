#include "flows/unknownflow.h"

#include <QObject>

UnknownFlow::UnknownFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("unknown_flow"))
{
}

QFuture<QList<QJSValue>> UnknownFlow::run()
{
    return finished({QJSValue(QObject::tr("Неизвестное действие"))});
}
