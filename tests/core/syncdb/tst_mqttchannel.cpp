/*
 * Runs MqttChannel against a broker that is started before each test and dropped after it. A test
 * brings one or two channels online and changes something: the start arguments, the broker's
 * state, or a message from a plain client. The effect is read from the signals of another channel,
 * from what the plain client receives and from the recorded log. Messages travel in real time and
 * are waited for with the event loop, while back-off and timeouts run on a hand-driven clock where
 * a test passes one. That clock and the log are declared before the channel, so that they outlive
 * it.
 */
#include "services/syncdb/local/brokertopics.h"
#include "services/syncdb/local/imqttclient.h"
#include "services/syncdb/local/mqttchannel.h"
#include "services/syncdb/local/systemnetwork.h"
#include "shared/mqtt/mqttclient.h"
#include "shared/mqtt/mqttsubscription.h"

#include "manualclock.h"
#include "mosquittobroker.h"
#include "recordedlog.h"

#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace LocalSync;

namespace {

// The prefix also stands spelled out in an expected log line and next to the "other point" row
// below, so a change here has to be made there too.
const QString PREFIX = QStringLiteral("acc/point/7");
const QString NODE_A = QStringLiteral("wt-a");
const QString NODE_B = QStringLiteral("wt-b");

// The uuid has to be the node id that the record is published under: a record whose uuid differs
// from the last level of its topic is ignored by the receivers.
QJsonObject presenceOf(const QString &node, const QString &name = QStringLiteral("Терминал"))
{
    PeerPresence presence;
    presence.uuid = node;
    presence.name = name;
    presence.type = QStringLiteral("waiter");
    return presence.toJson();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Looks through all the calls recorded so far, so a connection reported before this function was
// entered counts too. For the same reason the spy must not hold a "true" from an earlier
// connection. A recorded "false" is passed over. Gives up after 5 seconds.
bool waitOnline(QSignalSpy &connected)
{
    const auto online = [&connected] {
        for (const QList<QVariant> &call : std::as_const(connected)) {
            if (call.first().toBool())
                return true;
        }
        return false;
    };
    QDeadlineTimer deadline(5000);
    // The result of the wait is not needed: it ends early on either value of the signal, and the
    // loop then looks at the whole list again.
    while (!online() && !deadline.hasExpired())
        connected.wait(100);
    return online();
}

// A plain broker client, for what no terminal would send.
struct RawClient
{
    MqttClient client;
    QList<QPair<QString, QByteArray>> messages;

    explicit RawClient(const MosquittoBroker &broker)
    {
        client.setHostname(broker.host());
        client.setPort(broker.port());
        // A broker keeps one connection per client id, so two of these clients on one broker at
        // the same time would push each other off.
        client.setClientId(QStringLiteral("raw-test-client"));
        // The lambda holds this, so the object must stay where it was built.
        QObject::connect(&client, &MqttClient::messageReceived, &client,
                         [this](const QByteArray &payload, const QString &topic) { messages.append({topic, payload}); });
    }

    bool connect()
    {
        QSignalSpy state(&client, &MqttClient::stateChanged);
        client.connectToHost();
        QDeadlineTimer deadline(5000);
        // The client may pass through other states on its way, so the state itself decides and the
        // signal only shortens the wait.
        while (client.state() != MqttClient::Connected && !deadline.hasExpired())
            state.wait(100);
        return client.state() == MqttClient::Connected;
    }

    // A null subscription means the client refused outright. Otherwise the broker's answer is
    // awaited for up to 5 seconds, unless the subscription already stands.
    bool subscribe(const QString &filter)
    {
        MqttSubscription *subscription = client.subscribe(filter, 1);
        if (!subscription)
            return false;
        QSignalSpy changed(subscription, &MqttSubscription::stateChanged);
        return subscription->state() == MqttSubscription::Subscribed || changed.wait(5000);
    }
};

} // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test, so each row gets
// a broker object of its own. The network object is shared by all of them.
class TestMqttChannel : public QObject
{
    Q_OBJECT
private slots:
    // The spies keep signal arguments as QVariant, which needs the type to be known to the
    // meta-object system before the first peerInfo is recorded.
    void initTestCase() { qRegisterMetaType<PeerPresence>(); }
    void init();
    void cleanup() { m_broker.reset(); }

    void retainedPresenceReachesLateComers();
    void lastWillClearsPresenceOfKilledTerminal();
    void envelopesTravelOnDirectTopics();
    void repliesOnlyToOneNodesDirectTopic_data();
    void repliesOnlyToOneNodesDirectTopic();
    void invalidPresenceIsIgnored();
    void unusableStartStops_data();
    void unusableStartStops();
    void brokerChangeRestartsAtOnce();
    void reconnectsWithBackoffAfterBrokerRestart();
    void backoffIsCappedByConfiguration();
    void silentBrokerIsDetected();
    void untrustedBrokerCertificateIsRefused();
    void clientRefusesWorkWhileDisconnected();

private:
    MqttConfig config() const;
    std::unique_ptr<MqttChannel> online(const QString &node, ChannelClock *clock = nullptr,
                                        const MqttConfig &cfg = MqttConfig());

    std::unique_ptr<MosquittoBroker> m_broker;
    SystemNetwork m_network;
};

void TestMqttChannel::init()
{
    m_broker = std::make_unique<MosquittoBroker>();
    // A failure here makes Qt Test skip the test function, so no test body runs without a broker.
    QVERIFY2(m_broker->start(), qPrintable(m_broker->errorString()));
}

// Needs the broker that init made: m_broker is null before init and after cleanup.
MqttConfig TestMqttChannel::config() const
{
    MqttConfig cfg;
    cfg.enabled = true;
    cfg.host = m_broker->host();
    cfg.port = m_broker->port();
    return cfg;
}

// Returns a connected channel, or null after about 5 seconds, so callers have to check the result.
// A cfg that is not enabled is replaced by config(), which means that a disabled start cannot be
// tried through here.
std::unique_ptr<MqttChannel> TestMqttChannel::online(const QString &node, ChannelClock *clock, const MqttConfig &cfg)
{
    auto channel = std::make_unique<MqttChannel>(&m_network, nullptr, clock);
    channel->setPresence(presenceOf(node));
    // The spy has to exist before start, or a quick connection would go unseen and the wait would
    // run out.
    QSignalSpy connected(channel.get(), &MqttChannel::connectedChanged);
    channel->start(cfg.enabled ? cfg : config(), {node, PREFIX});
    if (!waitOnline(connected))
        return nullptr;
    return channel;
}

void TestMqttChannel::retainedPresenceReachesLateComers()
{
    auto a = online(NODE_A);
    QVERIFY(a);
    QVERIFY(a->isConnected());

    // Built by hand and not with online(): the retained record may arrive as soon as the
    // connection stands, so the spies must be attached before start.
    auto b = std::make_unique<MqttChannel>(&m_network);
    b->setPresence(presenceOf(NODE_B));
    QSignalSpy info(b.get(), &ILocalChannel::peerInfo);
    QSignalSpy up(b.get(), &ILocalChannel::peerUp);
    QSignalSpy aUp(a.get(), &ILocalChannel::peerUp);
    b->start(config(), {NODE_B, PREFIX});
    QTRY_COMPARE(up.count(), 1);
    QCOMPARE(up.first().first().toString(), NODE_A);
    // This relies on peerInfo coming no later than peerUp, since only peerUp was waited for.
    const PeerPresence seen = info.first().first().value<PeerPresence>();
    QCOMPARE(seen.uuid, NODE_A);
    QCOMPARE(seen.name, QStringLiteral("Терминал"));
    // presenceOf does not set the connection, so this shows that it was filled in on the way.
    QVERIFY(!seen.connection.isEmpty());
    QVERIFY(b->hasPeer(NODE_A));
    QTRY_COMPARE(aUp.count(), 1);
    QCOMPARE(aUp.first().first().toString(), NODE_B);

    // An orderly stop clears the record for everybody.
    QSignalSpy aDown(a.get(), &ILocalChannel::peerDown);
    b->stop();
    QTRY_COMPARE(aDown.count(), 1);
    QVERIFY(!a->hasPeer(NODE_B));
}

void TestMqttChannel::lastWillClearsPresenceOfKilledTerminal()
{
    auto observer = online(NODE_A);
    QVERIFY(observer);
    QSignalSpy up(observer.get(), &ILocalChannel::peerUp);
    QSignalSpy down(observer.get(), &ILocalChannel::peerDown);

    QProcess peer;
    peer.start(QStringLiteral(PRESENCE_PEER),
               {m_broker->host(), QString::number(m_broker->port()), PREFIX, QStringLiteral("wt-doomed")});
    QVERIFY(peer.waitForStarted(5000));
    // Twice the usual 5 seconds, because the start of the process and its connection both fall
    // within this wait.
    QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, 10000);
    QCOMPARE(up.first().first().toString(), QStringLiteral("wt-doomed"));

    // Killed, not disconnected: only the broker's last will can tell the others.
    peer.kill();
    QVERIFY(peer.waitForFinished(5000));
    QTRY_COMPARE(down.count(), 1);
    QCOMPARE(down.first().first().toString(), QStringLiteral("wt-doomed"));
    QVERIFY(!observer->hasPeer(QStringLiteral("wt-doomed")));

    // The retained record is gone: a newcomer hears of the observer only.
    auto newcomer = std::make_unique<MqttChannel>(&m_network);
    QSignalSpy info(newcomer.get(), &ILocalChannel::peerInfo);
    newcomer->start(config(), {NODE_B, PREFIX});
    QTRY_COMPARE(info.count(), 1);
    // Gives a second, unwanted record the time to show up before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.first().first().value<PeerPresence>().uuid, NODE_A);
}

void TestMqttChannel::envelopesTravelOnDirectTopics()
{
    auto a = online(NODE_A);
    auto b = online(NODE_B);
    QVERIFY(a && b);
    QSignalSpy atB(b.get(), &ILocalChannel::envelopeReceived);
    QSignalSpy commands(b.get(), &MqttChannel::commandReceived);

    QVERIFY(a->send(NODE_B, {{"type", "push"}, {"from", NODE_A}, {"n", 1}}));
    QVERIFY(b->send(NODE_B, {{"type", "push"}, {"from", NODE_B}, {"n", 2}})); // its own: not delivered
    // A node id becomes one topic level, so a wildcard or a level separator in it is refused
    // before anything is sent.
    QVERIFY(!a->send(QStringLiteral("wt-+"), {{"type", "push"}, {"from", NODE_A}}));
    QVERIFY(!a->send(QStringLiteral("wt/b"), {{"type", "push"}, {"from", NODE_A}}));

    RawClient raw(*m_broker);
    QVERIFY(raw.connect());
    // The bare prefix is the topic for commands: the JSON object comes out as commandReceived, the
    // text that is not JSON is dropped.
    raw.client.publish(PREFIX, compact({{"command", "reload"}}), 1, false);
    raw.client.publish(PREFIX, "not json", 1, false);
    // Carries no "from", so it does not count as the node's own envelope and is delivered.
    raw.client.publish(directTopic(PREFIX, NODE_B), compact({{"type", "push"}, {"n", 3}}), 1, false);

    QTRY_COMPARE(commands.count(), 1);
    QTRY_COMPARE(atB.count(), 2);
    // Of n = 1, 2 and 3 only 1 and 3 may arrive. The extra wait would let a late 2 raise the count
    // to three.
    QTest::qWait(50);
    QCOMPARE(atB.count(), 2);
    QCOMPARE(atB.at(0).first().toJsonObject().value("n").toInt(), 1);
    QCOMPARE(atB.at(1).first().toJsonObject().value("n").toInt(), 3);
    QCOMPARE(commands.first().first().toJsonObject().value("command").toString(), QStringLiteral("reload"));
}

void TestMqttChannel::repliesOnlyToOneNodesDirectTopic_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("sent");
    // The one accepted form is the prefix, "/to/" and exactly one level that is neither empty nor
    // a wildcard.
    QTest::newRow("a node") << PREFIX + "/to/wt-b" << true;
    QTest::newRow("deeper") << PREFIX + "/to/a/b" << false;
    QTest::newRow("wildcard") << PREFIX + "/to/+" << false;
    QTest::newRow("multi-level wildcard") << PREFIX + "/to/#" << false;
    QTest::newRow("no node") << PREFIX + "/to/" << false;
    QTest::newRow("other point") << QStringLiteral("acc/point/8/to/wt-b") << false;
    QTest::newRow("presence") << PREFIX + "/presence/wt-b" << false;
}

void TestMqttChannel::repliesOnlyToOneNodesDirectTopic()
{
    QFETCH(QString, topic);
    QFETCH(bool, sent);
    auto a = online(NODE_A);
    QVERIFY(a);
    // Node wt-b is not online here, so "true" says that the message was handed over, not that
    // somebody received it.
    QCOMPARE(a->sendToTopic(topic, {{"ok", true}}), sent);
}

void TestMqttChannel::invalidPresenceIsIgnored()
{
    RecordedLog log;
    auto a = online(NODE_A);
    QVERIFY(a);
    QSignalSpy info(a.get(), &ILocalChannel::peerInfo);
    QSignalSpy down(a.get(), &ILocalChannel::peerDown);

    RawClient raw(*m_broker);
    QVERIFY(raw.connect());
    // Two records to be rejected: the first names wt-y under the topic of wt-x, the second has the
    // right uuid but a version that is not accepted.
    raw.client.publish(presenceTopic(PREFIX, QStringLiteral("wt-x")), compact(presenceOf(QStringLiteral("wt-y"))), 1, false);
    QJsonObject oldVersion = presenceOf(QStringLiteral("wt-x"));
    oldVersion.insert("v", 1);
    raw.client.publish(presenceTopic(PREFIX, QStringLiteral("wt-x")), compact(oldVersion), 1, false);
    // An empty payload means that a node has left. This one was never seen, so no peerDown may
    // follow.
    raw.client.publish(presenceTopic(PREFIX, QStringLiteral("wt-never")), QByteArray(), 1, false);
    // The valid record goes last, so that its peerInfo serves as the sign that the earlier ones
    // have been dealt with.
    raw.client.publish(presenceTopic(PREFIX, QStringLiteral("wt-x")), compact(presenceOf(QStringLiteral("wt-x"))), 1, false);
    QTRY_COMPARE(info.count(), 1);
    QCOMPARE(info.first().first().value<PeerPresence>().uuid, QStringLiteral("wt-x"));
    QCOMPARE(log.count(QStringLiteral("[SYNC][MQTT] op=presence status=invalid topic=\"acc/point/7/presence/wt-x\"")), 2);
    QCOMPARE(down.count(), 0);

    // The same empty payload as for wt-never, but wt-x is known by now, so this time peerDown does
    // follow.
    raw.client.publish(presenceTopic(PREFIX, QStringLiteral("wt-x")), QByteArray(), 1, false);
    QTRY_COMPARE(down.count(), 1);
}

void TestMqttChannel::unusableStartStops_data()
{
    // The number selects the one setting that the test spoils: 1 switches the channel off, 2
    // clears the host, 3 sets the port to 0, and 0 leaves the settings alone so that only the
    // identity is at fault. An empty identity stops the channel quietly, a malformed one is logged
    // as an error.
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("logged");
    QTest::newRow("disabled") << 1 << NODE_A << PREFIX << false;
    QTest::newRow("no host") << 2 << NODE_A << PREFIX << false;
    QTest::newRow("port 0") << 3 << NODE_A << PREFIX << false;
    QTest::newRow("no node id") << 0 << QString() << PREFIX << false;
    QTest::newRow("no prefix") << 0 << NODE_A << QString() << false;
    QTest::newRow("node id with a level") << 0 << QStringLiteral("wt/a") << PREFIX << true;
    QTest::newRow("node id with a wildcard") << 0 << QStringLiteral("wt-#") << PREFIX << true;
    QTest::newRow("prefix with a wildcard") << 0 << NODE_A << QStringLiteral("+/point/7") << true;
}

void TestMqttChannel::unusableStartStops()
{
    QFETCH(int, change);
    QFETCH(QString, node);
    QFETCH(QString, prefix);
    QFETCH(bool, logged);

    RecordedLog log;
    ManualClock clock;
    auto channel = online(NODE_A, &clock);
    QVERIFY(channel);
    RawClient raw(*m_broker);
    QVERIFY(raw.connect());
    QVERIFY(raw.subscribe(presenceFilter(PREFIX)));
    // The first message is the channel's retained record. It has to be in before the next start,
    // so that the clearing can be counted as the second.
    QTRY_COMPARE(raw.messages.size(), 1);

    MqttConfig cfg = config();
    if (change == 1)
        cfg.enabled = false;
    if (change == 2)
        cfg.host.clear();
    if (change == 3)
        cfg.port = 0;
    // Drops the connect line of the first start, which would otherwise fail the check below that
    // nothing connects again.
    log.clear();
    channel->start(cfg, {node, prefix});

    // Stopped: the own record is cleared, nothing reconnects.
    QTRY_COMPARE(raw.messages.size(), 2);
    QCOMPARE(raw.messages.last().second, QByteArray());
    QVERIFY(!channel->isConnected());
    // Far beyond the first back-off step of 1000 ms, so a reconnect left on the clock would fire
    // here.
    clock.advance(60000);
    QTest::qWait(100);
    QCOMPARE(raw.messages.size(), 2); // left in order: no last will on top
    QVERIFY(!log.contains(QStringLiteral("op=connect")));
    QCOMPARE(log.contains(QStringLiteral("[SYNC][MQTT] op=start status=error reason=identity")), logged);
}

void TestMqttChannel::brokerChangeRestartsAtOnce()
{
    RecordedLog log;
    ManualClock clock;
    auto a = online(NODE_A, &clock);
    auto b = online(NODE_B);
    QVERIFY(a && b);
    // Node b has to know wt-a before the spies are attached, or this first peerUp would be counted
    // with the later ones.
    QTRY_VERIFY(b->hasPeer(NODE_A));
    QSignalSpy connected(a.get(), &MqttChannel::connectedChanged);
    QSignalSpy bDown(b.get(), &ILocalChannel::peerDown);
    QSignalSpy bUp(b.get(), &ILocalChannel::peerUp);

    // The same broker and identity again: nothing happens.
    a->start(config(), {NODE_A, PREFIX});
    QTest::qWait(50);
    QVERIFY(connected.isEmpty());
    QVERIFY(!log.contains(QStringLiteral("op=restart")));

    // A new password: the old record goes, the channel reconnects without waiting.
    MqttConfig changed = config();
    changed.password = QStringLiteral("secret-password");
    a->start(changed, {NODE_A, PREFIX});
    QVERIFY(log.contains(QStringLiteral("[SYNC][MQTT] op=restart host=\"127.0.0.1\" port=%1").arg(m_broker->port())));
    QTRY_COMPARE(connected.count(), 1);
    // The restart is put on the clock with no delay instead of the first back-off step, and runs
    // only when the clock is advanced, even by 0.
    QCOMPARE(clock.nextDueIn(), qint64(0));
    clock.advance(0);
    QVERIFY(waitOnline(connected));
    QTRY_COMPARE(bUp.count(), 1);
    QCOMPARE(bDown.count(), 1);
    QVERIFY(!log.contains(QStringLiteral("secret-password")));

    // A new node id: the record under the old one is removed from the broker.
    a->setPresence(presenceOf(QStringLiteral("wt-a2")));
    a->start(changed, {QStringLiteral("wt-a2"), PREFIX});
    QTRY_COMPARE(bDown.count(), 2);
    clock.advance(0);
    QTRY_VERIFY(b->hasPeer(QStringLiteral("wt-a2")));
    QVERIFY(!b->hasPeer(NODE_A));
}

void TestMqttChannel::reconnectsWithBackoffAfterBrokerRestart()
{
    RecordedLog log;
    ManualClock clock;
    auto a = online(NODE_A, &clock);
    QVERIFY(a);
    QSignalSpy connected(a.get(), &MqttChannel::connectedChanged);

    m_broker->stop();
    QTRY_COMPARE(connected.count(), 1);
    QCOMPARE(connected.first().first().toBool(), false);

    // Each failed attempt doubles the wait.
    for (const int delay : {1000, 2000, 4000, 8000}) {
        // Has to be retried: the next wait is set only once the event loop has reported the failed
        // attempt.
        QTRY_COMPARE(clock.nextDueIn(), qint64(delay));
        const int attempts = log.count(QStringLiteral("[SYNC][MQTT] op=connect host="));
        // One millisecond short of the delay nothing may be dialled. The last millisecond then
        // brings exactly one attempt, made within the advance call itself.
        clock.advance(delay - 1);
        QCOMPARE(log.count(QStringLiteral("[SYNC][MQTT] op=connect host=")), attempts);
        clock.advance(1);
        QCOMPARE(log.count(QStringLiteral("[SYNC][MQTT] op=connect host=")), attempts + 1);
    }
    QVERIFY(log.contains(QStringLiteral("[SYNC][MQTT] op=state status=error host=\"127.0.0.1\"")));

    QVERIFY(m_broker->start());
    // The return of the broker does not shorten the wait: after the failed attempt at 8000 the
    // next one is due in 16000. The channel keeps its settings, so the broker must come back on
    // the same port.
    QTRY_COMPARE(clock.nextDueIn(), qint64(16000));
    clock.advance(16000);
    QVERIFY(waitOnline(connected));
    // The clock reports -1 when nothing is due, so no further attempt is pending.
    QTRY_COMPARE(clock.nextDueIn(), qint64(-1));

    // Online again, the back-off starts over.
    m_broker->stop();
    QTRY_COMPARE(clock.nextDueIn(), qint64(1000));
}

void TestMqttChannel::backoffIsCappedByConfiguration()
{
    ManualClock clock;
    MqttConfig cfg = config();
    cfg.offline_check_timeout = 3000;
    auto a = online(NODE_A, &clock, cfg);
    QVERIFY(a);
    m_broker->stop();
    // The third wait would be 4000, which is cut to the 3000 set above, and it stays there however
    // many attempts fail.
    for (const int delay : {1000, 2000, 3000, 3000}) {
        QTRY_COMPARE(clock.nextDueIn(), qint64(delay));
        clock.advance(delay);
    }
}

void TestMqttChannel::silentBrokerIsDetected()
{
    RecordedLog log;
    ManualClock clock;
    auto a = online(NODE_A, &clock);
    QVERIFY(a);
    QTest::qWait(100); // the own record comes back from the broker

    // While the broker answers, a check passes.
    a->checkConnection();
    // A check puts a deadline on the clock, and the record coming back from the broker takes it
    // off again, which is seen as -1.
    QCOMPARE(clock.nextDueIn(), qint64(MqttChannel::CHECK_TIMEOUT_MS));
    QTRY_COMPARE(clock.nextDueIn(), qint64(-1));

    // A hung broker keeps the connection open but the record never comes back.
    m_broker->pause();
    a->checkConnection();
    QTest::qWait(50);
    // The deadline passes without an answer, so the channel drops the connection within this call
    // and the checks below need no waiting.
    clock.advance(MqttChannel::CHECK_TIMEOUT_MS);
    QCOMPARE(log.count(QStringLiteral("[SYNC][MQTT] op=check status=silent host=\"127.0.0.1\"")), 1);
    QVERIFY(!a->isConnected());
    QCOMPARE(log.count(QStringLiteral("op=connect host=")), 2); // dropped and dialled again at once
    // Attached after the drop and before the broker resumes, so it can only record the outcome of
    // the new attempt.
    QSignalSpy connected(a.get(), &MqttChannel::connectedChanged);
    m_broker->resume();
    QVERIFY(waitOnline(connected));
}

void TestMqttChannel::untrustedBrokerCertificateIsRefused()
{
    QTemporaryDir dir;
    const QString certificate = dir.filePath(QStringLiteral("broker.pem"));
    const QString key = dir.filePath(QStringLiteral("broker.key"));
    QProcess openssl;
    // The certificate is signed with its own key and names the address that is dialled, so what it
    // lacks is an authority behind it.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-keyout", key, "-out", certificate});
    // A missing openssl ends up here as well, since the wait fails for a process that never
    // started.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        QSKIP("openssl cannot make a certificate here");

    MosquittoBroker tlsBroker;
    tlsBroker.useTls(certificate, key);
    QVERIFY2(tlsBroker.start(), qPrintable(tlsBroker.errorString()));

    RecordedLog log;
    ManualClock clock;
    // online() would wait for a connection that must not come about, so the channel is started
    // directly.
    MqttChannel channel(&m_network, nullptr, &clock);
    channel.setPresence(presenceOf(NODE_A));
    MqttConfig cfg = config();
    // config() describes the plain broker from init, so the port has to be replaced by that of the
    // TLS broker.
    cfg.port = tlsBroker.port();
    cfg.ssl = true;
    channel.start(cfg, {NODE_A, PREFIX});

    // A certificate that no authority of the system vouches for ends the connection attempt.
    QTRY_VERIFY(log.contains(QStringLiteral("[SYNC][MQTT] op=state status=error host=\"127.0.0.1\"")));
    QVERIFY(log.contains(QStringLiteral("error=MqttClient::TransportInvalid")));
    QVERIFY(log.contains(QStringLiteral("reason=\"A TLS error occurred.\"")));
    QVERIFY(!channel.isConnected());
    // A refused certificate is handled like any failed attempt: the next try waits for the first
    // back-off step.
    QTRY_COMPARE(clock.nextDueIn(), qint64(MqttChannel::BACKOFF_START_MS));
}

void TestMqttChannel::clientRefusesWorkWhileDisconnected()
{
    // Created without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<IMqttClient> client(m_network.createMqttClient(nullptr));
    QSignalSpy subscribed(client.get(), &IMqttClient::subscribed);
    QCOMPARE(client->state(), IMqttClient::Disconnected);
    QVERIFY(!client->publish(presenceTopic(PREFIX, NODE_A), "{}", 1, true));
    // Unlike publish, this is judged by its signal: the short wait lets a queued one arrive, and
    // none may.
    client->subscribe(presenceFilter(PREFIX), 1);
    QTest::qWait(20);
    QVERIFY(subscribed.isEmpty());
}

// The tests need an event loop for sockets, processes and timers but no display, so they run on a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestMqttChannel)
#include "tst_mqttchannel.moc"
