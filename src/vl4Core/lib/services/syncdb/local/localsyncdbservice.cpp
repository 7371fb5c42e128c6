/*
 * Runs a terminal's local synchronisation in the role localSyncRole gives it: hub, link to a hub,
 * or off. run() starts either m_hub or m_link on the same pair of channels, WebSocket and MQTT,
 * and stop() takes everything down again. Environment changes are either applied to the live
 * channels or lead back into run(). m_role decides which side answers a call, while m_running
 * tells whether anything is up. Pairing codes and tasks are settled on the hub, so a running link
 * forwards them as requests.
 */
#include "services/syncdb/local/localsyncdbservice.h"

#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/local/brokertopics.h"
#include "services/syncdb/local/inetwork.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/synclog.h"
#include "services/syncdb/local/synctables.h"
#include "services/syncdb/local/systemnetwork.h"
#include "services/syncdb/local/systemnetworkwatch.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>

namespace {

const QString kSource = QStringLiteral("services/syncdb/local/localsyncdbservice");
const QString kTokenKey = QStringLiteral("local-sync-ws-token");
// Only handed to listen(); the presence and the log take the port from listenPort() instead.
constexpr quint16 kFirstListenPort = 3000;

using LocalSync::logText;

void log(int level, const char *function, const QString &text)
{
    LocalSync::writeSyncLog(kSource, level, function, text);
}

// The error a hub answer carries, as the caller of a request sees it.
TextException answerFailure(const QJsonObject &answer)
{
    return TextException(answer.value(QStringLiteral("error_message")).toString(),
                         answer.value(QStringLiteral("error_description")).toString());
}

} // namespace

// Both channels, the hub and the link are built whatever the role, so their pointers are valid
// from here on and the signals are wired once; run() starts only the side it needs. m_network must
// stay declared before the channels, since members are initialised in declaration order and the
// channels receive its pointer.
LocalSyncDBService::LocalSyncDBService(AppEnv *env, LocalSync::SyncJournal *journal, OrderNumberService *orderNumbers,
                                       LocalSync::INetwork *network, QObject *parent,
                                       LocalSync::INetworkWatch *networkWatch, LocalSync::ChannelClock *clock)
    : ILocalSyncDbService(env, parent)
    , m_journal(journal)
    , m_orderNumbers(orderNumbers)
    , m_network(network ? network : new LocalSync::SystemNetwork())
    , m_ws(new LocalSync::WsChannel(m_network.get(), this, clock))
    , m_mqtt(new LocalSync::MqttChannel(m_network.get(), this))
    , m_hub(new LocalSync::SyncHub(env, journal, orderNumbers, this))
    , m_link(new LocalSync::SyncLink(env, journal, this))
    , m_networkWatch(networkWatch ? networkWatch : new LocalSync::SystemNetworkWatch())
{
    m_networkWatch->setParent(this);
    // Installed once for all roles: pairingAnswer() checks the role at the moment a code arrives,
    // so the handler need not be changed when the role does.
    m_ws->setPairingHandler(
        [this](const QString &code, const QString &source) { return pairingAnswer(code, source); });

    connect(&m_env->pointTerminalConfig, &PrivateEnvVariable::changed, this,
            &LocalSyncDBService::onPointTerminalsChanged);
    // The signal reports later changes only, so a configuration that is already loaded has to be
    // read here.
    onPointTerminalsChanged();
    connect(&m_env->mqttConfig, &PrivateEnvVariable::changed, this, &LocalSyncDBService::applyMqttConfig);
    connect(&m_env->pointConfig, &PrivateEnvVariable::changed, this, &LocalSyncDBService::applyMqttConfig);
    connect(&m_env->domain, &PrivateEnvVariable::changed, this, &LocalSyncDBService::applyMqttConfig);
    // These three can change the terminal's role as well as its identity, so they go through
    // onIdentityChanged(), which chooses between an update in place and a restart.
    connect(&m_env->terminalConfig, &PrivateEnvVariable::changed, this, &LocalSyncDBService::onIdentityChanged);
    connect(&m_env->waiterConfig, &PrivateEnvVariable::changed, this, &LocalSyncDBService::onIdentityChanged);
    connect(&m_env->supportMode, &PrivateEnvVariable::changed, this, &LocalSyncDBService::onIdentityChanged);

    connect(m_journal, &LocalSync::SyncJournal::generalShiftOpen, this, &LocalSyncDBService::generalShiftOpen);
    connect(m_journal, &LocalSync::SyncJournal::generealShiftClose, this, &LocalSyncDBService::generealShiftClose);
    connect(m_journal, &LocalSync::SyncJournal::updateEnvEntity, this, &LocalSyncDBService::updateEnvEntity);
    connect(m_journal, &LocalSync::SyncJournal::kktTasksAssigned, this, &LocalSyncDBService::kktTasksAssigned);
    connect(m_journal, &LocalSync::SyncJournal::printerTasksAssigned, this, &LocalSyncDBService::printerTasksAssigned);
    connect(m_hub, &LocalSync::SyncHub::runFlow, this, &LocalSyncDBService::runFlow);
    connect(m_hub, &LocalSync::SyncHub::devicesChanged, this, &LocalSyncDBService::refreshDevices);
    connect(m_link, &LocalSync::SyncLink::devicesChanged, this, &LocalSyncDBService::refreshDevices);
    connect(m_link, &LocalSync::SyncLink::channelChanged, this, &LocalSyncDBService::announceConnection);
    connect(m_link, &LocalSync::SyncLink::synced, this, &LocalSyncDBService::firstSyncFinished);
    // This is how a link reports delivery; a hub emits the same signal from onUploaded().
    // prepareRemoval() recounts on it in both roles.
    connect(m_link, &LocalSync::SyncLink::uploadedChanged, this, &LocalSyncDBService::uploaded);
    connect(m_ws, &LocalSync::WsChannel::connectedChanged, this, &LocalSyncDBService::announceConnection);
    connect(m_mqtt, &LocalSync::MqttChannel::connectedChanged, this, [this](bool connected) {
        if (connected) {
            // The presence is built anew at every connection, so a hub announces the port and LAN
            // addresses it has now, not those of an earlier connection.
            refreshPresence();
            m_ws->reconnectAll();
        }
        announceConnection();
    });
    connect(m_mqtt, &LocalSync::MqttChannel::commandReceived, this, &LocalSyncDBService::commandReceived);
    // New journal rows set off the exchange at once: a hub pumps them out, a link pushes them
    // towards its hub. With the role off nothing is sent.
    connect(&m_env->syncModel, &SyncModel::inserted, this, [this] {
        if (m_role == Hub)
            m_hub->pumpAll();
        else if (m_role == Link)
            m_link->pushNow();
    });
}

LocalSyncDBService::~LocalSyncDBService()
{
    // Must come first: it still uses the hub, the link, both channels and the device model. The
    // deletes below cannot be left to QObject, which removes children only after the members,
    // m_network among them, are destroyed.
    stop();
    // The channels use the network object until they are gone.
    delete m_link;
    delete m_hub;
    delete m_mqtt;
    delete m_ws;
}

void LocalSyncDBService::run()
{
    // The role is worked out afresh on each call, so calling run() again while the role is
    // unchanged does nothing, and calling it after a role change restarts the service.
    const quint8 role = LocalSync::localSyncRole(m_env);
    if (m_running && role == m_role)
        return;
    stop();
    // Set after stop(), which clears it. It stays true even when the role is off, so that a later
    // identity change can bring the service up through onIdentityChanged().
    m_started = true;
    m_role = role;
    m_env->syncModel.setSyncRole(role);
    emit enableChanged();
    if (role == Off)
        return;

    // The node name and the token come before wsIdentity(), which copies both into what the
    // WebSocket channel presents.
    m_node = QStringLiteral("%1-%2").arg(m_env->shortAppName.get(), m_env->terminalUuid.get());
    m_wsToken = wsToken();
    m_ws->setIdentity(wsIdentity());
    if (role == Hub) {
        // Listening precedes the hub's start and the first presence, which carries the port. A
        // failed listen is logged and the hub starts all the same, leaving MQTT as the other
        // channel.
        if (m_ws->listen(kFirstListenPort) == 0)
            log(LogLevel::Critical, "LocalSyncDBService::run", QStringLiteral("[SYNC][LOCAL] op=run status=error reason=ws-listen"));
        m_hub->start(m_node, m_ws, m_mqtt);
    } else {
        m_link->start(m_node, LocalSync::subscriptionTables(m_env->shortAppName.get()), m_ws, m_mqtt);
        m_link->setHold(false);
        if (m_orderNumbers)
            m_orderNumbers->setLink(m_link);
        // The hub's presence is kept in the waiter configuration. Without a uuid there is no known
        // hub, and the link starts without one being set.
        const LocalSync::PeerPresence hub = LocalSync::PeerPresence::fromJson(m_env->waiterConfig.get().hub);
        if (!hub.uuid.isEmpty())
            m_link->setHub(hub);
    }
    // Has to be set before applyMqttConfig(), which returns at once, without starting MQTT or
    // setting the presence, while the service is not running.
    m_running = true;
    applyMqttConfig();
    // Without a platform source of network notifications the channels rely on their own timers.
    if (m_networkWatch->watch())
        connect(m_networkWatch, &LocalSync::INetworkWatch::changed, this, &LocalSyncDBService::onNetworkChanged,
                Qt::UniqueConnection);
    log(LogLevel::Debug, "LocalSyncDBService::run",
        logText("[SYNC][LOCAL] op=run role=", int(role), " node=", m_node, " ws-port=", int(m_ws->listenPort())));
    announceConnection();
}

void LocalSyncDBService::stop()
{
    // Cleared before the early return, so that stop() also ends the waiting state of a terminal
    // whose role is off; otherwise an identity change could start it again.
    m_started = false;
    if (!m_running)
        return;
    // Cleared before anything is stopped: from here devices() answers an empty list, and the slots
    // that check the flag do not set up MQTT or the presence again during the shutdown.
    m_running = false;
    m_hub->stop();
    m_link->stop();
    if (m_orderNumbers)
        m_orderNumbers->setLink(nullptr);
    m_mqtt->stop();
    m_ws->stop();
    // With devices() now empty, this drops every device that was online and announces the
    // remaining online terminals.
    refreshDevices();
    announceConnection();
}

QString LocalSyncDBService::type() const
{
    if (m_role == Hub) {
        QStringList channels;
        if (m_mqtt->isConnected())
            channels.append(QStringLiteral("MQTT"));
        if (m_ws->peerCount() > 0)
            channels.append(QStringLiteral("LAN"));
        return channels.join(QStringLiteral(" + "));
    }
    switch (m_link->channelKind()) {
    case 1:
        return QStringLiteral("LAN");
    case 2:
        return QStringLiteral("MQTT");
    default:
        return QString();
    }
}

bool LocalSyncDBService::isConnect() const
{
    // A hub counts as connected once it has the broker or at least one WebSocket peer; a link
    // needs a channel to its hub.
    if (m_role == Hub)
        return m_running && (m_mqtt->isConnected() || m_ws->peerCount() > 0);
    return m_link->channelKind() != 0;
}

bool LocalSyncDBService::hubOnline() const
{
    // A running hub is itself the hub, so it is online even with no broker and no peers, when
    // isConnect() is still false.
    if (m_role == Hub)
        return m_running;
    return m_link->channelKind() != 0;
}

void LocalSyncDBService::announceConnection()
{
    // connectedChanged serves both isConnect and hubOnline. Nothing is compared with the previous
    // state, so listeners may be told of an unchanged value.
    emit connectedChanged();
    emit typeChanged();
}

QString LocalSyncDBService::wsToken() const
{
    QString token = ENVRepo::selectENV(kTokenKey);
    if (token.isEmpty()) {
        // Two UUIDs of 32 hex digits each make a token of 64 characters. It is stored so that
        // later runs present the same token that peers have already received.
        token = QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128);
        ENVRepo::insertENV(kTokenKey, token);
    }
    return token;
}

LocalSync::WsIdentity LocalSyncDBService::wsIdentity() const
{
    const auto terminal = m_env->terminalConfig.get();
    LocalSync::WsIdentity identity;
    identity.node = m_node;
    identity.token = m_wsToken;
    identity.pointUuid = terminal.point_uuid;
    identity.terminalUserId = terminal.user_id;
    identity.isMaster = m_role == Hub;
    identity.terminalName = terminal.name;
    identity.longName = m_env->longAppName.get();
    identity.shortName = m_env->shortAppName.get();
    identity.versionName = QCoreApplication::applicationVersion();
    identity.versionCode = m_env->versionCode.get();
    return identity;
}

LocalSync::PeerPresence LocalSyncDBService::ownPresence() const
{
    const auto terminal = m_env->terminalConfig.get();
    LocalSync::PeerPresence presence;
    presence.uuid = m_node;
    presence.terminal_user_id = terminal.user_id;
    presence.is_master = m_role == Hub;
    presence.name = terminal.name;
    presence.type = m_env->longAppName.get();
    presence.point_uuid = terminal.point_uuid;
    presence.version_code = m_env->versionCode.get();
    // Only a hub is dialled by others, so only a hub's presence carries the port, token and LAN
    // addresses needed to reach it.
    if (m_role == Hub) {
        presence.instance = m_hub->instance();
        presence.ws_port = m_ws->listenPort();
        presence.ws_token = m_wsToken;
        presence.lan = m_network->lanAddresses();
    }
    return presence;
}

void LocalSyncDBService::onIdentityChanged()
{
    if (!m_started)
        return;
    // With the role unchanged, the new identity is handed to the running channels and no
    // connection is torn down here. Any other case, including a terminal that was off, goes
    // through run().
    if (m_running && m_role == LocalSync::localSyncRole(m_env)) {
        m_ws->setIdentity(wsIdentity());
        refreshPresence();
        return;
    }
    run();
}

void LocalSyncDBService::applyMqttConfig()
{
    if (!m_running)
        return;
    const MqttConfig config = m_env->mqttConfig.get();
    const int pointId = m_env->pointConfig.get().id;
    const QString domain = m_env->domain.get();
    // The topic is built from the domain and the point's id, so MQTT stays stopped until these and
    // the broker settings are all present.
    if (!config.enabled || config.host.isEmpty() || config.port <= 0 || pointId <= 0 || domain.isEmpty()) {
        m_mqtt->stop();
        return;
    }
    m_mqtt->start(config, {m_node, LocalSync::pointTopic(domain, pointId)});
    refreshPresence();
}

// The network came back, went away or changed its medium: the channels check their connections now
// rather than when their own timers next run out.
void LocalSyncDBService::onNetworkChanged()
{
    if (!m_running)
        return;
    // With complete settings this also rebuilds the presence, whose LAN addresses may be the very
    // thing that changed on a hub.
    applyMqttConfig();
    m_mqtt->checkConnection();
    m_ws->probePeers();
}

void LocalSyncDBService::refreshPresence()
{
    if (m_running)
        m_mqtt->setPresence(ownPresence().toJson());
}

QList<LocalDevice> LocalSyncDBService::devices() const
{
    if (!m_running)
        return {};
    return m_role == Hub ? m_hub->devices() : m_link->devices();
}

// The point's configured terminals, this one left out; those present keep their presence.
void LocalSyncDBService::onPointTerminalsChanged()
{
    const int ownTerminal = m_env->terminalConfig.get().user_id;
    QList<LocalDevice> roster;
    for (const PointTerminalConfig::Entry &entry : m_env->pointTerminalConfig.get().entries) {
        if (entry.terminal_user_id == ownTerminal)
            continue;
        // The uuid and the online state keep their defaults here; live data reaches the model
        // through refreshDevices().
        LocalDevice device;
        device.name = entry.name;
        device.type = entry.type;
        device.terminalUserId = entry.terminal_user_id;
        device.realTerminalUserId = entry.terminal_user_id;
        roster.append(device);
    }
    m_deviceModel.setRoster(roster);
}

void LocalSyncDBService::refreshDevices()
{
    // Compares the present devices with those of the previous call. If a and b were online and now
    // b and c are, b and c are upserted and a is dropped.
    QSet<QString> online;
    for (const LocalDevice &device : devices()) {
        if (device.uuid == m_node)
            continue;
        online.insert(device.uuid);
        m_deviceModel.upsertDevice(device);
    }
    for (const QString &uuid : std::as_const(m_onlineDevices)) {
        if (!online.contains(uuid))
            m_deviceModel.dropDevice(uuid);
    }
    m_onlineDevices = online;
    emit onlineTerminalsChanged(m_deviceModel.onlineTerminalUserIds());
}

// Pairing, requests and tasks

QJsonObject LocalSyncDBService::pairingAnswer(const QString &code, const QString &source)
{
    // An empty object is the refusal, both for a terminal that is not a running hub and for a
    // rejected code.
    if (m_role != Hub || !m_running)
        return {};
    const auto redemption = m_hub->pairingCodes().redeem(code, source);
    log(LogLevel::Debug, "LocalSyncDBService::pairingAnswer",
        QStringLiteral("[SYNC][LOCAL] op=pair status=") + (redemption.ok ? QStringLiteral("ok") : QStringLiteral("rejected")));
    if (!redemption.ok)
        return {};
    // The answer gives the new terminal its user id together with the hub's presence, so it learns
    // the port, token and addresses in one exchange.
    return {{QStringLiteral("user_id"), redemption.terminalUserId}, {QStringLiteral("hub"), ownPresence().toJson()}};
}

QFuture<QString> LocalSyncDBService::issuePairingCode(int terminalUserId)
{
    // Codes are redeemed on the hub, so they must be issued there too: a hub answers at once, a
    // link asks its hub, and a stopped service returns a failed future.
    if (m_role == Hub && m_running)
        return QtFuture::makeReadyFuture(m_hub->pairingCodes().issue(terminalUserId));
    if (m_role == Link && m_running) {
        return thenWhileAlive(m_link->request(QStringLiteral("pairing_code"), {{QStringLiteral("user_id"), terminalUserId}}), this, [](const QJsonObject &answer) {
                if (!answer.value(QStringLiteral("ok")).toBool())
                    throw answerFailure(answer);
                return answer.value(QStringLiteral("code")).toString();
            });
    }
    return QtFuture::makeExceptionalFuture<QString>(TextException(tr("Синхронизация точки выключена"), QString()));
}

QFuture<QJsonObject> LocalSyncDBService::requestPairing(const QString &host, quint16 port, const QString &code)
{
    return m_ws->requestPairing(host, port, code);
}

QFuture<QJsonObject> LocalSyncDBService::request(const QString &cmd, const QJsonObject &args)
{
    return m_link->request(cmd, args);
}

QFuture<LocalSync::TaskDecision> LocalSyncDBService::takeTask(const QString &table, const QJsonObject &change)
{
    // A hub, or a terminal with synchronisation off, decides from its own journal. A link leaves
    // the decision to the hub, so that one journal arbitrates between the terminals of the point.
    if (m_role != Link)
        return static_cast<LocalSync::ITaskArbiter *>(m_journal)->takeTask(table, change);
    return thenWhileAlive(m_link
        ->request(QStringLiteral("take_task"), {{QStringLiteral("table"), table}, {QStringLiteral("change"), change}}), this, [](const QJsonObject &answer) {
            if (!answer.value(QStringLiteral("ok")).toBool())
                throw answerFailure(answer);
            return LocalSync::TaskDecision{answer.value(QStringLiteral("taken")).toBool(),
                                           answer.value(QStringLiteral("row")).toObject()};
        });
}

void LocalSyncDBService::forceSync()
{
    m_link->releaseAll();
}

void LocalSyncDBService::onUploaded(qint64 upTo, QList<qint64> parked)
{
    // Only a running hub needs the upload mark and the parked rows, but the signal goes out in
    // every role because prepareRemoval() waits for it.
    if (m_role == Hub && m_running)
        m_hub->setUploaded(upTo, parked);
    emit uploaded();
}

bool LocalSyncDBService::publishPointReply(const QString &topic, const QJsonObject &payload)
{
    return m_mqtt->sendToTopic(topic, payload);
}

QFuture<bool> LocalSyncDBService::prepareRemoval(int timeoutMs)
{
    // Shared by the callbacks below. If the last of them goes away without an answer, QPromise
    // cancels the future, which the handler below turns into false.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // Anything but an explicit yes keeps the database: a check that could not be completed (the count
    // failed, the question went unanswered) must not read as consent to lose undelivered changes.
    QFuture<bool> result = onFailedOnce(onCanceledOnce(promise->future(), [] { return false; }), [] { return false; });
    // Several counts can be under way together, from upload reports, model resets and the timer;
    // the flag lets only the first decisive one through.
    auto decided = std::make_shared<bool>(false);
    // Warehouse documents the back end has not accepted go with the database as the journal's rows do.
    const QString sql = SyncModel::undeliveredCountStatement(m_role == Hub ? 1 : 2);
    // The context of the connections, the timer and the counts: deleting it ends the waiting, and
    // as a child it also goes with the service.
    QObject *guard = new QObject(this);

    const auto decide = [this, promise, decided, guard](int count) {
        if (*decided)
            return;
        *decided = true;
        // Deferred, because decide() is running inside a continuation that is bound to guard.
        guard->deleteLater();
        if (count == 0) {
            promise->addResult(true);
            promise->finish();
            return;
        }
        emit request(tr("Изменения не дошли до бэка"),
                     tr("Не выгружено изменений: %1. При удалении базы они будут потеряны. Удалить базу?").arg(count),
                     [promise](bool agreed) {
                         if (promise->future().isFinished())
                             return;
                         promise->addResult(agreed);
                         promise->finish();
                     });
    };
    // A count that is not final decides only when it reaches zero. With 3 changes pending it just
    // waits for the next report; if 3 are still there at the timeout, the final count puts that
    // number to the user.
    const auto recount = [sql, guard, decide](bool final) {
        thenWhileAlive(AsyncSQLQuery::exec(sql), guard, [decide, final](QSqlQuery query) {
            const int count = query.next() ? query.value(0).toInt() : 0;
            if (count == 0 || final)
                decide(count);
        });
    };

    // Waiting makes sense only while changes can still leave: a hub needs the back end, a link
    // needs its hub. Otherwise a single final count decides.
    const bool canWait = m_role == Hub ? m_env->isOnline.get() : m_link->channelKind() != 0;
    if (canWait) {
        // Connected before the upload is requested below, so that a report arriving during that
        // very call is not missed.
        connect(this, &LocalSyncDBService::uploaded, guard, [recount] { recount(false); });
        // A document the back end accepts is no report of the journal's upload; the journal model's
        // count tells it.
        connect(&m_env->syncModel, &QAbstractItemModel::modelReset, guard, [recount] { recount(false); });
        QTimer::singleShot(timeoutMs, guard, [recount] { recount(true); });
        if (m_role == Hub)
            emit uploadRequested();
        else
            m_link->releaseAll();
        // Nothing may be pending at all, in which case no report need ever come; counting now
        // avoids sitting out the whole timeout.
        recount(false);
    } else {
        recount(true);
    }
    return result;
}
