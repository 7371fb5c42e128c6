#pragma once

#include "appcore/appservices.h"
#include "appcore/envmathcorecontext.h"
#include "appcore/iappcore.h"
#include "appcore/pushdecimator.h"
#include "flows/flowresult.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "services/db/dbservice.h"
#include "services/devices/acquiringservice.h"
#include "services/devices/cashdrawservice.h"
#include "services/devices/codecheckservice.h"
#include "services/devices/crashdumpservice.h"
#include "services/devices/deviceservice.h"
#include "services/devices/docsinboxegaisservice.h"
#include "services/devices/docsinboxmarkingservice.h"
#include "services/devices/fiscalkktservice.h"
#include "services/devices/kktservice.h"
#include "services/devices/orderscreenappservice.h"
#include "services/devices/printservice.h"
#include "services/devices/remotecontrolservice.h"
#include "services/devices/scaleservice.h"
#include "services/devices/scanservice.h"
#include "services/env/appenv.h"
#include "services/env/envservice.h"
#include "services/logs/logservice.h"
#include "services/maxagecheck/maxagecheckservice.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/pointcommand/pointcommandservice.h"
#include "services/rotationdb/rotationdbservice.h"
#include "services/syncdb/backsyncdbservice.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/updater/updateterminalservice.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"
#include "services/vlapi/vlapi.h"
#include "services/vlapi/vlapiservice.h"
#include "shared/servicelifetime.h"

#include <QFuture>
#include <QJSValue>
#include <QJsonObject>
#include <QPair>
#include <QPromise>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class IFlow;

// The one object that owns every service of the terminal for the life of the process. It builds
// the environment and the services in a fixed order, migrates the point database and loads the
// configuration at once, starts the other services after the first synchronisation, runs flows
// by name, and stops everything when the application quits.
class AppCore : public IAppCore
{
    Q_OBJECT
public:
    explicit AppCore(QObject *parent = nullptr);
    ~AppCore() override;

    // The start stopped early because the point database could not be brought to the current
    // schema; the user has been shown why, and the program must end.
    bool startFailed() const { return !m_startError.isEmpty(); }
    QString startError() const { return m_startError; }

    // What the view is told of the hub's answer to a remote flow: the message (empty for
    // success) and the description.
    static QPair<QString, QString> remoteAnswerTexts(const QJsonObject &answer);

    // How long a request to the hub may go unanswered before the view is told that the hub did not
    // answer; an answer that comes later is logged and dropped.
    static constexpr int RemoteDeadlineMs = 15000;
    void setRemoteDeadline(int ms) { m_remoteDeadlineMs = ms; }
    int remoteDeadline() const { return m_remoteDeadlineMs; }

    // The hub's refusal or the missing answer, as the view is told it.
    QFuture<FlowResult> dispatchOnHub(const QString &name, const QJsonObject &args) override;

    AppEnv *appEnv() { return &env; }
    const AppServices &appServices() const { return services; }
    // What work on a pool thread holds while it reaches the services above; ended when the core goes.
    std::shared_ptr<ServiceLifetime> servicesLifetime() const { return m_servicesLifetime; }

signals:
    void error(QString title, QString message);
    void request(QString title, QString message, std::function<void(bool)> callback);

private slots:
    void sync();
    void pushDecimation(int type, QString messasge, bool force);
    void prepareQuit();
    void runRemoteDispatch(QString flowName, QJsonObject args, QSharedPointer<QPromise<FlowResult>> promise);
    QFuture<void> requestOnHub(const QString &name, const QJsonObject &args, int timeoutMs) override;

public slots:
    void run();
    void approveRequest(bool result, QVariant callback);
    void dispatch(QString name, QJsonObject args, QJSValue callback);
    QFuture<FlowResult> dispatch(const QString &name, const QJsonObject &args) override;
    void remoteDispatch(QString name, QJsonObject args, QJSValue cb = QJSValue());

protected:
    // Lets the flows in flight end, for the quit's bounded time, answering their continuations
    // meanwhile; "op" names the step in the log.
    void waitForFlows(const QString &op);
    virtual void runLogService();
    virtual void runSync();
    virtual void runLocalSync();
    // The hub's answer to a request of this terminal, as the LAN sync service carries it.
    virtual QFuture<QJsonObject> askHub(const QString &command, const QJsonObject &body);

    void requestBluetoothPermission();
    void requestLocationPermission();

    AppEnv env;
    VLAPI vlApi;
    DBService dbService;
    ENVService envService;
    LogicService logicService;
    LocalSync::SyncJournal syncJournal;
    BackSyncDBService backSyncDbService;
    OrderNumberService orderNumberService;
    LocalSyncDBService localSyncDbService;
    RotationDBService rotationDbService;
    LogService logService;
    VLApiService vlApiService;
    EnvMathCoreContext mathCoreContext;
    MathCoreService mathCoreService;
    UserAccessService userAccessService;
    UpdateTerminalService updateTerminalService;
    ScanService scanService;
    RemoteControlService remoteControlService;
    PointCommandService pointCommandService;
    CrashDumpService crashDumpService;
    Kkt::Service kktService;
    AcquiringService acquiringService;
    OrderScreenAppService orderScreenAppService;
    Printing::PrintService printService;
    DocsInBoxEgaisService docsInBoxEgaisService;
    DocsInBoxMarkingService docsInBoxMarkingService;
    CodeCheckService codeCheckService;
    BusinessAccessService businessAccessService;
    FiscalKktService fiscalKktService;
    CashdrawService cashdrawService;
    ScaleService scaleService;
    DeviceService deviceService;
    MaxAgeCheckService maxAgeCheckService;
    AppServices services;
    PushDecimator pushCache;
    bool started = false;
    // How long the quit waits for the flows still running before the core goes.
    static constexpr int QuitFlowWaitMs = 10000;
    int quitFlowWaitMs = QuitFlowWaitMs;

private:
    void connectSyncServices();
    void wireServices();
    // A flow by name, counted among the flows in flight for as long as anything holds it.
    std::shared_ptr<IFlow> createFlow(const QString &name, const QJsonObject &args);

    QString m_startError;
    int m_remoteDeadlineMs = RemoteDeadlineMs;
    // Shared with every running flow, so that a flow ending after the core still finds it.
    std::shared_ptr<std::atomic<int>> m_flowsInFlight = std::make_shared<std::atomic<int>>(0);
    const std::shared_ptr<ServiceLifetime> m_servicesLifetime = std::make_shared<ServiceLifetime>();
};
