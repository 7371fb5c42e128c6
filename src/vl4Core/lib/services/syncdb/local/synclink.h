#pragma once

#include "models/entity/sync.h"
#include "services/syncdb/local/localdevice.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/snapshotpart.h"

#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>

#include <memory>

class AppEnv;

namespace LocalSync {

class ChannelClock;
class ILocalChannel;
class SyncJournal;

// The waiter terminal's end of LAN synchronisation: elects the point's hub among the presences the
// channels report, greets it, fills the local tables from its snapshot and keeps them current from its
// feed, pushes this terminal's own changes and sends the requests the hub runs on its behalf.
//
// Lives on the GUI thread; the journal works on its own thread and answers through continuations bound
// to the link. Every hello raises helloSeq, and work started under an older hello gives up.
class SyncLink : public QObject
{
    Q_OBJECT
public:
    SyncLink(AppEnv *env, SyncJournal *journal, QObject *parent = nullptr);
    ~SyncLink() override;

    // The time source of the delayed re-hello and of the roster's heartbeat; the wall clock unless set.
    void setClock(ChannelClock *clock);

    void start(const QString &node, const QList<QString> &subscribe, ILocalChannel *lanChannel,
               ILocalChannel *mqttChannel);
    void stop();

    void setHub(const LocalSync::PeerPresence &presence);
    void setHold(bool hold);

    // Asks the hub to run a command; finishes with the hub's whole response message, or fails with
    // TextException when there is no channel to the hub or the link stops.
    QFuture<QJsonObject> request(const QString &cmd, const QJsonObject &args);
    void pushNow();
    void releaseAll();

    // 0 no channel to the hub, 1 WebSocket, 2 MQTT.
    quint8 channelKind() const { return m_channelKind; }
    PeerPresence hub() const { return m_hubs.value(m_hubUuid); }
    QList<LocalDevice> devices() const { return m_devices; }

signals:
    void channelChanged();
    void devicesChanged();
    void synced();
    void uploadedChanged();
    // A change made on this terminal that the hub refused; the waiter is told which record it was.
    void error(QString title, QString message);

private:
    struct PendingSnapshot
    {
        QString id;
        qint64 seq = 0;
        int total = 0;
        QMap<int, SnapshotPart> parts;
    };

    struct PendingRequest
    {
        QString cmd;
        QJsonObject args;
        QString after;
        std::shared_ptr<QPromise<QJsonObject>> promise;
    };

    void onEnvelope(const QJsonObject &envelope, ILocalChannel *channel);
    bool isFromHub(const QJsonObject &envelope, ILocalChannel *channel) const;
    void onPeerInfo(const LocalSync::PeerPresence &presence);
    void reevaluate();
    void sendHello();
    void onWelcome(const QJsonObject &message);
    ILocalChannel *currentChannel() const;
    bool send(const QJsonObject &envelope);

    void sendRequest(const QString &requestId);
    void resendRequests();
    void failPending(const QString &message);
    qint64 afterLimit() const;
    void onResponse(const QJsonObject &message);
    void onRoster(const QJsonObject &message);
    void onUploaded(const QJsonObject &message);
    void readUploaded(const QJsonObject &uploaded);
    void applyUploaded();

    void onSnapshot(const QJsonObject &message);
    void onSnapshotPart(const LocalSync::SnapshotPart &part, ILocalChannel *channel);
    void takeSnapshotPart(const SnapshotPart &part);
    void onFeed(const QJsonObject &message);
    void resync(int hello);

    void pushOutbox();
    void release();
    bool isHeld(const Sync &row) const;
    void onPushResult(const QJsonObject &message);
    void refetchRefused(const QString &table, const QString &entityUuid);

    AppEnv *m_env;
    SyncJournal *m_journal;
    ChannelClock *m_clock;
    ILocalChannel *m_lanChannel = nullptr;
    ILocalChannel *m_mqttChannel = nullptr;
    QString m_node;
    QString m_instance;
    QList<QString> m_subscribe;
    QString m_hubUuid;
    QString m_hubInstance;
    QString m_hubConnection;
    QHash<QString, PeerPresence> m_hubs;
    quint8 m_channelKind = 0;
    int m_helloSeq = 0;
    QString m_epoch;
    qint64 m_expectedSeq = 0;
    bool m_live = false;
    PendingSnapshot m_pendingSnapshot;
    // A change of the hub's failed here and no snapshot has applied clean since; the pause before the
    // next snapshot is asked for in that case.
    bool m_changeFailing = false;
    int m_resyncDelayMs = 1000;
    QSet<QString> m_inFlight;
    bool m_pushing = false;
    bool m_pushAgain = false;
    bool m_hold = false;
    qint64 m_pushLimit = 0;
    qint64 m_upToSeq = 0;
    QList<qint64> m_parked;
    QHash<QString, PendingRequest> m_pendingRequests;
    QList<LocalDevice> m_devices;
};

} // namespace LocalSync
