#include "lanbench.h"

#include "envstate.h"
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

class EventCounter : public QObject
{
public:
    quint64 count = 0;

    bool eventFilter(QObject *, QEvent *) override
    {
        ++count;
        return false;
    }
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

// The point database of the tests' order fixture for a terminal that works with its hub, an empty one
// for a terminal before its first sign-in, made once per process. The hub's WebSocket token is kept in
// it, so that inputs can shake hands with the hub. Never destroyed: their clean-up at exit would run
// after Qt's own globals (the SQL connections) are gone.
SavedDatabase &pointDatabase(LanBench::Role role)
{
    static TestSupport::OrderFixture *working = nullptr;
    static TestSupport::PointDbFixture *empty = nullptr;
    static SavedDatabase &saved = *new SavedDatabase;
    static const bool kept = [role] {
        bool ok = false;
        if (role == LanBench::Role::Unpaired) {
            empty = new TestSupport::PointDbFixture;
            ok = empty->isValid();
        } else {
            working = new TestSupport::OrderFixture;
            ok = working->isValid()
                 && working->exec(QStringLiteral("INSERT OR REPLACE INTO config (key, value) VALUES "
                                                 "('local-sync-ws-token', '%1')").arg(LanBench::OwnToken));
        }
        if (!ok)
            std::abort();
        saved.keep();
        return true;
    }();
    Q_UNUSED(kept);
    // One process runs one kind of terminal.
    if ((role == LanBench::Role::Unpaired) != bool(empty))
        std::abort();
    return saved;
}

} // namespace

// What a terminal keeps from one input to the next, with its environment's variables as they were made.
struct LanBench::Terminal
{
    std::unique_ptr<AppEnv> env;
    std::unique_ptr<LogicService> logic;
    std::unique_ptr<EnvState> made;
};

LanBench::Terminal &LanBench::terminal(Role role, bool brokerEnabled)
{
    // Never destroyed, as the database.
    static Terminal *made[3][2] = {};
    Terminal *&kept = made[int(role)][brokerEnabled ? 1 : 0];
    if (kept)
        return *kept;
    kept = new Terminal;
    kept->env = std::make_unique<AppEnv>();
    AppEnv *env = kept->env.get();
    env->terminalUuid.set(TerminalUuid);
    TermianlConfig terminal;
    terminal.user_id = role == Role::Hub ? 1 : role == Role::Link ? 3 : -1;
    terminal.is_master = role == Role::Hub;
    terminal.name = QStringLiteral("Терминал");
    terminal.point_uuid = QStringLiteral("point-7");
    env->terminalConfig.set(terminal);
    if (role == Role::Link) {
        WaiterConfig waiter;
        waiter.user_id = 3;
        waiter.hub = hubPresence().toJson();
        env->waiterConfig.set(waiter);
    }
    if (brokerEnabled) {
        MqttConfig mqtt;
        mqtt.enabled = true;
        mqtt.host = QStringLiteral("127.0.0.1");
        env->mqttConfig.set(mqtt);
        PointConfig point;
        point.id = 7;
        env->pointConfig.set(point);
        env->domain.set(QStringLiteral("cafe"));
    }
    kept->logic = std::make_unique<LogicService>(env);
    kept->made = std::make_unique<EnvState>(*env);
    return *kept;
}

LanBench::LanBench(Role role, bool brokerEnabled)
    : m_role(role)
{
    SavedDatabase &saved = pointDatabase(role);
    // The environment reads the application's names as it is made.
    setApplicationNames(role == Role::Hub ? QStringLiteral("tr") : QStringLiteral("wt"));
    m_terminal = &terminal(role, brokerEnabled);
    m_env = m_terminal->env.get();
    saved.restore();
    m_terminal->made->restore(*m_env);
    settle();

    m_journal = std::make_unique<LocalSync::SyncJournal>(m_env);
    m_numbers = std::make_unique<OrderNumberService>(m_env, m_terminal->logic.get());
    m_network = new FakeNetwork;
    m_service = std::make_unique<LocalSyncDBService>(m_env, m_journal.get(), m_numbers.get(), m_network, nullptr,
                                                     new NoNetworkWatch, &m_clock);
    m_service->link()->setClock(&m_clock);
    // The core answers the hub's remote flows; here each one is carried out with an empty answer.
    QObject::connect(m_service.get(), &ILocalSyncDbService::runFlow, m_service.get(),
                     [](const QString &, const QJsonObject &, QSharedPointer<QPromise<FlowResult>> promise) {
                         promise->addResult(FlowResult(QList<QJSValue>{}));
                         promise->finish();
                     });
    // The point commands as the core wires them; the cloud is out of reach.
    m_commands = std::make_unique<PointCommandService>(m_env, [] {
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
    m_numbers.reset();
    settle();
    m_journal.reset();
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
    // Counts the events the application's thread handles, to tell whether the journal handed work over.
    static auto *const handledEvents = [] {
        auto *counter = new EventCounter;
        QCoreApplication::instance()->installEventFilter(counter);
        return counter;
    }();
    QAbstractEventDispatcher *dispatcher = QThread::currentThread()->eventDispatcher();
    QDeadlineTimer deadline(30000);
    int quietTurns = 0;
    while (quietTurns < 3) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "hang: the LAN synchronisation did not come to rest\n");
            std::abort();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
        const bool poolIdle = QThreadPool::globalInstance()->activeThreadCount() == 0;
        // Not waitForDone, which ends every thread of the pool (see Fuzz::settle).
        if (!poolIdle)
            QThread::usleep(200);
        quietTurns = (!handled && poolIdle) ? quietTurns + 1 : 0;
        if (quietTurns < 3 || !m_journal)
            continue;
        // A terminal not yet paired reaches its journal only once a pairing is taken up: waited for
        // as the program waits for it, an idle journal starts no thread.
        if (m_role == Role::Unpaired) {
            m_journal->waitForIdle();
            if (dispatcher->processEvents(QEventLoop::AllEvents))
                quietTurns = 0;
        } else if (journalHandedOver(handledEvents->count)) {
            quietTurns = 0;
        }
    }
}

// The journal runs its operations one after another on its own thread: one more, waited for, has
// every earlier one done and its outcome handed over. Not waitForIdle, which ends the journal's
// thread, so that its next operation would open the database again on a new one. True when the
// application's thread handled more than the journal's answer to the wait meanwhile.
bool LanBench::journalHandedOver(const quint64 &handledEvents)
{
    QAbstractEventDispatcher *dispatcher = QThread::currentThread()->eventDispatcher();
    QDeadlineTimer deadline(30000);
    const quint64 before = handledEvents;
    const QFuture<QPair<qint64, qint64>> drained = m_journal->journalRange();
    while (!drained.isFinished()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "hang: the journal did not come to rest\n");
            std::abort();
        }
        // Sleeps until an event comes, the journal's answer at the latest.
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return handledEvents - before > 1;
}

} // namespace Fuzz
