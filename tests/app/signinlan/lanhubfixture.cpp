// A main cash desk for the application suites: this project's own LAN sync service in the hub's role,
// in the test's process, listening on the process's own loopback address. QML module SignInLan 1.0,
// singleton LanHub.
//
// The flows a terminal asks the hub to run (printing, sending items to work) belong to the cash desk's
// own program; here the hub notes each one it is asked to run and answers as the suite told it: done,
// refused with a text, or held until the suite releases it.
#include "flows/flowresult.h"
#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/env/config/termianlconfig.h"
#include "services/syncdb/local/imqttclient.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"

#include "ownloopback.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJSValue>
#include <QList>
#include <QPromise>
#include <QQmlEngine>
#include <QSharedPointer>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <utility>

namespace {

// No broker: the hub is reached over its WebSocket on loopback only.
class SilentBrokerClient : public LocalSync::IMqttClient
{
public:
    explicit SilentBrokerClient(QObject *parent) : IMqttClient(parent) {}
    void connectToHost(const Options &) override {}
    void disconnectFromHost() override {}
    void abort() override {}
    State state() const override { return Disconnected; }
    bool publish(const QString &, const QByteArray &, quint8, bool) override { return false; }
    void subscribe(const QString &, quint8) override {}
};

class LoopbackNetwork : public TestSupport::OwnLoopbackNetwork
{
public:
    LocalSync::IMqttClient *createMqttClient(QObject *parent) override { return new SilentBrokerClient(parent); }
};

class NoNetworkWatch : public LocalSync::INetworkWatch
{
public:
    bool watch() override { return false; }
};

class LanHub : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the hub once; answers {"host": its address, "port": its WebSocket port, "code": a pairing
    // code for the user}.
    Q_INVOKABLE QVariantMap pairingFor(int terminalUserId)
    {
        if (!start())
            return {};
        const QString code = m_service->issuePairingCode(terminalUserId).result();
        return {{QStringLiteral("host"), host()}, {QStringLiteral("port"), m_service->ownPresence().ws_port},
                {QStringLiteral("code"), code}};
    }

    // Starts the hub (again, after stop()) on its port; true while it runs as the hub.
    Q_INVOKABLE bool start()
    {
        if (!m_service) {
            // The hub is a cash desk: its environment is made under the cash desk's short name.
            const QVariant ownName = qApp->property("SHORT_APP_NAME");
            qApp->setProperty("SHORT_APP_NAME", "tr");
            m_env = std::make_unique<AppEnv>();
            QQmlEngine::setObjectOwnership(m_env.get(), QQmlEngine::CppOwnership);
            qApp->setProperty("SHORT_APP_NAME", ownName);
            m_env->terminalConfig.set(
                TermianlConfig(QJsonObject{{"user_id", 5}, {"is_master", true}, {"name", "Касса"}}));
            m_journal = std::make_unique<LocalSync::SyncJournal>(m_env.get());
            m_logic = std::make_unique<LogicService>(m_env.get());
            m_numbers = std::make_unique<OrderNumberService>(m_env.get(), m_logic.get());
            m_service = std::make_unique<LocalSyncDBService>(m_env.get(), m_journal.get(), m_numbers.get(),
                                                             new LoopbackNetwork, nullptr, new NoNetworkWatch);
            connect(m_service.get(), &LocalSyncDBService::runFlow, this, &LanHub::onRunFlow);
        }
        // The hub takes the first free port from 3000 up on its address, which no other process listens
        // on, so that it comes back on the port its terminals were paired to (no presence is published
        // here for them to learn another).
        if (!m_service->isRunning())
            m_service->run();
        return m_service->role() == LocalSyncDBService::Hub;
    }

    Q_INVOKABLE void stop()
    {
        if (m_service)
            m_service->stop();
    }

    // Where the terminals reach the hub.
    Q_INVOKABLE QString host() const { return TestSupport::ownLoopbackAddress(); }
    Q_INVOKABLE int port() const { return m_service && m_service->isRunning() ? m_service->ownPresence().ws_port : 0; }

    // The cash desk's own environment (an AppEnv) once started, for what it shows of the point.
    Q_INVOKABLE QObject *environment() const { return m_env.get(); }

    // The flows asked of the hub so far, oldest first: [{"flow": name, "args": {...}}].
    Q_INVOKABLE QVariantList requests() const { return m_requests; }
    Q_INVOKABLE void clearRequests() { m_requests.clear(); }

    // How the following requests are answered: an empty message is done, any other a refusal.
    Q_INVOKABLE void answerWith(const QString &message, const QString &description)
    {
        m_message = message;
        m_description = description;
    }

    // While held, requests wait for release(); they are answered then as answerWith() says.
    Q_INVOKABLE void hold() { m_holding = true; }
    Q_INVOKABLE int heldCount() const { return int(m_held.size()); }
    Q_INVOKABLE void release()
    {
        m_holding = false;
        const auto held = std::exchange(m_held, {});
        for (const auto &promise : held)
            answer(promise);
    }

private:
    void onRunFlow(const QString &flowName, const QJsonObject &args, QSharedPointer<QPromise<FlowResult>> promise)
    {
        m_requests.append(QVariantMap{{QStringLiteral("flow"), flowName}, {QStringLiteral("args"), args.toVariantMap()}});
        if (m_holding)
            m_held.append(promise);
        else
            answer(promise);
    }

    void answer(const QSharedPointer<QPromise<FlowResult>> &promise)
    {
        if (m_message.isEmpty())
            promise->addResult(FlowResult());
        else
            promise->addResult(FlowResult({QJSValue(m_message), QJSValue(m_description)}));
        promise->finish();
    }

    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<OrderNumberService> m_numbers;
    std::unique_ptr<LocalSyncDBService> m_service;
    QVariantList m_requests;
    QString m_message;
    QString m_description;
    bool m_holding = false;
    QList<QSharedPointer<QPromise<FlowResult>>> m_held;
};

void registerFixture()
{
    // The terminal under test is the waiter terminal, as the program names itself, so that its LAN
    // sync links to the hub once paired.
    qApp->setProperty("SHORT_APP_NAME", "wt");
    qApp->setProperty("LONG_APP_NAME", "waiter");
    // One cash desk for the whole run: every suite file has an engine of its own, and a later file
    // finds the terminal still paired to the hub an earlier one started.
    qmlRegisterSingletonInstance("SignInLan", 1, 0, "LanHub", new LanHub(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFixture)

#include "lanhubfixture.moc"
