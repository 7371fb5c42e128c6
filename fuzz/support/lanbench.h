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
// the hub, the journal over the point database) for one input, with a network whose other ends are
// the input. Time stands still: no handshake, ping or redial timer runs out during an input.
//
// The environment and the logic of each kind of terminal are made once per process and put back
// before every input with the database's pages: the environment's variables are as they were made.
// The service with its channels, link and hub, the journal (which reads its outbox from past the rows
// it found settled), the order numbers and the point commands hold what an input told them (peers,
// positions, pairing codes, requests in flight, redial series) and are made for every input, as the
// program makes them at its start; the service runs as the program runs it.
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
    AppEnv *env() const { return m_env; }
    LocalSyncDBService *service() const { return m_service.get(); }

    // Lets the program handle what arrived: events, the journal and the worker pool until all rest.
    void settle();

private:
    struct Terminal;
    static Terminal &terminal(Role role, bool brokerEnabled);
    bool journalHandedOver(const quint64 &handledEvents);

    Role m_role;
    Terminal *m_terminal = nullptr;
    FakeNetwork *m_network = nullptr; // owned by the service
    ManualClock m_clock;
    AppEnv *m_env = nullptr;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<OrderNumberService> m_numbers;
    std::unique_ptr<LocalSyncDBService> m_service;
    std::unique_ptr<PointCommandService> m_commands;
};

} // namespace Fuzz
