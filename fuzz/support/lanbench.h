#pragma once

#include "fakenetwork.h"

#include "manualclock.h"

#include <QString>

#include <memory>

class AppEnv;
class LocalSyncDBService;
class LogicService;
class OrderNumberService;
class PointCommandService;

namespace LocalSync {
class SyncJournal;
}

namespace Fuzz {

// One terminal's LAN synchronisation as the program runs it (the service, its channels, the link or
// the hub, the journal over the point database), made afresh for every input over the restored
// database, with a network whose other ends are the input. Time stands still: no handshake, ping
// or redial timer runs out during an input.
//
// The link: a waiter terminal ("wt-fuzz-terminal", waiter user 3) paired with the hub "tr-hub" at
// 127.0.0.1:3000 with the token "hub-token". The hub: a cash desk ("tr-fuzz-terminal", terminal user
// 1) listening with the token "fuzz-token". Both are of point 7 of account "cafe", whose broker
// prefix is "cafe/point/7". Point commands reach the point command service, whose database upload
// fails at once. The link and the hub work over the tests' order fixture; a terminal not yet paired
// has an empty point database.
class LanBench
{
public:
    // Unpaired: a waiter terminal before its first sign-in, whose synchronisation is off.
    enum class Role { Link, Hub, Unpaired };

    static inline const QString TerminalUuid = QStringLiteral("fuzz-terminal");
    static inline const QString HubNode = QStringLiteral("tr-hub");
    static inline const QString HubToken = QStringLiteral("hub-token");
    static inline const QString OwnToken = QStringLiteral("fuzz-token");
    static inline const QString BrokerPrefix = QStringLiteral("cafe/point/7");

    // brokerEnabled: the point's broker is configured (and accepts the connection at once).
    LanBench(Role role, bool brokerEnabled);
    ~LanBench();

    Role role() const { return m_role; }
    QString node() const;

    // The link's dial to the hub, opened by the hub; null for the hub or when no dial was made.
    FakeWsSocket *openHubDial();
    // A peer connecting to the hub; null for the link.
    FakeWsSocket *acceptPeer();
    FakeMqttClient *broker() const { return m_network->broker; }
    FakeNetwork &network() const { return *m_network; }
    AppEnv *env() const { return m_env.get(); }
    LocalSyncDBService *service() const { return m_service.get(); }

    // Lets the program handle what arrived: events, the journal and the worker pool until all rest.
    void settle();

private:
    Role m_role;
    FakeNetwork *m_network = nullptr; // owned by the service
    ManualClock m_clock;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<OrderNumberService> m_numbers;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<LocalSyncDBService> m_service;
    std::unique_ptr<PointCommandService> m_commands;
};

} // namespace Fuzz
