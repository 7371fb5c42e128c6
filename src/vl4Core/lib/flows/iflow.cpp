#include "flows/iflow.h"

#include <QPromise>

IFlow::IFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name)
    : appEnv(env)
    , args(args)
    , userAccessService(services.userAccessService)
    , businessAccessService(services.businessAccessService)
    , kktService(services.kktService)
    , printService(services.printService)
    , acquiringService(services.acquiringService)
    , scanService(services.scanService)
    , mathCoreService(services.mathCoreService)
    , logicService(services.logicService)
    , docsInBoxEgaisService(services.docsInBoxEgaisService)
    , docsInBoxMarkingService(services.docsInBoxMarkingService)
    , name(name)
{
}

IFlow::~IFlow() = default;

QFuture<QList<QJSValue>> IFlow::finished(const QList<QJSValue> &result)
{
    QPromise<QList<QJSValue>> promise;
    promise.start();
    promise.addResult(result);
    promise.finish();
    return promise.future();
}
