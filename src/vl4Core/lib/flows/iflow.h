#pragma once

#include "appcore/appservices.h"

#include <QFuture>
#include <QJSValue>
#include <QJsonObject>
#include <QList>
#include <QString>

class AppEnv;

// One named business operation of the terminal, made for one request from its JSON
// arguments and run once. Its future yields the result list: empty, or a falsy first
// element, for success; [message, description] for a failure the user is shown.
class IFlow
{
public:
    IFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);
    virtual ~IFlow();

    IFlow(const IFlow &) = delete;
    IFlow &operator=(const IFlow &) = delete;

    virtual QFuture<QList<QJSValue>> run() = 0;

protected:
    // An answer that is there at once, for flows that finish on the calling thread.
    static QFuture<QList<QJSValue>> finished(const QList<QJSValue> &result);

    AppEnv *appEnv;
    QJsonObject args;
    IService *userAccessService;
    IService *businessAccessService;
    IService *kktService;
    IService *printService;
    IService *acquiringService;
    IService *scanService;
    IService *mathCoreService;
    LogicService *logicService;
    IService *docsInBoxEgaisService;
    IService *docsInBoxMarkingService;
    QString name;
};
