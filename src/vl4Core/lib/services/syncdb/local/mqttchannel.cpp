#include "services/syncdb/local/mqttchannel.h"

#include "services/logs/writelog.h"
#include "services/syncdb/local/brokertopics.h"
#include "services/syncdb/local/channelclock.h"
#include "services/syncdb/local/channeltimer.h"
#include "services/syncdb/local/inetwork.h"
#include "services/syncdb/local/syncmessages.h"

#include <QDebug>
#include <QJsonDocument>
#include <QUrl>
#include <QUuid>

namespace LocalSync {

namespace {

const QString LOG_FILE = QStringLiteral("vl4Core/lib/services/syncdb/local/mqttchannel");
constexpr quint8 QOS = 1;

template<typename... Parts>
void logMqtt(int level, const char *function, int line, const Parts &...parts)
{
    QString text;
    {
        QDebug stream(&text);
        stream.nospace();
        (stream << ... << parts);
    }
    writeLog(text, LOG_FILE, QString::fromLatin1(function), line, level);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

MqttChannel::MqttChannel(INetwork *network, QObject *parent, ChannelClock *clock)
    : ILocalChannel(parent)
    , m_client(network->createMqttClient(this))
    , m_clock(clock ? clock : ChannelClock::system())
{
    connect(m_client, &IMqttClient::stateChanged, this, &MqttChannel::onStateChanged);
    connect(m_client, &IMqttClient::subscribed, this, &MqttChannel::onSubscribed);
    connect(m_client, &IMqttClient::messageReceived, this, &MqttChannel::onMessage);

    m_reconnectTimer = m_clock->createTimer(this);
    m_reconnectTimer->setSingleShot(true);
    connect(m_reconnectTimer, &ChannelTimer::timeout, this, &MqttChannel::connectNow);

    m_checkTimer = m_clock->createTimer(this);
    m_checkTimer->setSingleShot(true);
    connect(m_checkTimer, &ChannelTimer::timeout, this, &MqttChannel::onCheckTimeout);
}

MqttChannel::~MqttChannel()
{
    m_running = false;
    m_reconnectTimer->stop();
    m_client->disconnect(this);
    m_client->disconnectFromHost();
}

bool MqttChannel::sameBroker(const MqttConfig &a, const MqttConfig &b)
{
    return a.host == b.host && a.port == b.port && a.login == b.login && a.password == b.password && a.ssl == b.ssl;
}

void MqttChannel::start(const MqttConfig &config, const Identity &identity)
{
    const bool usable = config.enabled && !config.host.isEmpty() && config.port > 0;
    if (!usable || identity.uuid.isEmpty() || identity.prefix.isEmpty()) {
        stop();
        return;
    }
    // The node id is one level of the topics and the prefix a fixed root: a wildcard or an extra level
    // in either would reach into other nodes' or other points' topics.
    if (!isTopicLevel(identity.uuid) || identity.prefix.contains(u'+') || identity.prefix.contains(u'#')) {
        logMqtt(LogLevel::Warning, "LocalSync::MqttChannel::start", __LINE__,
                "[SYNC][MQTT] op=start status=error reason=identity uuid=", identity.uuid, " prefix=", identity.prefix);
        stop();
        return;
    }

    const bool change = !sameBroker(config, m_config) || identity.uuid != m_identity.uuid
                        || identity.prefix != m_identity.prefix;
    if (change && isConnected())
        m_client->publish(presenceTopic(m_identity.prefix, m_identity.uuid), QByteArray(), QOS, true);

    m_config = config;
    m_identity = identity;
    m_running = true;

    if (m_client->state() == IMqttClient::Disconnected) {
        m_reconnectTimer->stop();
        connectNow();
    } else if (change) {
        logMqtt(LogLevel::Debug, "LocalSync::MqttChannel::start", __LINE__, "[SYNC][MQTT] op=restart host=",
                m_config.host, " port=", m_config.port);
        m_restartNow = true;
        m_client->disconnectFromHost();
    }
}

std::pair<QString, quint16> MqttChannel::brokerAddress() const
{
    const QString text = m_config.host.trimmed();
    QString host = text;
    int port = m_config.port;
    const QUrl url(text.contains(QLatin1StringView("://")) ? text : QStringLiteral("mqtt://") + text);
    if (url.isValid() && !url.host().isEmpty()) {
        host = url.host(QUrl::FullyDecoded);
        if (url.port() > 0)
            port = url.port();
    }
    return {host, quint16(port)};
}

void MqttChannel::connectNow()
{
    if (!m_running || m_client->state() != IMqttClient::Disconnected)
        return;
    const auto [host, port] = brokerAddress();

    IMqttClient::Options options;
    options.hostname = host;
    options.port = port;
    options.username = m_config.login;
    options.password = m_config.password;
    options.ssl = m_config.ssl;
    options.clientId = m_identity.uuid;
    options.keepAlive = KEEP_ALIVE_S;
    options.cleanSession = true;
    options.willTopic = presenceTopic(m_identity.prefix, m_identity.uuid);
    options.willMessage = QByteArray();
    options.willRetain = true;
    options.willQoS = QOS;

    logMqtt(LogLevel::Debug, "LocalSync::MqttChannel::connectNow", __LINE__, "[SYNC][MQTT] op=connect host=", host,
            " port=", port, " ssl=", m_config.ssl);
    m_client->connectToHost(options);
}

void MqttChannel::onStateChanged(IMqttClient::State state)
{
    switch (state) {
    case IMqttClient::Connected:
        m_reconnectTimer->stop();
        m_online = false;
        m_presenceSeen = false;
        m_connectionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_client->subscribe(presenceFilter(m_identity.prefix), QOS);
        m_client->subscribe(m_identity.prefix, QOS);
        m_client->subscribe(directTopic(m_identity.prefix, m_identity.uuid), QOS);
        break;
    case IMqttClient::Connecting:
        break;
    case IMqttClient::Disconnected: {
        const bool wasOnline = m_online;
        m_online = false;
        m_checkTimer->stop();
        m_checkPending = false;
        dropAllPeers();
        if (m_running) {
            m_reconnectTimer->start(m_restartNow ? 0 : m_backoffMs);
            const int ceiling = qBound(BACKOFF_FLOOR_MS, m_config.offline_check_timeout, BACKOFF_CEILING_MS);
            m_backoffMs = qMin(m_backoffMs * 2, ceiling);
        }
        m_restartNow = false;
        if (wasOnline)
            emit connectedChanged(false);
        break;
    }
    }
}

void MqttChannel::onSubscribed(const QString &filter)
{
    if (m_online || m_client->state() != IMqttClient::Connected
        || filter != directTopic(m_identity.prefix, m_identity.uuid))
        return;
    m_online = true;
    m_backoffMs = BACKOFF_START_MS;
    publishPresence();
    emit connectedChanged(true);
    const QSet<QString> seen = m_peers;
    for (const QString &node : seen)
        emit peerUp(node);
}

void MqttChannel::setPresence(const QJsonObject &presence)
{
    if (presence == m_presence)
        return;
    m_presence = presence;
    publishPresence();
}

void MqttChannel::publishPresence()
{
    if (m_client->state() != IMqttClient::Connected || !m_online || m_presence.isEmpty())
        return;
    QJsonObject record = m_presence;
    record.insert(QStringLiteral("connection"), m_connectionId);
    m_client->publish(presenceTopic(m_identity.prefix, m_identity.uuid), compact(record), QOS, true);
}

void MqttChannel::onMessage(const QByteArray &payload, const QString &topic)
{
    const QString node = presenceUuidFromTopic(m_identity.prefix, topic);
    if (node.isEmpty()) {
        if (topic == m_identity.prefix) {
            const QJsonDocument document = QJsonDocument::fromJson(payload);
            if (document.isObject())
                emit commandReceived(document.object());
        } else if (topic == directTopic(m_identity.prefix, m_identity.uuid)) {
            // A snapshot's rows stay text until the journal writes them.
            if (const std::optional<SnapshotPart> part = readSnapshotPart(payload)) {
                if (part->envelope.value(QLatin1StringView("from")).toString() != m_identity.uuid)
                    emit snapshotPartReceived(*part);
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(payload);
            if (document.isObject()
                && document.object().value(QLatin1StringView("from")).toString() != m_identity.uuid)
                emit envelopeReceived(document.object());
        }
        return;
    }

    if (node == m_identity.uuid) {
        // Our own record came back: the broker carries our traffic.
        m_presenceSeen = true;
        if (m_checkPending) {
            m_checkPending = false;
            m_checkTimer->stop();
        }
        return;
    }

    if (payload.isEmpty()) {
        if (m_peers.remove(node))
            emit peerDown(node);
        return;
    }

    const PeerPresence presence = PeerPresence::fromJson(QJsonDocument::fromJson(payload).object());
    if (presence.uuid.isEmpty() || presence.uuid != node) {
        logMqtt(LogLevel::Warning, "LocalSync::MqttChannel::onMessage", __LINE__,
                "[SYNC][MQTT] op=presence status=invalid topic=", topic);
        return;
    }
    emit peerInfo(presence);
    if (!m_peers.contains(node)) {
        m_peers.insert(node);
        if (m_online)
            emit peerUp(node);
    }
}

void MqttChannel::checkConnection()
{
    if (!m_running)
        return;
    switch (m_client->state()) {
    case IMqttClient::Disconnected:
        m_reconnectTimer->stop();
        m_backoffMs = BACKOFF_START_MS;
        connectNow();
        break;
    case IMqttClient::Connecting:
        restartNow();
        break;
    case IMqttClient::Connected:
        if (m_presenceSeen) {
            m_checkPending = true;
            publishPresence();
            m_checkTimer->start(CHECK_TIMEOUT_MS);
        }
        break;
    }
}

void MqttChannel::onCheckTimeout()
{
    if (!m_checkPending)
        return;
    m_checkPending = false;
    if (m_client->state() != IMqttClient::Connected)
        return;
    logMqtt(LogLevel::Warning, "LocalSync::MqttChannel::onCheckTimeout", __LINE__,
            "[SYNC][MQTT] op=check status=silent host=", m_config.host);
    restartNow();
}

void MqttChannel::restartNow()
{
    m_restartNow = true;
    m_client->abort();
}

void MqttChannel::stop()
{
    m_running = false;
    m_restartNow = false;
    m_reconnectTimer->stop();
    m_checkTimer->stop();
    m_checkPending = false;
    if (m_client->state() == IMqttClient::Connected && m_online)
        m_client->publish(presenceTopic(m_identity.prefix, m_identity.uuid), QByteArray(), QOS, true);
    if (m_client->state() != IMqttClient::Disconnected)
        m_client->disconnectFromHost();
    dropAllPeers();
}

void MqttChannel::dropAllPeers()
{
    const QSet<QString> peers = std::exchange(m_peers, {});
    for (const QString &node : peers)
        emit peerDown(node);
}

bool MqttChannel::hasPeer(const QString &peerUuid) const
{
    return isConnected() && m_peers.contains(peerUuid);
}

bool MqttChannel::send(const QString &peerUuid, const QJsonObject &envelope)
{
    if (!isConnected())
        return false;
    const QString topic = directTopic(m_identity.prefix, peerUuid);
    if (topic.isEmpty())
        return false;
    return m_client->publish(topic, compact(envelope), QOS, false);
}

bool MqttChannel::sendToTopic(const QString &topic, const QJsonObject &message)
{
    if (!isConnected())
        return false;
    const QString root = m_identity.prefix + QStringLiteral("/to/");
    if (!topic.startsWith(root) || !isTopicLevel(topic.mid(root.size())))
        return false;
    return m_client->publish(topic, compact(message), QOS, false);
}

bool MqttChannel::isConnected() const
{
    return m_client->state() == IMqttClient::Connected && m_online;
}

} // namespace LocalSync
