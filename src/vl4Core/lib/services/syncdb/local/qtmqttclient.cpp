#include "services/syncdb/local/qtmqttclient.h"

#include "services/logs/writelog.h"
#include "shared/mqtt/mqttsubscription.h"

#include <QDebug>

namespace LocalSync {

namespace {

const QString LOG_FILE = QStringLiteral("vl4Core/lib/services/syncdb/local/qtmqttclient");

} // namespace

QtMqttClient::QtMqttClient(QObject *parent)
    : IMqttClient(parent)
{
    connect(&m_client, &MqttClient::stateChanged, this, &QtMqttClient::onClientStateChanged);
    connect(&m_client, &MqttClient::messageReceived, this,
            [this](const QByteArray &payload, const QString &topic) { emit messageReceived(payload, topic); });
}

QtMqttClient::~QtMqttClient()
{
    // No state change is reported while going away.
    m_client.disconnect(this);
    m_client.disconnectFromHost();
}

void QtMqttClient::connectToHost(const Options &options)
{
    m_client.setHostname(options.hostname);
    m_client.setPort(options.port);
    m_client.setUsername(options.username);
    m_client.setPassword(options.password);
    m_client.setClientId(options.clientId);
    m_client.setKeepAlive(quint16(options.keepAlive));
    m_client.setCleanSession(options.cleanSession);
    m_client.setWillTopic(options.willTopic);
    m_client.setWillMessage(options.willMessage);
    m_client.setWillQoS(options.willQoS);
    m_client.setWillRetain(options.willRetain);
    if (options.ssl)
        m_client.connectToHostEncrypted();
    else
        m_client.connectToHost();
}

void QtMqttClient::disconnectFromHost()
{
    m_client.disconnectFromHost();
}

void QtMqttClient::abort()
{
    m_client.abortConnection();
}

IMqttClient::State QtMqttClient::state() const
{
    switch (m_client.state()) {
    case MqttClient::Connecting:
        return Connecting;
    case MqttClient::Connected:
        return Connected;
    default:
        return Disconnected;
    }
}

bool QtMqttClient::publish(const QString &topic, const QByteArray &payload, quint8 qos, bool retain)
{
    return m_client.publish(topic, payload, qos, retain) != -1;
}

void QtMqttClient::subscribe(const QString &filter, quint8 qos)
{
    MqttSubscription *subscription = m_client.subscribe(filter, qos);
    if (!subscription)
        return;
    if (subscription->state() == MqttSubscription::Subscribed) {
        emit subscribed(filter);
        return;
    }
    connect(subscription, &MqttSubscription::stateChanged, this,
            [this, filter](MqttSubscription::SubscriptionState state) {
                if (state == MqttSubscription::Subscribed) {
                    emit subscribed(filter);
                } else if (state == MqttSubscription::Error) {
                    QString text;
                    QDebug(&text).nospace() << "[SYNC][MQTT] op=subscribe status=error filter=" << filter;
                    writeLog(text, LOG_FILE, QStringLiteral("LocalSync::QtMqttClient::subscribe"), __LINE__,
                             LogLevel::Warning);
                }
            });
}

void QtMqttClient::onClientStateChanged(MqttClient::ClientState state)
{
    QString text;
    if (state == MqttClient::Disconnected && m_client.error() != MqttClient::NoError) {
        QDebug(&text).nospace() << "[SYNC][MQTT] op=state status=error host=" << m_client.hostname()
                                << " port=" << m_client.port() << " error=" << m_client.error()
                                << " socket=" << m_client.transportError()
                                << " reason=" << m_client.transportErrorString();
        writeLog(text, LOG_FILE, QStringLiteral("LocalSync::QtMqttClient::onClientStateChanged"), __LINE__,
                 LogLevel::Warning);
        emit stateChanged(Disconnected);
        return;
    }
    QDebug(&text).nospace() << "[SYNC][MQTT] op=state state=" << state << " error=" << m_client.error();
    writeLog(text, LOG_FILE, QStringLiteral("LocalSync::QtMqttClient::onClientStateChanged"), __LINE__,
             LogLevel::Debug);
    switch (state) {
    case MqttClient::Disconnected:
        emit stateChanged(Disconnected);
        break;
    case MqttClient::Connecting:
        emit stateChanged(Connecting);
        break;
    case MqttClient::Connected:
        emit stateChanged(Connected);
        break;
    }
}

} // namespace LocalSync
