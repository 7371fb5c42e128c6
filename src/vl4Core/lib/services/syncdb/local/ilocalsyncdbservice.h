#pragma once

#include "flows/flowresult.h"
#include "models/entity/kkttask.h"
#include "models/entity/printertask.h"
#include "services/syncdb/isyncdbservice.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QPromise>
#include <QSharedPointer>
#include <QString>

// The LAN sync service as the rest of the program reaches it.
class ILocalSyncDbService : public ISyncDBService
{
    Q_OBJECT
public:
    explicit ILocalSyncDbService(AppEnv *env = nullptr, QObject *parent = nullptr) : ISyncDBService(env, parent) {}

    // Whether the local database may be removed: true when no undelivered change is left
    // after waiting at most `limitMs` for delivery, or when the user agrees to lose them.
    virtual QFuture<bool> prepareRemoval(int limitMs) = 0;

signals:
    // A terminal asked the hub to run a flow; the receiver fulfils the promise with the flow's result.
    void runFlow(QString flowName, QJsonObject args, QSharedPointer<QPromise<FlowResult>> promise);
    void connectedChanged();
    // Fiscal and print tasks that this terminal took.
    void kktTasksAssigned(QList<KktTask> tasks);
    void printerTasksAssigned(QList<PrinterTask> tasks);
};
