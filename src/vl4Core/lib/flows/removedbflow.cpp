#include "flows/removedbflow.h"

#include "flows/flowfactory.h"
#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "services/logs/ilogservice.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/ilocalsyncdbservice.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"
#include "services/vlapi/ipointservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QDebug>
#include <QSqlDatabase>

#include <algorithm>

VL4_REGISTER_FLOW("remove_db", RemoveDbFlow)

namespace {

void log(const QString &text, int level, int line)
{
    writeLog(text, QStringLiteral(__FILE__), QStringLiteral("RemoveDbFlow::run"), line, level);
}

void answerWith(const std::shared_ptr<QPromise<QList<QJSValue>>> &answer, const QList<QJSValue> &result)
{
    answer->addResult(result);
    answer->finish();
}

// How many tables are still in the point database after the drop; SQLite's own do not count.
int tablesLeft(const QSqlDatabase &db)
{
    const QStringList tables = db.tables(QSql::Tables);
    return int(std::count_if(tables.cbegin(), tables.cend(),
                             [](const QString &table) { return !table.startsWith(QLatin1String("sqlite_")); }));
}

void failWith(const std::shared_ptr<QPromise<QList<QJSValue>>> &answer)
{
    answer->setException(std::current_exception());
    answer->finish();
}

} // namespace

RemoveDbFlow::RemoveDbFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("remove_db_flow"))
    , services(services)
{
}

// Every step runs on the GUI thread. The runner keeps the flow alive until the answer is
// there, so the steps may use the flow's members.
QFuture<QList<QJSValue>> RemoveDbFlow::run()
{
    auto answer = std::make_shared<QPromise<QList<QJSValue>>>();
    answer->start();
    QFuture<QList<QJSValue>> result = answer->future();

    QObject *gui = QCoreApplication::instance();
    onFailedWhileAlive(thenWhileAlive(qobject_cast<UserAccessService *>(services.userAccessService)
        ->can(QStringLiteral("remove_db")), gui, [this, answer] { askRemoval(answer); }), gui, [answer] {
            log(QStringLiteral("[FLOW][REMOVEDB] status=refused reason=access"), LogLevel::Info, __LINE__);
            answerWith(answer, {QJSValue(tr("Нет доступа")), QJSValue(tr("Недостаточно прав для удаления базы"))});
        });
    return result;
}

void RemoveDbFlow::askRemoval(const Answer &answer)
{
    QObject *gui = QCoreApplication::instance();
    onFailedWhileAlive(thenWhileAlive(services.localSyncDbService->prepareRemoval(deliveryLimitMs), gui,
              [this, answer](bool allowed) {
                  if (!allowed) {
                      answerWith(answer, {QJSValue(tr("Удаление базы отменено"))});
                      return;
                  }
                  remove(answer);
              }), gui, [answer] { failWith(answer); });
}

void RemoveDbFlow::remove(const Answer &answer)
{
    try {
        for (IService *service : services.services())
            if (service)
                service->stop();

        appEnv->reset();
        appEnv->resetFirstSync();
        appEnv->forgetDomain();

        // The log writer creates the log tables again at once, so that the records written
        // from now on are kept without waiting for a restart.
        services.logService->clearLogs();
        services.logService->startWriter();

        QString dropError;
        try {
            services.dbService->dropSchema();
            const int left = tablesLeft(services.dbService->database());
            if (left > 0)
                dropError = tr("Не удалено таблиц: %1").arg(left);
        } catch (const AppException &e) {
            dropError = e.description().isEmpty() ? e.message() : e.description();
        }

        // The waiter is signed out at once, whatever the back end answers or however long it
        // takes: the removal does not depend on it. The cloud client still holds the point's
        // domain and token, so the request reaches that point although the domain is forgotten.
        if (dropError.isEmpty() && services.vlApiService)
            services.vlApiService->requestSyncOff();

        restartSignInServices();

        if (!dropError.isEmpty()) {
            QString text;
            QDebug(&text).nospace() << "[FLOW][REMOVEDB] op=dropSchema status=error msg=" << dropError;
            log(text, LogLevel::Warning, __LINE__);
            answerWith(answer, {QJSValue(tr("Не удалось удалить базу")), QJSValue(dropError)});
            return;
        }
        answerWith(answer, {QJSValue(false)});
    } catch (...) {
        failWith(answer);
    }
}

void RemoveDbFlow::restartSignInServices()
{
    const QList<IService *> signIn{services.logService, services.dbService, services.envService,
                                   services.userAccessService, services.businessAccessService};
    for (IService *service : signIn)
        if (service)
            service->run();
}
