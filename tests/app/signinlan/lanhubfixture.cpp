// A main cash desk for the sign-in suites: this project's own LAN sync service in the hub's role, in
// the test's process, listening on loopback. QML module SignInLan 1.0, singleton LanHub.
#include "services/env/appenv.h"
#include "services/env/config/termianlconfig.h"
#include "services/syncdb/local/imqttclient.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/systemnetwork.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <memory>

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

class LoopbackNetwork : public LocalSync::SystemNetwork
{
public:
    LoopbackNetwork() : SystemNetwork(QHostAddress::LocalHost) {}
    LocalSync::IMqttClient *createMqttClient(QObject *parent) override { return new SilentBrokerClient(parent); }
    QList<LocalSync::LanAddress> lanAddresses() const override { return {{QStringLiteral("127.0.0.1"), 8}}; }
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

    // Starts the hub once; answers {"port": its WebSocket port, "code": a pairing code for the user}.
    Q_INVOKABLE QVariantMap pairingFor(int terminalUserId)
    {
        if (!m_service) {
            // The hub is a cash desk: its environment is made under the cash desk's short name.
            const QVariant ownName = qApp->property("SHORT_APP_NAME");
            qApp->setProperty("SHORT_APP_NAME", "tr");
            m_env = std::make_unique<AppEnv>();
            qApp->setProperty("SHORT_APP_NAME", ownName);
            m_env->terminalConfig.set(
                TermianlConfig(QJsonObject{{"user_id", 5}, {"is_master", true}, {"name", "Касса"}}));
            m_journal = std::make_unique<LocalSync::SyncJournal>(m_env.get());
            m_service = std::make_unique<LocalSyncDBService>(m_env.get(), m_journal.get(), nullptr,
                                                             new LoopbackNetwork, nullptr, new NoNetworkWatch);
        }
        if (!m_service->isRunning())
            m_service->run();
        if (m_service->role() != LocalSyncDBService::Hub)
            return {};
        const QString code = m_service->issuePairingCode(terminalUserId).result();
        return {{QStringLiteral("port"), m_service->ownPresence().ws_port}, {QStringLiteral("code"), code}};
    }

    Q_INVOKABLE void stop()
    {
        if (m_service)
            m_service->stop();
    }

private:
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<LocalSyncDBService> m_service;
};

void registerFixture()
{
    // The terminal under test is the waiter terminal, as the program names itself, so that its LAN
    // sync links to the hub once paired.
    qApp->setProperty("SHORT_APP_NAME", "wt");
    qApp->setProperty("LONG_APP_NAME", "waiter");
    qmlRegisterSingletonType<LanHub>("SignInLan", 1, 0, "LanHub",
                                     [](QQmlEngine *engine, QJSEngine *) { return new LanHub(engine); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFixture)

#include "lanhubfixture.moc"
