#pragma once

#include "services/env/config/mqttconfig.h"
#include "services/syncdb/local/ilocalchannel.h"
#include "services/syncdb/local/imqttclient.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <utility>

namespace LocalSync {

class ChannelClock;
class ChannelTimer;
class INetwork;

// The transport through the point's MQTT broker: every terminal publishes its presence retained on its
// own presence topic and reads everybody else's, receives envelopes on its own direct topic and publishes
// on the others'; point commands arrive on the point prefix itself. The channel keeps itself connected
// with a bounded back-off and notices a connection that has gone silent.
class MqttChannel : public ILocalChannel
{
    Q_OBJECT
public:
    struct Identity
    {
        QString uuid;   // this terminal's node id
        QString prefix; // the point prefix
    };

    static constexpr int KEEP_ALIVE_S = 30;
    static constexpr int BACKOFF_START_MS = 1000;
    static constexpr int BACKOFF_FLOOR_MS = 1000;
    static constexpr int BACKOFF_CEILING_MS = 30000;
    static constexpr int CHECK_TIMEOUT_MS = 5000;

    // clock: the time source of the reconnect and check delays; the wall clock when null.
    explicit MqttChannel(INetwork *network, QObject *parent = nullptr, ChannelClock *clock = nullptr);
    ~MqttChannel() override;

    void start(const MqttConfig &config, const Identity &identity);
    void stop();
    // The machine's network changed: reconnect at once, or make sure the connection still carries.
    void checkConnection();
    void setPresence(const QJsonObject &presence);

    bool hasPeer(const QString &peerUuid) const override;
    bool send(const QString &peerUuid, const QJsonObject &envelope) override;
    // Publishes a reply to a point command on another node's direct topic.
    bool sendToTopic(const QString &topic, const QJsonObject &message);
    bool isConnected() const;

signals:
    void connectedChanged(bool connected);
    void commandReceived(const QJsonObject &message);

private slots:
    void onStateChanged(LocalSync::IMqttClient::State state);
    void onSubscribed(const QString &filter);
    void onMessage(const QByteArray &payload, const QString &topic);

private:
    void connectNow();
    void publishPresence();
    void dropAllPeers();
    void restartNow();
    void onCheckTimeout();
    std::pair<QString, quint16> brokerAddress() const;
    static bool sameBroker(const MqttConfig &a, const MqttConfig &b);

    IMqttClient *m_client = nullptr;
    ChannelClock *m_clock = nullptr;
    ChannelTimer *m_reconnectTimer = nullptr;
    ChannelTimer *m_checkTimer = nullptr;
    MqttConfig m_config;
    Identity m_identity;
    QJsonObject m_presence;
    QSet<QString> m_peers;
    QString m_connectionId;
    bool m_running = false;
    bool m_online = false;
    bool m_restartNow = false;
    bool m_presenceSeen = false;
    bool m_checkPending = false;
    int m_backoffMs = BACKOFF_START_MS;
};

} // namespace LocalSync
