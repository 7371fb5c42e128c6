#pragma once

#include "services/syncdb/local/imqttclient.h"
#include "shared/mqtt/mqttclient.h"

namespace LocalSync {

// The broker client of the LAN sync over our MQTT client.
class QtMqttClient : public IMqttClient
{
    Q_OBJECT
public:
    explicit QtMqttClient(QObject *parent = nullptr);
    ~QtMqttClient() override;

    void connectToHost(const Options &options) override;
    void disconnectFromHost() override;
    void abort() override;
    State state() const override;
    bool publish(const QString &topic, const QByteArray &payload, quint8 qos, bool retain) override;
    void subscribe(const QString &filter, quint8 qos) override;

private:
    void onClientStateChanged(MqttClient::ClientState state);

    MqttClient m_client;
};

} // namespace LocalSync
