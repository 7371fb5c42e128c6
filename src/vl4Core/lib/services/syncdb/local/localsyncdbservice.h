#pragma once

#include "flows/flowresult.h"
#include "models/entity/kkttask.h"
#include "models/entity/printertask.h"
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
#include <QPromise>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

class AppEnv;
class OrderNumberService;

namespace LocalSync {
class INetwork;
class SyncJournal;
} // namespace LocalSync

// The terminal's LAN synchronisation: runs this terminal as the point's hub or as a link to it over the
// WebSocket and MQTT channels, pairs terminals, carries requests to the hub and arbitrates tasks.
class LocalSyncDBService : public ILocalSyncDbService, public LocalSync::ITaskArbiter
{
    Q_OBJECT
public:
    // Roles: 0 off, 1 hub, 2 link.
    enum Role : quint8 { Off = 0, Hub = 1, Link = 2 };

    // network: owned; the system's network when null.
    LocalSyncDBService(AppEnv *env, LocalSync::SyncJournal *journal, OrderNumberService *orderNumbers,
                       LocalSync::INetwork *network = nullptr, QObject *parent = nullptr);
    ~LocalSyncDBService() override;

    quint8 role() const { return m_role; }
    bool isRunning() const { return m_running; }
    QString node() const { return m_node; }
    bool isConnect() const;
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
    void firstSyncFinished();
    void updateEnvEntity(QString table);
    void runFlow(QString flowName, QJsonObject args, QSharedPointer<QPromise<FlowResult>> promise);
    void connectedChanged();
    void kktTasksAssigned(QList<KktTask> tasks);
    void printerTasksAssigned(QList<PrinterTask> tasks);
    void enableChanged();
    void typeChanged();
    void generalShiftOpen();
    void generealShiftClose();
    void onlineTerminalsChanged(QSet<int> terminalUserIds);
    void uploaded();
    void uploadRequested();
    void commandReceived(QJsonObject message);
    // A yes/no question to the user; the callback receives the answer.
    void request(QString title, QString message, std::function<void(bool)> callback);

public slots:
    void run() override;
    void stop() override;
    void forceSync();
    void onUploaded(qint64 upTo, QList<qint64> parked);

private:
    QString wsToken() const;
    LocalSync::WsIdentity wsIdentity() const;
    QJsonObject pairingAnswer(const QString &code, const QString &source);
    void onIdentityChanged();
    void applyMqttConfig();
    void refreshPresence();
    void refreshDevices();
    void announceConnection();

    AppEnv *m_env;
    LocalSync::SyncJournal *m_journal;
    OrderNumberService *m_orderNumbers;
    std::unique_ptr<LocalSync::INetwork> m_network;
    LocalSync::WsChannel *m_ws;
    LocalSync::MqttChannel *m_mqtt;
    LocalSync::SyncHub *m_hub;
    LocalSync::SyncLink *m_link;
    QSet<QString> m_onlineDevices;
    QSet<int> m_onlineTerminals;
    quint8 m_role = Off;
    bool m_started = false;
    bool m_running = false;
    QString m_node;
    QString m_wsToken;
};
