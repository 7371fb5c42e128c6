#pragma once

#include "manualclock.h"
#include "pointdbfixture.h"

#include "services/syncdb/local/ilocalchannel.h"
#include "services/syncdb/local/peerpresence.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class AppEnv;

namespace LocalSync {
class SyncJournal;
class SyncLink;
} // namespace LocalSync

namespace TestSupport {

// One end of a transport between two nodes of one process. Envelopes reach the other end on the next
// turn of the event loop, written and read as JSON text, as they would over a socket; the connection
// comes and goes at the test's word.
class InProcessChannel : public LocalSync::ILocalChannel
{
    Q_OBJECT
public:
    explicit InProcessChannel(const QString &node, QObject *parent = nullptr);

    // Joins two ends; they are not connected until setConnected(true).
    static void join(InProcessChannel *a, InProcessChannel *b);
    // Connects or drops both ends; each end reports the other as up or down.
    void setConnected(bool connected);
    // This end receives a snapshot with its rows left as text, as the WebSocket channel hands it over;
    // otherwise every envelope arrives whole, as over MQTT.
    void setSnapshotRowsAsText(bool asText) { m_snapshotRowsAsText = asText; }

    bool hasPeer(const QString &peerUuid) const override;
    bool send(const QString &peerUuid, const QJsonObject &envelope) override;
    void connectToPeer(const LocalSync::PeerPresence &presence) override;

    // Makes this end report a presence, as a channel does when a peer announces itself.
    void reportPresence(const LocalSync::PeerPresence &presence) { emit peerInfo(presence); }

    QString node() const { return m_node; }
    int dials() const { return m_dials; }

private:
    QString m_node;
    QPointer<InProcessChannel> m_other;
    bool m_connected = false;
    bool m_snapshotRowsAsText = false;
    int m_dials = 0;
};

// The hub's side of the harness: a scripted hub over a database of its own. It records every envelope it
// receives and sends what the test tells it, in the forms a real hub uses.
class ScriptedHub : public QObject
{
    Q_OBJECT
public:
    ScriptedHub(const QString &node, const QString &dbPath, QObject *parent = nullptr);
    ~ScriptedHub() override;

    QString node() const { return m_node; }
    QString epoch() const { return m_epoch; }
    InProcessChannel *lan() { return &m_lan; }
    InProcessChannel *mqtt() { return &m_mqtt; }
    // The hub's database (its own file and connection, on the test's thread).
    QSqlDatabase database() const;
    LocalSync::PeerPresence presence() const;

    QList<QJsonObject> received(const QString &type) const;
    QJsonObject last(const QString &type) const;
    // Waits (on the event loop) until at least count envelopes of the type have arrived.
    bool waitFor(const QString &type, int count = 1);

    // Hub journal: writes a change into the hub's journal and answers its id.
    qint64 recordChange(const QString &table, const QString &entityUuid, const QJsonObject &body,
                        const QString &origin = QString());
    // Records the changes of a received push with the pusher as their origin, as the hub does.
    void recordPush(const QJsonObject &push);
    // Change entries of the hub's journal rows with ids in [fromSeq, toSeq].
    QJsonArray entries(qint64 fromSeq, qint64 toSeq) const;
    // The rows of one table of the hub's database.
    QJsonArray rows(const QString &table) const;
    qint64 maxSeq() const;

    // Messages to the link (to = the link node of the latest hello).
    void sendWelcome(const QString &mode, int helloSeq = -1);
    void sendSnapshotPart(const QString &snapshotId, qint64 seq, int part, int total, const QJsonObject &tables);
    void sendFeed(qint64 fromSeq, qint64 toSeq, const QJsonArray &entries);
    void sendPushResult(const QStringList &rejected);
    void respond(const QJsonObject &request, const QJsonObject &result);
    void sendRoster(const QJsonArray &devices);
    void send(QJsonObject envelope);

private:
    void onEnvelope(const QJsonObject &envelope);

    QString m_node;
    QString m_epoch;
    QString m_connection;
    InProcessChannel m_lan;
    InProcessChannel m_mqtt;
    QList<QJsonObject> m_received;
    QString m_linkNode;
    InProcessChannel *m_linkChannel = nullptr;
};

// A waiter terminal's link and a hub joined by in-process channels (a WebSocket-like and an MQTT-like
// one), over two real SQLite databases: the terminal's is the process's point database (with the real
// journal), the hub's a copy of the same schema opened under a connection of its own.
class LanSyncHarness
{
public:
    static inline const QString LinkNode = QStringLiteral("link-node");
    static inline const QString HubNode = QStringLiteral("hub-node");

    LanSyncHarness();
    ~LanSyncHarness();

    bool isValid() const { return m_valid; }

    // Starts the link with both channels connected and the hub announced on the WebSocket-like one.
    void startLink();
    // A change made on this terminal, recorded in its journal as the journal writer does.
    void ownChange(const QString &uuid, const QString &table, const QString &entity, const QJsonObject &body);

    PointDbFixture db;
    ManualClock clock;
    std::unique_ptr<AppEnv> env;
    std::unique_ptr<LocalSync::SyncJournal> journal;
    std::unique_ptr<LocalSync::SyncLink> link;
    InProcessChannel lan{LinkNode};
    InProcessChannel mqtt{LinkNode};
    std::unique_ptr<ScriptedHub> hub;

private:
    QTemporaryDir m_hubDir;
    bool m_valid = false;
};

// Runs the event loop until the condition holds (at most a few seconds of real time).
bool waitUntil(const std::function<bool()> &condition);

} // namespace TestSupport
