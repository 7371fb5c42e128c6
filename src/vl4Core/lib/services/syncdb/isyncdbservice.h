#pragma once

#include "appcore/iservice.h"

#include <QFuture>
#include <QJsonObject>
#include <QString>

class AppEnv;

// A service that brings the point database in step with another side (the cloud or the hub).
class ISyncDBService : public IService
{
    Q_OBJECT
public:
    explicit ISyncDBService(AppEnv *env, QObject *parent = nullptr) : IService(parent), m_env(env) {}

    // Whether the other side is reachable now.
    virtual bool isConnect() const = 0;
    // Writes one document to the other side at once; the answer is the other side's reply. By default
    // nothing is written and the answer is empty.
    virtual QFuture<QJsonObject> httpRequestFuture(const QJsonObject &document)
    {
        Q_UNUSED(document)
        return QtFuture::makeReadyFuture(QJsonObject());
    }
    // Whether new local changes go out as soon as they are journaled.
    bool autoPush() const { return m_autoPush; }

signals:
    // The first synchronisation after a start or a sign-in has ended.
    void firstSyncFinished();
    // The rows of one table are being brought in; text names the table.
    void tableSyncing(QString text);
    // A synchronisation pass has ended.
    void syncFinished();
    // Rows of `table` changed that the environment keeps in memory.
    void updateEnvEntity(QString table);

public slots:
    // Synchronises now instead of waiting for the next pass; by default nothing happens.
    virtual void forceSync() {}

protected:
    AppEnv *m_env;
    bool m_autoPush = true;
};
