#include "flows/unknownflowcommand.h"

#include <QPromise>

namespace {

QFuture<QList<QJSValue>> nothingDone()
{
    QPromise<QList<QJSValue>> promise;
    promise.start();
    promise.addResult(QList<QJSValue>{});
    promise.finish();
    return promise.future();
}

} // namespace

UnknownFlowCommand::UnknownFlowCommand(AppEnv *env, const AppServices &services, const QJsonObject &args,
                                       const QString &flowName, const QString &entityUuid)
    : IFlowCommand(env, services, args, flowName, entityUuid)
{
}

QString UnknownFlowCommand::name() const
{
    return QStringLiteral("UnknowFlowCommand");
}

QFuture<QList<QJSValue>> UnknownFlowCommand::templateRun()
{
    return nothingDone();
}

QFuture<QList<QJSValue>> UnknownFlowCommand::templateDown()
{
    return nothingDone();
}
