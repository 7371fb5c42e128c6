#include "qmlappcore.h"

#include "actions/actionfactory.h"
#include "qzxing/qzxing.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/peerpresence.h"
#include "shared/exceptions/appexception.h"
#include "shared/maskedargs.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QThread>
#include <QTimer>

namespace {

QmlAppCore *&currentInstance()
{
    static QmlAppCore *core = nullptr;
    return core;
}

void log(const QString &text, const char *function, int line, int level = LogLevel::Debug)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, level);
}

QString resultRecord(const QString &name, const char *outcome)
{
    QString text;
    QDebug(&text).nospace() << "[ACTION_RESULT] name=" << name << " status=" << outcome;
    return text;
}

// The action is released on the next turn of the event loop, once the handler that reported
// its outcome (and the view's callback) has returned.
void releaseLater(IAction *action)
{
    QTimer::singleShot(0, [action] { delete action; });
}

} // namespace

QmlAppCore::QmlAppCore(QObject *parent)
    : AppCore(parent),
      m_qmlEnv(&env, &logicService),
      m_pageServices{&businessAccessService, &userAccessService, &mathCoreService, &logicService, this,
                     servicesLifetime()},
      m_authPage(&env, m_pageServices, &localSyncDbService),
      m_shiftPage(&env, m_pageServices),
      m_orderPage(&m_qmlEnv, &env, m_pageServices),
      m_menuPage(&m_qmlEnv, &env, m_pageServices, m_qmlEnv.receiptItemViewModel()),
      m_clientPage(&env, m_pageServices),
      m_settingsPage(&env, m_pageServices),
      m_divideOrderPage(&env, m_pageServices),
      m_pages{&m_authPage, &m_shiftPage, &m_orderPage, &m_menuPage, &m_clientPage, &m_divideOrderPage}
{
    // The scanner views import QZXing: it is there wherever the core serves views.
    QZXing::registerQMLTypes();
}

QmlAppCore::~QmlAppCore()
{
    // Flows still running end first, while the pages and the services they answer to are whole.
    waitForFlows(QStringLiteral("teardown"));
    // The pages go first: their work on the pool is held off the services before any of it goes.
    servicesLifetime()->end();
    if (currentInstance() == this)
        currentInstance() = nullptr;
}

QmlAppCore *QmlAppCore::instance()
{
    return currentInstance();
}

void QmlAppCore::setInstance(QmlAppCore *core)
{
    currentInstance() = core;
}

QmlAppCore *QmlAppCore::create(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    QmlAppCore *core = currentInstance();
    if (!core)
        qFatal("AppCore must be initialized before loading QML");
    if (engine && core->thread() != engine->thread())
        qFatal("AppCore and the QML engine must be on the same thread");
    QJSEngine::setObjectOwnership(core, QJSEngine::CppOwnership);
    return core;
}

void QmlAppCore::cancelLogIn()
{
    localSyncDbService.stop();
    env.reset();
}

void QmlAppCore::mainCompleted(QObject *main)
{
    m_root = main;
}

void QmlAppCore::runAction(QString name, QJsonObject args, QJSValue cb)
{
    constexpr qsizetype argsLimitBytes = 1024;
    QString text;
    QDebug(&text).nospace() << "[ACTION] name=" << name << " args=" << MaskedArgs::text(args, argsLimitBytes);
    log(text, "QmlAppCore::runAction", __LINE__);

    IAction *action = ActionFactory::create(name, args, this, &env, m_pages, m_pageServices, m_root);
    // One watcher sees every outcome on the GUI thread, a cancellation included.
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [watcher, name, action, cb]() mutable {
        QFuture<void> done = watcher->future();
        watcher->deleteLater();
        releaseLater(action);
        try {
            done.waitForFinished();
        } catch (const AppException &e) {
            QString failure;
            QDebug(&failure).nospace() << "[ACTION_RESULT] name=" << name << " status=error msg=" << e.message()
                                       << " desc=" << e.description();
            log(failure, "QmlAppCore::runAction::<lambda_error>", __LINE__, LogLevel::Warning);
            if (cb.isCallable())
                cb.call({QJSValue(e.message()), QJSValue(e.description())});
            return;
        } catch (...) {
            log(resultRecord(name, "error msg=unknown-exception"), "QmlAppCore::runAction::<lambda_unknown>", __LINE__,
                LogLevel::Warning);
            if (cb.isCallable())
                cb.call({QJSValue(tr("Не удалось выполнить действие"))});
            return;
        }
        if (done.isCanceled()) {
            log(resultRecord(name, "canceled"), "QmlAppCore::runAction::<lambda_canceled>", __LINE__);
            return;
        }
        log(resultRecord(name, "ok"), "QmlAppCore::runAction::<lambda_ok>", __LINE__);
        if (cb.isCallable())
            cb.call();
    });
    watcher->setFuture(action->run());
}

void QmlAppCore::runLogService()
{
}

void QmlAppCore::runLocalSync()
{
}

void QmlAppCore::runSync()
{
    const WaiterConfig config = env.waiterConfig.get();
    if (config.user_id <= 0)
        return;
    if (LocalSync::PeerPresence::fromJson(config.hub).uuid.isEmpty()) {
        // No hub to synchronise with: the start goes on as if the first synchronisation had ended.
        QTimer::singleShot(0, &localSyncDbService, [this] { emit localSyncDbService.firstSyncFinished(); });
        return;
    }
    localSyncDbService.run();
}
