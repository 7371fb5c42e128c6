#include "lanbench.h"

#include "fuzzsupport.h"

#include "orderfixture.h"
#include "pointdbfixture.h"

#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/pointcommand/pointcommandservice.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/syncjournal.h"
#include "shared/exceptions/textexception.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {

// No platform source of network notifications: the channels keep to their own timers.
class NoNetworkWatch : public LocalSync::INetworkWatch
{
public:
    bool watch() override { return false; }
};

LocalSync::PeerPresence hubPresence()
{
    LocalSync::PeerPresence hub;
    hub.uuid = LanBench::HubNode;
    hub.terminal_user_id = 1;
    hub.is_master = true;
    hub.name = QStringLiteral("Касса");
    hub.type = QStringLiteral("cashier");
    hub.ws_port = 3000;
    hub.ws_token = LanBench::HubToken;
    hub.lan = {LocalSync::LanAddress{QStringLiteral("127.0.0.1"), 8}};
    return hub;
}

} // namespace

LanBench::LanBench(Role role, bool brokerEnabled)
    : m_role(role)
{
    // Made once per process: the point database of the tests' order fixture for a terminal that works
    // with its hub, an empty one for a terminal before its first sign-in. The hub's WebSocket token is
    // kept in it, so that inputs can shake hands with the hub. Never destroyed: their clean-up at exit
    // would run after Qt's own globals (the SQL connections) are gone.
    static TestSupport::OrderFixture *working = nullptr;
    static TestSupport::PointDbFixture *empty = nullptr;
    static SavedDatabase &saved = *new SavedDatabase;
    static const bool kept = [role] {
        bool ok = false;
        if (role == Role::Unpaired) {
            empty = new TestSupport::PointDbFixture;
            ok = empty->isValid();
        } else {
            working = new TestSupport::OrderFixture;
            ok = working->isValid()
                 && working->exec(QStringLiteral("INSERT OR REPLACE INTO config (key, value) VALUES "
                                                 "('local-sync-ws-token', '%1')").arg(OwnToken));
        }
        if (!ok)
            std::abort();
        saved.keep();
        return true;
    }();
    Q_UNUSED(kept);
    // One process runs one kind of terminal.
    if ((role == Role::Unpaired) != bool(empty))
        std::abort();
    saved.restore();
    setApplicationNames(role == Role::Hub ? QStringLiteral("tr") : QStringLiteral("wt"));

    m_env = std::make_unique<AppEnv>();
    m_env->terminalUuid.set(TerminalUuid);
    TermianlConfig terminal;
    terminal.user_id = role == Role::Hub ? 1 : role == Role::Link ? 3 : -1;
    terminal.is_master = role == Role::Hub;
    terminal.name = QStringLiteral("Терминал");
    terminal.point_uuid = QStringLiteral("point-7");
    m_env->terminalConfig.set(terminal);
    if (role == Role::Link) {
        WaiterConfig waiter;
        waiter.user_id = 3;
        waiter.hub = hubPresence().toJson();
        m_env->waiterConfig.set(waiter);
    }
    if (brokerEnabled) {
        MqttConfig mqtt;
        mqtt.enabled = true;
        mqtt.host = QStringLiteral("127.0.0.1");
        m_env->mqttConfig.set(mqtt);
        PointConfig point;
        point.id = 7;
        m_env->pointConfig.set(point);
        m_env->domain.set(QStringLiteral("cafe"));
    }

    m_logic = std::make_unique<LogicService>(m_env.get());
    m_numbers = std::make_unique<OrderNumberService>(m_env.get(), m_logic.get());
    m_journal = std::make_unique<LocalSync::SyncJournal>(m_env.get());
    m_network = new FakeNetwork;
    m_service = std::make_unique<LocalSyncDBService>(m_env.get(), m_journal.get(), m_numbers.get(), m_network,
                                                     nullptr, new NoNetworkWatch, &m_clock);
    m_service->link()->setClock(&m_clock);
    // The core answers the hub's remote flows; here each one is carried out with an empty answer.
    QObject::connect(m_service.get(), &ILocalSyncDbService::runFlow, m_service.get(),
                     [](const QString &, const QJsonObject &, QSharedPointer<QPromise<FlowResult>> promise) {
                         promise->addResult(FlowResult(QList<QJSValue>{}));
                         promise->finish();
                     });
    // The point commands as the core wires them; the cloud is out of reach.
    m_commands = std::make_unique<PointCommandService>(m_env.get(), [] {
        return QtFuture::makeExceptionalFuture<QJsonObject>(TextException(QStringLiteral("Нет связи"), QString()));
    });
    QObject::connect(m_service.get(), &LocalSyncDBService::commandReceived, m_commands.get(),
                     &PointCommandService::handle);
    QObject::connect(m_commands.get(), &PointCommandService::reply, m_service.get(),
                     [this](const QString &topic, const QJsonObject &payload) {
                         m_service->publishPointReply(topic, payload);
                     });
    m_commands->setRemoteStartHandler([](PointCommandService::RemoteStartReport report) {
        report(QString(), QStringLiteral("Удалённый доступ не поддерживается"));
    });
    m_service->run();
    if (broker())
        broker()->acceptConnection();
    settle();
}

LanBench::~LanBench()
{
    m_service->stop();
    settle();
    m_commands.reset();
    m_service.reset();
    m_journal.reset();
    m_numbers.reset();
    m_logic.reset();
    settle();
    m_env.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString LanBench::node() const
{
    return m_service->node();
}

FakeWsSocket *LanBench::openHubDial()
{
    if (m_role != Role::Link)
        return nullptr;
    for (const QPointer<FakeWsSocket> &dial : std::as_const(m_network->dials)) {
        if (dial && dial->peerAddress() == QLatin1String("127.0.0.1:3000")) {
            dial->open();
            settle();
            return dial;
        }
    }
    return nullptr;
}

FakeWsSocket *LanBench::acceptPeer()
{
    if (m_role != Role::Hub || !m_network->server)
        return nullptr;
    FakeWsSocket *socket = m_network->server->accept(QStringLiteral("127.0.0.2"));
    settle();
    return socket;
}

void LanBench::settle()
{
    QAbstractEventDispatcher *dispatcher = QThread::currentThread()->eventDispatcher();
    QDeadlineTimer deadline(30000);
    int quietTurns = 0;
    while (quietTurns < 3) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "hang: the LAN synchronisation did not come to rest\n");
            std::abort();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
        const bool poolIdle = QThreadPool::globalInstance()->activeThreadCount() == 0;
        if (m_journal)
            m_journal->waitForIdle();
        // Not waitForDone, which ends every thread of the pool (see Fuzz::settle).
        if (!poolIdle)
            QThread::usleep(200);
        quietTurns = (!handled && poolIdle) ? quietTurns + 1 : 0;
    }
}

} // namespace Fuzz
