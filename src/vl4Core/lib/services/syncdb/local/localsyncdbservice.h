#pragma once

#include "models/localdevicemodel.h"
#include "services/syncdb/local/ilocalsyncdbservice.h"
#include "services/syncdb/local/itaskarbiter.h"
#include "services/syncdb/local/localdevice.h"
#include "services/syncdb/local/mqttchannel.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/synchub.h"
#include "services/syncdb/local/synclink.h"
#include "services/syncdb/local/wschannel.h"
#include "services/syncdb/local/wsidentity.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class AppEnv;
class OrderNumberService;

namespace LocalSync {
class ChannelClock;
class INetwork;
class INetworkWatch;
class SyncJournal;
} // namespace LocalSync

// The terminal's LAN synchronisation: runs this terminal as the point's hub or as a link to it over the
// WebSocket and MQTT channels, pairs terminals, carries requests to the hub and arbitrates tasks.
class LocalSyncDBService : public ILocalSyncDbService, public LocalSync::ITaskArbiter
{
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable NOTIFY enableChanged)
    Q_PROPERTY(QString type READ type NOTIFY typeChanged)
    Q_PROPERTY(bool isConnect READ isConnect NOTIFY connectedChanged)
    Q_PROPERTY(bool hubOnline READ hubOnline NOTIFY connectedChanged)
    Q_PROPERTY(LocalDeviceModel *deviceModel READ deviceModel CONSTANT)
public:
    // Roles: 0 off, 1 hub, 2 link.
    enum Role : quint8 { Off = 0, Hub = 1, Link = 2 };

    // network and networkWatch: owned; the system's own when null. clock: the time source of the
    // WebSocket channel's handshakes and pings; the wall clock when null.
    LocalSyncDBService(AppEnv *env, LocalSync::SyncJournal *journal, OrderNumberService *orderNumbers,
                       LocalSync::INetwork *network = nullptr, QObject *parent = nullptr,
                       LocalSync::INetworkWatch *networkWatch = nullptr, LocalSync::ChannelClock *clock = nullptr);
    ~LocalSyncDBService() override;

    // The hub's request signal and the request to the hub share one name.
    using IService::request;

    quint8 role() const { return m_role; }
    bool isRunning() const { return m_running; }
    QString node() const { return m_node; }
    bool enable() const { return m_role != Off; }
    // How the terminal reaches the point: "MQTT", "LAN", both joined with " + ", or empty.
    QString type() const;
    bool isConnect() const override;
    bool hubOnline() const;
    LocalDeviceModel *deviceModel() { return &m_deviceModel; }
    QList<LocalDevice> devices() const;
    LocalSync::PeerPresence ownPresence() const;

    QFuture<QString> issuePairingCode(int terminalUserId);
    QFuture<QJsonObject> requestPairing(const QString &host, quint16 port, const QString &code);
    // Asks the hub to carry out cmd; answers the hub's whole response.
    QFuture<QJsonObject> request(const QString &cmd, const QJsonObject &args);
    QFuture<LocalSync::TaskDecision> takeTask(const QString &table, const QJsonObject &change) override;
    QFuture<bool> prepareRemoval(int timeoutMs) override;
    // Publishes a point command's reply on its topic; false when nothing was published.
    bool publishPointReply(const QString &topic, const QJsonObject &payload);

    LocalSync::SyncHub *hub() { return m_hub; }
    LocalSync::SyncLink *link() { return m_link; }
    LocalSync::WsChannel *wsChannel() { return m_ws; }

signals:
    void enableChanged();
    void typeChanged();
    void generalShiftOpen();
    void generealShiftClose();
    void onlineTerminalsChanged(QSet<int> terminalUserIds);
    void uploaded();
    void uploadRequested();
    void commandReceived(QJsonObject message);

public slots:
    void run() override;
    void stop() override;
    void forceSync() override;
    void onUploaded(qint64 upTo, QList<qint64> parked);

private:
    QString wsToken() const;
    LocalSync::WsIdentity wsIdentity() const;
    QJsonObject pairingAnswer(const QString &code, const QString &source);
    void onIdentityChanged();
    void applyMqttConfig();
    void refreshPresence();
    void onPointTerminalsChanged();
    void onNetworkChanged();
    void refreshDevices();
    void announceConnection();

    LocalSync::SyncJournal *m_journal;
    OrderNumberService *m_orderNumbers;
    std::unique_ptr<LocalSync::INetwork> m_network;
    LocalSync::WsChannel *m_ws;
    LocalSync::MqttChannel *m_mqtt;
    LocalSync::SyncHub *m_hub;
    LocalSync::SyncLink *m_link;
    LocalSync::INetworkWatch *m_networkWatch;
    LocalDeviceModel m_deviceModel;
    QSet<QString> m_onlineDevices;
    quint8 m_role = Off;
    bool m_started = false;
    bool m_running = false;
    QString m_node;
    QString m_wsToken;
};
