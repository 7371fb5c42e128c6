#pragma once

#include "flows/flowresult.h"
#include "models/entity/sync.h"
#include "services/syncdb/local/applyresult.h"
#include "services/syncdb/local/hubpeer.h"
#include "services/syncdb/local/localdevice.h"
#include "services/syncdb/local/pairingcodes.h"
#include "services/syncdb/local/pendingpush.h"
#include "services/syncdb/local/requestcacheentry.h"
#include "services/syncdb/local/snapshot.h"

#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class AppEnv;
class OrderNumberService;

namespace LocalSync {

class ChannelClock;
class ILocalChannel;
class SyncJournal;

// The point's main desk end of LAN synchronisation: registers the terminals that say hello, brings each
// up to date with a snapshot or the feed of the journal, applies the changes they push, runs the
// requests they send and tells them who else is on the point and how far the cloud upload has come.
//
// Lives on the GUI thread; the journal and the SQL layer answer through continuations bound to the hub.
// A peer's helloSeq is a generation: work started for an older hello gives up when it completes.
class SyncHub : public QObject
{
    Q_OBJECT
public:
    static constexpr int PushRetryMs = 1000;
    static constexpr int RequestCacheLimit = 256;
    static constexpr int RecentRejectedLimit = 256;

    SyncHub(AppEnv *env, SyncJournal *journal, OrderNumberService *orderNumbers, QObject *parent = nullptr);
    ~SyncHub() override;

    // The time source of the push retry and of the peers' heartbeat; the wall clock unless set.
    void setClock(ChannelClock *clock);

    void start(const QString &node, ILocalChannel *lan, ILocalChannel *mqtt);
    void stop();

    QList<LocalDevice> devices() const;
    void setUploaded(qint64 upToSeq, const QList<qint64> &parked);
    void pumpAll();

    QString instance() const { return m_instance; }
    QString node() const { return m_node; }
    PairingCodes &pairingCodes() { return m_pairingCodes; }

    // The flows that terminals hand to the main desk; no other flow runs on a peer's request.
    static const QStringList &remoteFlows();

signals:
    void devicesChanged();
    void runFlow(QString flowName, QJsonObject args, QSharedPointer<QPromise<FlowResult>> promise);

private:
    bool sendTo(const QString &peer, const QJsonObject &envelope);
    bool sendCompactTo(const QString &peer, const QByteArray &envelope);
    QJsonObject uploadedJson() const;
    void onEnvelope(const QJsonObject &envelope, const QString &channel);
    void onHello(const QJsonObject &envelope, const QString &channel);
    void sendWelcome(const QString &from, int helloSeq, const QString &helloEpoch, qint64 lastSeq, qint64 maxId,
                     qint64 watermark);
    void onPeerDown(const QString &peer, const QString &channel);
    void onJournalAppended();
    void broadcastRoster();

    void sendSnapshot(const QString &peer);
    void sendSnapshotPart(const QString &peer, int helloSeq, const QString &snapshotId, const SnapshotPartText &part);
    void pump(const QString &peer);
    // Reads the journal once for the peers at each place in it and feeds each of them what it takes.
    void pumpPeers(const QStringList &peers);
    void feed(const QString &peer, int helloSeq, qint64 position, const QList<Sync> &rows);
    void feedFollowing(qint64 readFrom, const QList<Sync> &following);

    void onPush(const QJsonObject &envelope);
    void applyPushes();
    void afterApply(const QString &from, const ApplyResult &result);
    void retryPushLater(const PendingPush &push);

    void onRequest(const QJsonObject &message);
    void retryWaitingRequests();
    void execute(const QJsonObject &request);
    void respond(const QJsonObject &request, const QJsonObject &result);
    // The key of a request in the cache: the asking peer and its request id.
    static QString requestKey(const QJsonObject &message);

    AppEnv *m_env;
    SyncJournal *m_journal;
    OrderNumberService *m_orderNumbers;
    ChannelClock *m_clock;
    ILocalChannel *m_lanChannel = nullptr;
    ILocalChannel *m_mqttChannel = nullptr;
    QString m_node;
    QString m_epoch;
    QString m_instance;
    qint64 m_upToSeq = 0;
    QList<qint64> m_parked;
    QHash<QString, HubPeer> m_peers;
    QList<PendingPush> m_pushQueue;
    bool m_applying = false;
    // Peers fed from the journal's read after the push being applied, until its hooks have run.
    QSet<QString> m_fedFromPush;
    bool m_pushRetryPending = false;
    QHash<QString, RequestCacheEntry> m_requestCache; // by requestKey()
    QList<QString> m_requestCacheOrder;
    QList<QJsonObject> m_waitingRequests;
    QList<QString> m_recentRejected;
    PairingCodes m_pairingCodes;
};

} // namespace LocalSync
