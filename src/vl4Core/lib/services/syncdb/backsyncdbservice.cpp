#include "services/syncdb/backsyncdbservice.h"

#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"

#include <QCoreApplication>
#include <QFuture>

namespace {

// The upload to the back end does not exist in this build: the caller learns that nothing was sent.
TextException notDone()
{
    return TextException(QCoreApplication::translate("BackSyncDBService", "Выгрузка в облако не выполнена"),
                         QCoreApplication::translate("BackSyncDBService", "Выгрузка в облако недоступна"));
}

} // namespace

BackSyncDBService::BackSyncDBService(VLAPI *api, AppEnv *env, LocalSync::SyncJournal *journal, QObject *parent)
    : ISyncDBService(env, parent), m_api(api), m_journal(journal)
{
}

bool BackSyncDBService::isConnect() const
{
    return m_env && m_env->isOnline.get();
}

QFuture<void> BackSyncDBService::forciblySync()
{
    return QtFuture::makeExceptionalFuture(notDone());
}

QFuture<void> BackSyncDBService::flushBeforeQuit()
{
    return QtFuture::makeExceptionalFuture(notDone());
}

QFuture<QJsonObject> BackSyncDBService::httpRequestFuture(const QJsonObject &document)
{
    Q_UNUSED(document)
    return QtFuture::makeExceptionalFuture<QJsonObject>(notDone());
}
