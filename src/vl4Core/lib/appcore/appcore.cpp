#include "appcore/appcore.h"

#include "flows/flowfactory.h"
#include "flows/flowlog.h"
#include "flows/iflow.h"
#include "flows/qmlflowcall.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/heaprelease.h"
#include "shared/maskedargs.h"
#include "shared/permissions/permissions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QTimer>
#include <QDebug>
#include <QThread>
#include <QJsonValue>
#include <QThreadPool>

#include <memory>

namespace {

constexpr int pushWindowSeconds = 300;
constexpr qsizetype pushTextLimit = 4096;
constexpr int minimumPoolThreads = 6;

void log(const QString &text, const char *function, int line, int level = LogLevel::Debug)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, level);
}

using RequestCallback = std::function<void(bool)>;

} // namespace

AppCore::AppCore(QObject *parent)
    : IAppCore(parent),
      env(),
      vlApi(),
      dbService(this),
      envService(&env, this),
      logicService(&env),
      syncJournal(&env, this),
      backSyncDbService(&vlApi, &env, &syncJournal, this),
      orderNumberService(&env, &logicService, this),
      localSyncDbService(&env, &syncJournal, &orderNumberService, nullptr, this),
      rotationDbService(&env, this),
      logService(&vlApi, &env, this),
      vlApiService(&env, &vlApi, this),
      mathCoreContext(&env, &logicService),
      mathCoreService(&mathCoreContext, &env.discountModel, this),
      userAccessService(&env, this),
      updateTerminalService(&env, this),
      pointCommandService(&env, [this] { return vlApiService.requestSendDb(); }, this),
      acquiringService(this),
      codeCheckService(&env),
      businessAccessService(&env, &logicService, &codeCheckService, this),
      cashdrawService(this),
      maxAgeCheckService(&env, this),
      pushCache(pushWindowSeconds)
{
    services.dbService = &dbService;
    services.envService = &envService;
    services.backSyncDbService = &backSyncDbService;
    services.kktService = &kktService;
    services.printService = &printService;
    services.cashdrawService = &cashdrawService;
    services.fiscalKktService = &fiscalKktService;
    services.codeCheckService = &codeCheckService;
    services.rotationDbService = &rotationDbService;
    services.logService = &logService;
    services.vlApiService = &vlApiService;
    services.mathCoreService = &mathCoreService;
    services.scanService = &scanService;
    services.scaleService = &scaleService;
    services.acquiringService = &acquiringService;
    services.businessAccessService = &businessAccessService;
    services.userAccessService = &userAccessService;
    services.crashDumpService = &crashDumpService;
    services.logicService = &logicService;
    services.docsInBoxEgaisService = &docsInBoxEgaisService;
    services.docsInBoxMarkingService = &docsInBoxMarkingService;
    services.orderScreenAppService = &orderScreenAppService;
    services.updateTerminalService = &updateTerminalService;
    services.localSyncDbService = &localSyncDbService;
    services.maxAgeCheckService = &maxAgeCheckService;
    services.orderNumberService = &orderNumberService;

    HeapRelease::limitArenas();

    // Flows and SQL from the GUI thread share the global pool; a small machine still gets
    // room for a few flows waiting on their statements at once.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    if (threads < minimumPoolThreads)
        pool->setMaxThreadCount(2 * threads);

    logService.startWriter();

    // Without a migrated database nothing else can start: the failure has been shown to the
    // user by the database service, and the program ends instead of carrying on half built.
    try {
        dbService.run();
    } catch (const AppException &e) {
        m_startError = e.message();
        QString text;
        QDebug(&text).nospace() << "[APPCORE] op=start status=error msg=" << e.message()
                                << " desc=" << e.description();
        log(text, "AppCore::AppCore", __LINE__, LogLevel::Critical);
    }
    if (!startFailed()) {
        envService.run();
        userAccessService.run();
        businessAccessService.run();

        const QString record = QStringLiteral("[APPCORE] op=start app=waiter uuid=") + env.terminalUuid.get()
            + QStringLiteral(" threads=") + QString::number(threads) + QStringLiteral(" version_name=")
            + env.applicationVersion.get() + QStringLiteral(" version_code=") + env.versionCode.get();
        QString text;
        QDebug(&text).nospace() << record;
        log(text, "AppCore::AppCore", __LINE__);
    }

    wireServices();
}

// The services are members and go right after this: work still queued on the pool finds them gone
// rather than destroyed under it, and work already in them is let finish first.
AppCore::~AppCore()
{
    // An owner that never quit (or a flow past the quit's bound) would leave a flow running against
    // an environment and services about to go: it is let end first, as the quit does.
    waitForFlows(QStringLiteral("teardown"));
    m_servicesLifetime->end();
}

void AppCore::connectSyncServices()
{
    connect(&backSyncDbService, &ISyncDBService::firstSyncFinished, this, &AppCore::run);
    connect(&backSyncDbService, &ISyncDBService::firstSyncFinished, &env, &AppEnv::updateAllModels);
    connect(&backSyncDbService, &ISyncDBService::updateEnvEntity, &envService, &ENVService::updateEnvEntities);
    connect(&localSyncDbService, &ISyncDBService::firstSyncFinished, this, &AppCore::run);
    connect(&localSyncDbService, &ISyncDBService::firstSyncFinished, &env, &AppEnv::updateAllModels);
    connect(&localSyncDbService, &ISyncDBService::updateEnvEntity, &envService, &ENVService::updateEnvEntities);
}

void AppCore::wireServices()
{
    connect(&vlApiService, &IPointService::logged, this, &AppCore::sync);
    connect(&env, &AppEnv::updateEnv, &envService, &ENVService::run);
    connectSyncServices();
    connect(&localSyncDbService, &ILocalSyncDbService::runFlow, this, &AppCore::runRemoteDispatch);
    connect(&backSyncDbService, &BackSyncDBService::uploaded, &localSyncDbService, &LocalSyncDBService::onUploaded);
    connect(&localSyncDbService, &LocalSyncDBService::uploadRequested, this,
            [this] { backSyncDbService.forciblySync(); });
    connect(&localSyncDbService, &ILocalSyncDbService::kktTasksAssigned, &kktService, &Kkt::Service::onTasksAssigned);
    connect(&localSyncDbService, &ILocalSyncDbService::printerTasksAssigned, &printService,
            &Printing::PrintService::onTasksAssigned);
    connect(&localSyncDbService, &LocalSyncDBService::onlineTerminalsChanged, &kktService,
            &Kkt::Service::setOnlineTerminals);
    connect(&localSyncDbService, &LocalSyncDBService::onlineTerminalsChanged, &printService,
            &Printing::PrintService::setOnlineTerminals);
    connect(&localSyncDbService, &LocalSyncDBService::commandReceived, &pointCommandService,
            &PointCommandService::handle);
    connect(&pointCommandService, &PointCommandService::reply, this, [this](QString topic, QJsonObject payload) {
        if (localSyncDbService.publishPointReply(topic, payload))
            return;
        QString text;
        QDebug(&text).nospace() << "[POINTCMD] op=reply status=error topic=" << topic;
        log(text, "AppCore::{ctor}::<lambda_2>::operator ()", __LINE__, LogLevel::Warning);
    });
    pointCommandService.setRemoteStartHandler([](PointCommandService::RemoteStartReport report) {
        report(QString(), tr("Удалённый доступ не поддерживается"));
    });
    connect(&env, &AppEnv::updateEnvEntity, &envService, &ENVService::updateEnvEntities);

    for (IService *service : services.services()) {
        connect(service, &IService::error, this, &AppCore::error);
        connect(service, &IService::push, this, &AppCore::pushDecimation);
        connect(service, &IService::request, this, &AppCore::request);
    }

    connect(&env, &AppEnv::logOut, &localSyncDbService, &LocalSyncDBService::stop);
    connect(&env, &AppEnv::logOut, this, [this] { started = false; });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppCore::prepareQuit);
    connect(&acquiringService, &AcquiringService::print, &printService,
            [this](QString slip) { printService.printAcquiringSlip(slip); });
}

void AppCore::run()
{
    if (started)
        return;
    started = true;
    log(QStringLiteral("[APPCORE] op=run"), "AppCore::run", __LINE__);

    envService.run();
    runLocalSync();
    runLogService();
    vlApiService.run();
    rotationDbService.run();
    crashDumpService.run();
    orderScreenAppService.run();
    deviceService.run();
    kktService.run();
    codeCheckService.run();
    cashdrawService.run();
    printService.run();
    acquiringService.run();
    scanService.run();
    scaleService.run();
    docsInBoxEgaisService.run();
    docsInBoxMarkingService.run();
    updateTerminalService.run();

    requestBluetoothPermission();
    requestLocationPermission();

    maxAgeCheckService.run();
}

void AppCore::sync()
{
    log(QStringLiteral("[APPCORE] op=sync"), "AppCore::sync", __LINE__);
    runSync();
}

void AppCore::runLogService()
{
    logService.run();
}

void AppCore::runSync()
{
    backSyncDbService.run();
}

void AppCore::runLocalSync()
{
    localSyncDbService.run();
}

namespace {

void askPermission(const Permission &permission, const QString &operation, const char *function)
{
    const QString granted = QStringLiteral("[APPCORE] op=%1 result=granted").arg(operation);
    const QString denied = QStringLiteral("[APPCORE] op=%1 result=denied").arg(operation);
    switch (Permissions::checkPermission(permission)) {
    case Permission::Granted:
        log(granted, function, __LINE__);
        return;
    case Permission::Denied:
        log(denied, function, __LINE__);
        return;
    case Permission::Undetermined:
        Permissions::requestPermission(permission, [granted, denied, function](Permission::Status status) {
            log(status == Permission::Granted ? granted : denied, function, __LINE__);
        });
        return;
    }
}

} // namespace

void AppCore::requestBluetoothPermission()
{
    askPermission(Permission::bluetooth(), QStringLiteral("requestBluetoothPermission"),
                  "AppCore::requestBluetoothPermission");
}

void AppCore::requestLocationPermission()
{
    askPermission(Permission::location(Permission::Precise, Permission::WhenInUse),
                  QStringLiteral("requestLocationPermission"), "AppCore::requestLocationPermission");
}

std::shared_ptr<IFlow> AppCore::createFlow(const QString &name, const QJsonObject &args)
{
    IFlow *flow = FlowFactory::create(name, &env, services, args);
    const std::shared_ptr<std::atomic<int>> inFlight = m_flowsInFlight;
    inFlight->fetch_add(1);
    return std::shared_ptr<IFlow>(flow, [inFlight](IFlow *done) {
        delete done;
        inFlight->fetch_sub(1);
    });
}

// A flow cut off by the quit would leave its work half done and touch services already gone: the quit
// lets the running ones end first, for a bounded time, answering their continuations meanwhile.
void AppCore::waitForFlows(const QString &op)
{
    if (m_flowsInFlight->load() == 0)
        return;
    log(QStringLiteral("[APPCORE] op=%1 status=wait flows=%2").arg(op).arg(m_flowsInFlight->load()),
        "AppCore::waitForFlows", __LINE__);
    const QDeadlineTimer deadline(quitFlowWaitMs);
    while (m_flowsInFlight->load() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_flowsInFlight->load() > 0)
            QThread::msleep(2);
    }
    if (m_flowsInFlight->load() > 0)
        log(QStringLiteral("[APPCORE] op=%1 status=timeout flows=%2").arg(op).arg(m_flowsInFlight->load()),
            "AppCore::waitForFlows", __LINE__, LogLevel::Warning);
}

void AppCore::prepareQuit()
{
    log(QStringLiteral("[APPCORE] op=prepareQuit"), "AppCore::prepareQuit", __LINE__);
    waitForFlows(QStringLiteral("prepareQuit"));
    const quint8 role = localSyncDbService.role();
    localSyncDbService.stop();
    // No journal write may be cut off by the quit.
    syncJournal.waitForIdle();
    if (role == LocalSyncDBService::Hub && env.syncModel.rowCount() > 0) {
        disconnect(&backSyncDbService, nullptr, nullptr, nullptr);
        // Bounded: a back end that does not answer must not hold the closing terminal; the rows not
        // sent stay in the journal for the next start.
        backSyncDbService.syncAndWait(BackSyncDBService::quitWaitMs);
    }
    for (IService *service : services.services())
        service->stop();
}

void AppCore::pushDecimation(int type, QString messasge, bool force)
{
    const QString text = messasge.size() > pushTextLimit ? messasge.left(pushTextLimit) : messasge;
    if (force || !pushCache.isDuplicate(text))
        emit push(type, text);
}

void AppCore::approveRequest(bool result, QVariant callback)
{
    if (callback.metaType() != QMetaType::fromType<RequestCallback>())
        return;
    const RequestCallback answer = callback.value<RequestCallback>();
    if (answer)
        answer(result);
}

void AppCore::dispatch(QString name, QJsonObject args, QJSValue callback)
{
    log(FlowLog::request(name, args), "AppCore::dispatch", __LINE__);
    QmlFlowCall::run(createFlow(name, args), name, callback);
}

QFuture<FlowResult> AppCore::dispatch(const QString &name, const QJsonObject &args)
{
    log(FlowLog::request(name, args), "AppCore::dispatch", __LINE__);
    const std::shared_ptr<IFlow> flow = createFlow(name, args);
    const auto answer = [flow, name](QList<QJSValue> list) {
        const FlowResult result(list);
        QString text;
        if (result.isFailure()) {
            QDebug(&text).nospace() << "[FLOW_RESULT] name=" << name << " status=error msg=" << result.message()
                                    << " desc=" << result.description();
            log(text, "AppCore::dispatch", __LINE__, LogLevel::Warning);
            throw TextException(result.message(), result.description());
        }
        QDebug(&text).nospace() << "[FLOW_RESULT] name=" << name << " status=ok";
        log(text, "AppCore::dispatch", __LINE__);
        return result;
    };
    // On the core's thread the flow's end is watched rather than attached with then(): a flow ending on a pool
    // thread as then() is attached could have it run twice. A step of a flow's own thread takes the answer where
    // the flow ends, as it waits there for it.
    if (QThread::currentThread() == thread())
        return thenWhileAlive(flow->run(), this, answer);
    return thenOnce(flow->run(), answer);
}

void AppCore::remoteDispatch(QString name, QJsonObject args, QJSValue cb)
{
    const std::shared_ptr<QJSValue> callback = QmlFlowCall::holdOnGuiThread(cb);
    thenWhileAlive(dispatchOnHub(name, args), this, [callback](QFuture<FlowResult> answered) {
        QString message;
        QString description;
        try {
            answered.waitForFinished();
        } catch (const AppException &e) {
            message = e.message();
            description = e.description();
        } catch (...) {
            // Only the hub's own failures reach the view; anything else was logged where it arose.
            return;
        }
        if (callback->isCallable())
            callback->call({QJSValue(message), QJSValue(description)});
    });
}

QFuture<FlowResult> AppCore::dispatchOnHub(const QString &name, const QJsonObject &args)
{
    QString text;
    QDebug(&text).nospace() << "[FLOW][REMOTE] name=" << name << " status=run args=" << MaskedArgs::mask(args);
    log(text, "AppCore::remoteDispatch", __LINE__);

    // The one ending of the request, whichever comes first: the hub's answer, its failure or the
    // deadline. Touched on the core's thread only.
    struct Request
    {
        QPromise<FlowResult> promise;
        bool ended = false;
    };
    const auto request = std::make_shared<Request>();
    request->promise.start();
    // True for the ending that counts; a later one is logged as late and dropped.
    const auto takeEnding = [request, name](const QString &message) {
        if (request->ended) {
            QString late;
            QDebug(&late).nospace() << "[FLOW][REMOTE] name=" << name << " status=late msg=" << message;
            log(late, "AppCore::remoteDispatch", __LINE__, LogLevel::Warning);
            return false;
        }
        request->ended = true;
        return true;
    };
    const auto fail = [request, name](const AppException &failure) {
        QString record;
        QDebug(&record).nospace() << "[FLOW][REMOTE] name=" << name << " status=error msg=" << failure.message();
        log(record, "AppCore::remoteDispatch", __LINE__, LogLevel::Warning);
        request->promise.setException(TextException(failure.message(), failure.description()));
        request->promise.finish();
    };

    const QJsonObject body{{QStringLiteral("flow_name"), name}, {QStringLiteral("args"), args}};
    onFailedWhileAlive(thenWhileAlive(askHub(QStringLiteral("runFlow"), body), this,
                   [request, takeEnding, fail](const QJsonObject &answer) {
                       const auto [message, description] = remoteAnswerTexts(answer);
                       if (!takeEnding(message.isEmpty() ? QStringLiteral("ok") : message))
                           return;
                       if (!message.isEmpty()) {
                           fail(TextException(message, description));
                           return;
                       }
                       request->promise.addResult(FlowResult());
                       request->promise.finish();
                   }), this, [takeEnding, fail](const AppException &e) {
            if (takeEnding(e.message()))
                fail(e);
        });
    // A hub that is connected but busy, or that never holds what the request waits for, must not
    // leave the waiter on a dead screen: the request may still run there, and the waiter is told so.
    QTimer::singleShot(m_remoteDeadlineMs, this, [request, name, deadline = m_remoteDeadlineMs, fail]() {
        if (request->ended)
            return;
        request->ended = true;
        QString record;
        QDebug(&record).nospace() << "[FLOW][REMOTE] name=" << name << " status=timeout ms=" << deadline;
        log(record, "AppCore::remoteDispatch", __LINE__, LogLevel::Warning);
        fail(TextException(tr("Главная касса не ответила"),
                           tr("Запрос ещё может быть выполнен: проверьте на главной кассе, прежде чем повторять "
                              "его.")));
    });
    return request->promise.future();
}

QFuture<QJsonObject> AppCore::askHub(const QString &command, const QJsonObject &body)
{
    return localSyncDbService.request(command, body);
}

QFuture<void> AppCore::requestOnHub(const QString &name, const QJsonObject &args, int timeoutMs)
{
    QString text;
    QDebug(&text).nospace() << "[FLOW][REMOTE] name=" << name << " status=run args=" << MaskedArgs::mask(args);
    log(text, "AppCore::requestOnHub", __LINE__);

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const auto done = [promise]() { promise->finish(); };
    const QJsonObject body{{QStringLiteral("flow_name"), name}, {QStringLiteral("args"), args}};
    onFailedOnce(thenOnce(askHub(QStringLiteral("runFlow"), body), [done](QJsonObject) { done(); }), [name, done]() {
            QString failure;
            QDebug(&failure).nospace() << "[FLOW][REMOTE] name=" << name << " status=error";
            log(failure, "AppCore::requestOnHub", __LINE__, LogLevel::Warning);
            done();
        });
    // A hub that does not answer holds nobody up.
    QMetaObject::invokeMethod(this, [this, timeoutMs, done]() { QTimer::singleShot(timeoutMs, this, done); });
    return promise->future();
}

QPair<QString, QString> AppCore::remoteAnswerTexts(const QJsonObject &answer)
{
    QString message = answer.value(QStringLiteral("error_message")).toString();
    const QString description = answer.value(QStringLiteral("error_description")).toString();
    // A hub that refused or failed the flow says so with "ok": false, with or without a text of
    // its own; it must not reach the view as a success. An answer that does not say "ok" at all
    // is no success either.
    if (!answer.value(QStringLiteral("ok")).toBool(false) && message.isEmpty())
        message = tr("Операция не выполнена");
    return {message, description};
}

void AppCore::runRemoteDispatch(QString flowName, QJsonObject args, QSharedPointer<QPromise<FlowResult>> promise)
{
    QString text;
    QDebug(&text).nospace() << "[FLOW][REMOTE][RUN] name=" << flowName
                            << " status=run args=" << MaskedArgs::mask(args);
    log(text, "AppCore::runRemoteDispatch", __LINE__);

    onFailedOnce(thenOnce(dispatch(flowName, args), [promise](FlowResult result) {
                  if (!promise->future().isCanceled() && !promise->future().isFinished())
                      promise->addResult(result);
                  promise->finish();
              }), [promise](const AppException &e) {
            if (!promise->future().isFinished())
                promise->setException(e);
            promise->finish();
        });
}
