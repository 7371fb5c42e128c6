#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class MqttSubscription;
class QSocketNotifier;
class QTimer;
struct mosquitto;
struct mosquitto_message;

// A small MQTT 3.1.1 client over libmosquitto, driven from the Qt event loop of its thread: the broker
// socket is watched by socket notifiers and a one-second timer runs the keep-alive. Connect, subscribe,
// publish (retained or not), a last will and TLS with the system's certificate authorities.
class MqttClient : public QObject
{
    Q_OBJECT
public:
    enum ClientState {
        Disconnected,
        Connecting,
        Connected,
    };
    Q_ENUM(ClientState)

    enum ClientError {
        NoError,
        InvalidProtocolVersion,
        IdRejected,
        ServerUnavailable,
        BadUsernameOrPassword,
        NotAuthorized,
        TransportInvalid,
        ProtocolViolation,
        UnknownError,
    };
    Q_ENUM(ClientError)

    explicit MqttClient(QObject *parent = nullptr);
    ~MqttClient() override;

    void setHostname(const QString &hostname) { m_hostname = hostname; }
    QString hostname() const { return m_hostname; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }
    void setUsername(const QString &username) { m_username = username; }
    void setPassword(const QString &password) { m_password = password; }
    void setClientId(const QString &clientId) { m_clientId = clientId; }
    void setKeepAlive(quint16 seconds) { m_keepAlive = seconds; }
    void setCleanSession(bool clean) { m_cleanSession = clean; }
    void setWillTopic(const QString &topic) { m_willTopic = topic; }
    void setWillMessage(const QByteArray &message) { m_willMessage = message; }
    void setWillQoS(quint8 qos) { m_willQoS = qos; }
    void setWillRetain(bool retain) { m_willRetain = retain; }

    // Plain TCP.
    void connectToHost();
    // TLS, checking the broker's certificate against the system's certificate authorities.
    void connectToHostEncrypted();
    // Orderly MQTT disconnect.
    void disconnectFromHost();
    // Drops the connection without a DISCONNECT, as a lost link would: the broker publishes the will.
    void abortConnection();

    ClientState state() const { return m_state; }
    ClientError error() const { return m_error; }
    // The socket failure behind the last lost connection; UnknownSocketError when there was none.
    QAbstractSocket::SocketError transportError() const { return m_transportError; }
    QString transportErrorString() const { return m_transportErrorString; }

    // The message id, or -1 when the message was refused (for example while not connected).
    qint32 publish(const QString &topic, const QByteArray &payload, quint8 qos, bool retain);
    // The pending subscription, or null while not connected.
    MqttSubscription *subscribe(const QString &filter, quint8 qos);

signals:
    void stateChanged(MqttClient::ClientState state);
    void errorChanged(MqttClient::ClientError error);
    void messageReceived(const QByteArray &payload, const QString &topic);

private:
    void open(bool encrypted);
    void watchSocket();
    void teardown();
    void setState(ClientState state);
    void setError(ClientError error);
    void afterLoop(int rc, int savedErrno);
    void updateWriteInterest();
    void dispatchEvents();
    void onReadable();
    void onWritable();
    void onMisc();
    void connectionLost(int rc, int savedErrno);

    static void onConnectCallback(mosquitto *mosq, void *self, int rc);
    static void onDisconnectCallback(mosquitto *mosq, void *self, int rc);
    static void onMessageCallback(mosquitto *mosq, void *self, const mosquitto_message *message);
    static void onSubscribeCallback(mosquitto *mosq, void *self, int mid, int count, const int *granted);

    QString m_hostname;
    quint16 m_port = 1883;
    QString m_username;
    QString m_password;
    QString m_clientId;
    quint16 m_keepAlive = 60;
    bool m_cleanSession = true;
    QString m_willTopic;
    QByteArray m_willMessage;
    quint8 m_willQoS = 0;
    bool m_willRetain = false;

    mosquitto *m_mosq = nullptr;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QTimer *m_miscTimer = nullptr;
    int m_closingFd = -1; // a duplicate of the socket of an orderly disconnect, closed once the broker is done
    ClientState m_state = Disconnected;
    ClientError m_error = NoError;
    QAbstractSocket::SocketError m_transportError = QAbstractSocket::UnknownSocketError;
    QString m_transportErrorString;
    QHash<int, QPointer<MqttSubscription>> m_pendingSubscriptions;
    QList<QPointer<MqttSubscription>> m_subscriptions;
    // What libmosquitto reported from inside one of its calls, handled once the call has returned,
    // so that handlers may use the client freely.
    std::deque<std::function<void()>> m_events;
    bool m_dispatching = false;
};
