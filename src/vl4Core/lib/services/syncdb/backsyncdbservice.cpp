#include "services/syncdb/backsyncdbservice.h"

#include <QFuture>

BackSyncDBService::BackSyncDBService(VLAPI *api, AppEnv *env, LocalSync::SyncJournal *journal, QObject *parent)
    : ISyncDBService(parent), m_api(api), m_env(env), m_journal(journal)
{
}

QFuture<void> BackSyncDBService::forciblySync()
{
    return QtFuture::makeReadyFuture();
}

QFuture<void> BackSyncDBService::flushBeforeQuit()
{
    return QtFuture::makeReadyFuture();
}
