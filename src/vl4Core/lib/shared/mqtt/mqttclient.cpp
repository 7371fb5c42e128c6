/*
 * Runs libmosquitto without a thread of its own: socket notifiers and a timer call its read, write
 * and misc functions, and each result goes through afterLoop. The static callbacks run inside
 * those calls, so they only queue closures in m_events, which dispatchEvents runs after the call
 * has returned. State changes, errors and messages reach the user from there, and connectionLost
 * brings a failed connection back to Disconnected. One libmosquitto handle serves one connection:
 * open creates it and teardown destroys it along with the notifiers and subscriptions.
 */
#include "shared/mqtt/mqttclient.h"

#include "shared/mqtt/mqttsubscription.h"

#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace {

constexpr int MISC_INTERVAL_MS = 1000;   // keep-alive pings and time-outs of libmosquitto
constexpr int MIN_KEEP_ALIVE_S = 5;      // libmosquitto refuses shorter keep-alive intervals
constexpr int REFUSED_SUBSCRIPTION = 0x80;
const char *const SYSTEM_CA_PATH = "/etc/ssl/certs";

// The library's set-up is global to the process, so it runs once however many clients there are.
void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// The errno value counts only when rc is MOSQ_ERR_ERRNO: with ECONNREFUSED that gives
// ConnectionRefusedError, while MOSQ_ERR_CONN_LOST gives RemoteHostClosedError whatever errno
// holds.
QAbstractSocket::SocketError socketErrorOf(int rc, int savedErrno)
{
    switch (rc) {
    case MOSQ_ERR_CONN_LOST:
        return QAbstractSocket::RemoteHostClosedError;
    case MOSQ_ERR_EAI:
    case MOSQ_ERR_LOOKUP:
        return QAbstractSocket::HostNotFoundError;
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE:
        return QAbstractSocket::SslHandshakeFailedError;
    case MOSQ_ERR_KEEPALIVE:
    case MOSQ_ERR_TIMEOUT:
        return QAbstractSocket::SocketTimeoutError;
    case MOSQ_ERR_ERRNO:
        switch (savedErrno) {
        case ECONNREFUSED:
            return QAbstractSocket::ConnectionRefusedError;
        case ECONNRESET:
        case EPIPE:
            return QAbstractSocket::RemoteHostClosedError;
        case ETIMEDOUT:
            return QAbstractSocket::SocketTimeoutError;
        case EHOSTUNREACH:
        case ENETUNREACH:
        case ENETDOWN:
            return QAbstractSocket::NetworkError;
        default:
            return QAbstractSocket::UnknownSocketError;
        }
    default:
        return QAbstractSocket::UnknownSocketError;
    }
}

QString errorTextOf(int rc, int savedErrno)
{
    // With errno at 0 the system's text would describe a success, so libmosquitto's own text is
    // used instead.
    if (rc == MOSQ_ERR_ERRNO && savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

// Maps the refusal codes 1 to 5 of an MQTT 3.1.1 CONNACK; 0 means accepted and is handled by
// onConnectCallback.
MqttClient::ClientError connackErrorOf(int rc)
{
    switch (rc) {
    case 1:
        return MqttClient::InvalidProtocolVersion;
    case 2:
        return MqttClient::IdRejected;
    case 3:
        return MqttClient::ServerUnavailable;
    case 4:
        return MqttClient::BadUsernameOrPassword;
    case 5:
        return MqttClient::NotAuthorized;
    default:
        return MqttClient::UnknownError;
    }
}

// Keeps a connection that was left with DISCONNECT open until the broker closes it. Closing at once while
// answers are still unread makes the kernel reset the connection, and a reset can overtake the DISCONNECT,
// so that the broker would publish the last will of a client that left in order.
class ClosingConnection : public QObject
{
public:
    // Takes ownership of fd and has no parent: the object deletes itself through finish, at the
    // latest when the grace time ends, so it can outlive the client that made it.
    explicit ClosingConnection(int fd)
        : m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &ClosingConnection::drain);
        QTimer::singleShot(CLOSE_GRACE_MS, this, &ClosingConnection::finish);
    }

    ~ClosingConnection() override
    {
        // The notifier member is destroyed only after this body, so it must stop watching before
        // the descriptor is closed.
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

private:
    static constexpr int CLOSE_GRACE_MS = 2000;

    void drain()
    {
        // The bytes are thrown away; reading them only keeps the receive buffer empty. A result of
        // 0 means the broker has closed its side, while EAGAIN and EINTR just mean trying again on
        // the next activation.
        char buffer[4096];
        const ssize_t read = ::read(m_fd, buffer, sizeof buffer);
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            finish();
    }

    void finish()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
};

} // namespace

MqttClient::MqttClient(QObject *parent)
    : QObject(parent)
    , m_miscTimer(new QTimer(this))
{
    m_miscTimer->setInterval(MISC_INTERVAL_MS);
    connect(m_miscTimer, &QTimer::timeout, this, &MqttClient::onMisc);
}

MqttClient::~MqttClient()
{
    // The queued closures hold a plain pointer to this client, so they are dropped before anything
    // else goes.
    m_events.clear();
    teardown();
}

void MqttClient::connectToHost()
{
    open(false);
}

void MqttClient::connectToHostEncrypted()
{
    open(true);
}

void MqttClient::open(bool encrypted)
{
    if (m_state != Disconnected)
        return;
    // Clears what an earlier connection may have left, so that handle, notifiers and subscriptions
    // all belong to the new one.
    teardown();
    initLibrary();
    m_transportError = QAbstractSocket::UnknownSocketError;
    m_transportErrorString.clear();
    setError(NoError);

    const QByteArray clientId = m_clientId.toUtf8();
    // A null id makes libmosquitto generate one, which it allows only with a clean session; an
    // empty id with m_cleanSession false therefore ends in the branch below.
    m_mosq = mosquitto_new(clientId.isEmpty() ? nullptr : clientId.constData(), m_cleanSession, this);
    if (!m_mosq) {
        // Going through Connecting makes the later change to Disconnected a real one; setState
        // emits nothing when the state stays the same.
        setState(Connecting);
        m_events.push_back([this] {
            setError(UnknownError);
            setState(Disconnected);
        });
        QMetaObject::invokeMethod(this, &MqttClient::dispatchEvents, Qt::QueuedConnection);
        return;
    }
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnectCallback);
    mosquitto_disconnect_callback_set(m_mosq, &MqttClient::onDisconnectCallback);
    mosquitto_message_callback_set(m_mosq, &MqttClient::onMessageCallback);
    mosquitto_subscribe_callback_set(m_mosq, &MqttClient::onSubscribeCallback);

    if (!m_username.isEmpty()) {
        const QByteArray username = m_username.toUtf8();
        const QByteArray password = m_password.toUtf8();
        mosquitto_username_pw_set(m_mosq, username.constData(), m_password.isEmpty() ? nullptr : password.constData());
    }
    // The will travels inside the CONNECT packet, so it has to be set before the connection is
    // started.
    if (!m_willTopic.isEmpty()) {
        const QByteArray topic = m_willTopic.toUtf8();
        mosquitto_will_set(m_mosq, topic.constData(), int(m_willMessage.size()),
                           m_willMessage.isEmpty() ? nullptr : m_willMessage.constData(), m_willQoS, m_willRetain);
    }
    if (encrypted) {
        mosquitto_int_option(m_mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        mosquitto_tls_set(m_mosq, nullptr, SYSTEM_CA_PATH, nullptr, nullptr, nullptr);
    }

    setState(Connecting);
    // Raises 1 to 4 seconds to 5, so 3 becomes 5; 0 and values from 5 up pass unchanged.
    const int keepAlive = (m_keepAlive > 0 && m_keepAlive < MIN_KEEP_ALIVE_S) ? MIN_KEEP_ALIVE_S : m_keepAlive;
    const QByteArray host = m_hostname.toUtf8();
    errno = 0;
    const int rc = mosquitto_connect_async(m_mosq, host.constData(), m_port, keepAlive);
    const int savedErrno = errno;
    // A call that succeeds but leaves no socket is also a failure and is reported as
    // MOSQ_ERR_NO_CONN.
    if (rc != MOSQ_ERR_SUCCESS || mosquitto_socket(m_mosq) < 0) {
        // Reported on the next turn of the event loop, as a socket reports a failed connect.
        m_events.push_back([this, rc, savedErrno] { connectionLost(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_NO_CONN : rc, savedErrno); });
        QMetaObject::invokeMethod(this, &MqttClient::dispatchEvents, Qt::QueuedConnection);
        return;
    }
    watchSocket();
    // watchSocket leaves the write notifier off, so ask at once whether libmosquitto has something
    // to send.
    updateWriteInterest();
}

// Needs a handle with an open socket, and no notifiers left from before, since the pointers are
// overwritten.
void MqttClient::watchSocket()
{
    const int fd = mosquitto_socket(m_mosq);
    m_readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &MqttClient::onReadable);
    m_writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &MqttClient::onWritable);
    m_miscTimer->start();
}

// Frees everything tied to one connection but leaves m_state alone; callers set Disconnected
// afterwards. It must not run inside a libmosquitto callback, because it destroys the handle that
// the library is still using, which is why the callbacks only queue their work.
void MqttClient::teardown()
{
    m_miscTimer->stop();
    // The notifiers go first, because destroying the handle closes the descriptor they watch.
    for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
        if (notifier) {
            notifier->setEnabled(false);
            delete notifier;
        }
    }
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    if (m_mosq) {
        // Closes the socket without a DISCONNECT packet.
        mosquitto_destroy(m_mosq);
        m_mosq = nullptr;
    }
    // The duplicate keeps the TCP connection open after the handle has closed its own descriptor;
    // ClosingConnection now owns it.
    if (m_closingFd >= 0) {
        new ClosingConnection(m_closingFd);
        m_closingFd = -1;
    }
    m_pendingSubscriptions.clear();
    // Subscriptions do not survive the connection: a caller has to subscribe again after
    // reconnecting. Deferred deletion keeps the objects valid for code that is still running with
    // them.
    for (const QPointer<MqttSubscription> &subscription : std::as_const(m_subscriptions)) {
        if (subscription)
            subscription->deleteLater();
    }
    m_subscriptions.clear();
}

void MqttClient::disconnectFromHost()
{
    switch (m_state) {
    case Disconnected:
        return;
    case Connecting:
        // Nothing was agreed with the broker yet: just close.
        teardown();
        setState(Disconnected);
        return;
    case Connected: {
        // Duplicated before the call, since libmosquitto may close its socket during it. The check
        // keeps a repeated request from leaking the first duplicate.
        if (m_closingFd < 0)
            m_closingFd = ::dup(mosquitto_socket(m_mosq));
        errno = 0;
        const int rc = mosquitto_disconnect(m_mosq);
        afterLoop(rc, errno);
        return;
    }
    }
}

// Finishes before it returns, so stateChanged is emitted from inside this call.
void MqttClient::abortConnection()
{
    if (m_state == Disconnected)
        return;
    teardown();
    setState(Disconnected);
}

qint32 MqttClient::publish(const QString &topic, const QByteArray &payload, quint8 qos, bool retain)
{
    if (m_state != Connected || !m_mosq)
        return -1;
    const QByteArray topicUtf8 = topic.toUtf8();
    int mid = 0;
    errno = 0;
    const int rc = mosquitto_publish(m_mosq, &mid, topicUtf8.constData(), int(payload.size()),
                                     payload.isEmpty() ? nullptr : payload.constData(), qos, retain);
    // Only failures of the connection itself are passed on. Others, such as an invalid topic,
    // concern this one message, and afterLoop would take them for a lost connection.
    afterLoop(rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO ? rc : MOSQ_ERR_SUCCESS, errno);
    return rc == MOSQ_ERR_SUCCESS ? mid : -1;
}

MqttSubscription *MqttClient::subscribe(const QString &filter, quint8 qos)
{
    if (m_state != Connected || !m_mosq)
        return nullptr;
    const QByteArray filterUtf8 = filter.toUtf8();
    int mid = 0;
    const int rc = mosquitto_subscribe(m_mosq, &mid, filterUtf8.constData(), qos);
    if (rc != MOSQ_ERR_SUCCESS) {
        // The request's own failure is not passed on, but afterLoop still notices if the socket
        // has gone.
        afterLoop(MOSQ_ERR_SUCCESS, 0);
        return nullptr;
    }
    auto *subscription = new MqttSubscription(filter, qos, this);
    // The broker's answer carries the same message id, by which onSubscribeCallback finds this
    // object. The client is its parent, and both containers hold QPointers, so a subscription
    // deleted elsewhere reads as null.
    m_pendingSubscriptions.insert(mid, subscription);
    m_subscriptions.append(subscription);
    afterLoop(MOSQ_ERR_SUCCESS, 0);
    return subscription;
}

void MqttClient::setState(ClientState state)
{
    if (m_state == state)
        return;
    // Stored before the signal, so that a handler asking for state() sees the new value.
    m_state = state;
    emit stateChanged(state);
}

void MqttClient::setError(ClientError error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged(error);
}

void MqttClient::onReadable()
{
    if (!m_mosq)
        return;
    errno = 0;
    const int rc = mosquitto_loop_read(m_mosq, 1);
    afterLoop(rc, errno);
}

void MqttClient::onWritable()
{
    if (!m_mosq)
        return;
    errno = 0;
    const int rc = mosquitto_loop_write(m_mosq, 1);
    afterLoop(rc, errno);
}

// Runs even when the socket is silent, which is the only way a missing ping answer is noticed.
void MqttClient::onMisc()
{
    if (!m_mosq)
        return;
    errno = 0;
    const int rc = mosquitto_loop_misc(m_mosq);
    afterLoop(rc, errno);
}

// Every call into libmosquitto that may queue events or lose the socket ends here. The loss is
// queued behind events already waiting, so messages received before it are still delivered first.
void MqttClient::afterLoop(int rc, int savedErrno)
{
    // libmosquitto closes the socket itself on a failure (reporting it through the disconnect callback in
    // most cases); a socket that is gone while we still think we are connected is a lost connection too.
    if (m_mosq && m_state != Disconnected && (rc != MOSQ_ERR_SUCCESS || mosquitto_socket(m_mosq) < 0))
        m_events.push_back([this, rc, savedErrno] { connectionLost(rc, savedErrno); });
    updateWriteInterest();
    dispatchEvents();
}

void MqttClient::updateWriteInterest()
{
    // A socket can nearly always be written to, so a notifier left on would fire without pause; it
    // is on only while libmosquitto has output waiting.
    if (m_writeNotifier && m_mosq)
        m_writeNotifier->setEnabled(mosquitto_want_write(m_mosq));
}

void MqttClient::dispatchEvents()
{
    // A handler that calls publish or subscribe gets back here through afterLoop. The nested call
    // returns at once and the outer loop runs the new events, which keeps them in order.
    if (m_dispatching)
        return;
    m_dispatching = true;
    // A handler may delete the client; after that no member may be touched, not even
    // m_dispatching.
    const QPointer<MqttClient> self(this);
    while (!m_events.empty()) {
        // Moved out of the queue first, so the running closure survives pop_front and a clear of
        // the queue by the destructor.
        const std::function<void()> event = std::move(m_events.front());
        m_events.pop_front();
        event();
        if (!self)
            return;
    }
    m_dispatching = false;
}

void MqttClient::connectionLost(int rc, int savedErrno)
{
    if (m_state == Disconnected)
        return;
    if (rc != MOSQ_ERR_SUCCESS) {
        m_transportError = socketErrorOf(rc, savedErrno);
        m_transportErrorString = errorTextOf(rc, savedErrno);
        // Keeps a more exact error already set, such as BadUsernameOrPassword from the broker's
        // refusal, which comes before the closed connection.
        if (m_error == NoError)
            setError(rc == MOSQ_ERR_PROTOCOL || rc == MOSQ_ERR_MALFORMED_PACKET ? ProtocolViolation : TransportInvalid);
    }
    // Torn down before the signal: a handler may call connectToHost at once, and a later teardown
    // would destroy its new connection.
    teardown();
    setState(Disconnected);
}

void MqttClient::onConnectCallback(mosquitto *, void *self, int rc)
{
    auto *client = static_cast<MqttClient *>(self);
    client->m_events.push_back([client, rc] {
        if (rc == 0)
            client->setState(Connected);
        else
            client->setError(connackErrorOf(rc));
    });
}

void MqttClient::onDisconnectCallback(mosquitto *, void *self, int rc)
{
    auto *client = static_cast<MqttClient *>(self);
    // Read at once, because errno may have changed by the time the closure runs.
    const int savedErrno = errno;
    client->m_events.push_back([client, rc, savedErrno] { client->connectionLost(rc, savedErrno); });
}

void MqttClient::onMessageCallback(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *client = static_cast<MqttClient *>(self);
    // libmosquitto frees the message when the callback returns, so topic and payload are copied.
    // The explicit length keeps zero bytes inside a payload.
    const QString topic = QString::fromUtf8(message->topic);
    const QByteArray payload(static_cast<const char *>(message->payload), message->payloadlen);
    client->m_events.push_back([client, topic, payload] { emit client->messageReceived(payload, topic); });
}

void MqttClient::onSubscribeCallback(mosquitto *, void *self, int mid, int count, const int *granted)
{
    auto *client = static_cast<MqttClient *>(self);
    // Each request carries a single filter, so only the first granted entry matters: 0x80 is a
    // refusal, while 0, 1 or 2 is the QoS granted.
    const bool refused = count < 1 || granted[0] == REFUSED_SUBSCRIPTION;
    client->m_events.push_back([client, mid, refused] {
        const QPointer<MqttSubscription> subscription = client->m_pendingSubscriptions.take(mid);
        if (subscription)
            subscription->setState(refused ? MqttSubscription::Error : MqttSubscription::Subscribed);
    });
}
