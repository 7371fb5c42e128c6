#pragma once

#include "services/syncdb/isyncdbservice.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>

class AppEnv;
class VLAPI;
namespace LocalSync {
class SyncJournal;
}

// Uploads the change journal and the documents to the back end. The upload is not built yet:
// running it sends nothing, and every operation that would send something fails with "not done"
// rather than answering a success for work that did not happen.
class BackSyncDBService : public ISyncDBService
{
    Q_OBJECT
public:
    BackSyncDBService(VLAPI *api, AppEnv *env, LocalSync::SyncJournal *journal, QObject *parent = nullptr);

    QFuture<void> forciblySync();
    // The blocking last upload before a hub quits.
    QFuture<void> flushBeforeQuit();

    // The environment's online flag.
    bool isConnect() const override;
    QFuture<QJsonObject> httpRequestFuture(const QJsonObject &document) override;

signals:
    void uploaded(qlonglong upTo, QList<qint64> parked);

public slots:
    void run() override {}
    void stop() override {}

private:
    VLAPI *m_api;
    LocalSync::SyncJournal *m_journal;
};
