#include "services/syncdb/local/pairingcodes.h"
#include "services/syncdb/local/systemnetwork.h"
#include "services/syncdb/local/wschannel.h"
#include "shared/exceptions/textexception.h"

#include "manualclock.h"
#include "recordedlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <memory>

using namespace LocalSync;

namespace {

const QString HUB = QStringLiteral("tr-hub");
const QString LINK = QStringLiteral("wt-link");
const QString RAW = QStringLiteral("wt-raw");
const QString TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
const QString POINT = QStringLiteral("p-1");

// Both ends live on loopback only; the dial records which hosts were dialled.
class LoopbackNetwork : public INetwork
{
public:
    IWsServer *createServer(QObject *parent) override { return m_inner.createServer(parent); }
    IWsSocket *openSocket(const QString &host, quint16 port, QObject *parent) override
    {
        dialled.append(host);
        return m_inner.openSocket(host, port, parent);
    }
    IMqttClient *createMqttClient(QObject *parent) override { return m_inner.createMqttClient(parent); }
    QList<LanAddress> lanAddresses() const override { return m_inner.lanAddresses(); }

    QStringList dialled;

private:
    SystemNetwork m_inner{QHostAddress(QHostAddress::LocalHost)};
};

// The first of count consecutive loopback ports that are all free now.
quint16 freePortRange(int count)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const quint16 base = quint16(QRandomGenerator::global()->bounded(20000, 60000));
        bool allFree = true;
        for (int i = 0; i < count && allFree; ++i) {
            QTcpServer probe;
            allFree = probe.listen(QHostAddress::LocalHost, quint16(base + i));
        }
        if (allFree)
            return base;
    }
    return 0;
}

WsIdentity identity(const QString &node, const QString &token, bool master = false,
                    const QString &name = QStringLiteral("Терминал"))
{
    WsIdentity id;
    id.node = node;
    id.token = token;
    id.pointUuid = POINT;
    id.terminalUserId = master ? 1 : 5;
    id.isMaster = master;
    id.terminalName = name;
    id.longName = master ? QStringLiteral("cashier") : QStringLiteral("waiter");
    id.shortName = master ? QStringLiteral("tr") : QStringLiteral("wt");
    id.versionName = QStringLiteral("1.2.0");
    id.versionCode = QStringLiteral("144");
    return id;
}

PeerPresence hubPresence(quint16 port, const QStringList &addresses = {QStringLiteral("127.0.0.1")})
{
    PeerPresence presence;
    presence.uuid = HUB;
    presence.is_master = true;
    presence.ws_port = port;
    presence.ws_token = TOKEN;
    for (const QString &address : addresses)
        presence.lan.append(LanAddress{address, 8});
    return presence;
}

QJsonObject rawHandshake(const QString &dialId = QString())
{
    QJsonObject handshake{{"type", "handshake"}, {"proto", 2},         {"from", RAW},
                          {"token", TOKEN},      {"point_uuid", POINT}, {"terminal_name", "Сырой"}};
    if (!dialId.isEmpty())
        handshake.insert("dial_id", dialId);
    return handshake;
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A WebSocket client driven by hand, for the other side of the hub's checks.
struct RawPeer
{
    QWebSocket socket;
    QStringList received;
    bool closed = false;

    RawPeer()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString &message) { received.append(message); });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] { closed = true; });
    }

    bool open(quint16 port)
    {
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        return connected.wait(5000);
    }

    void send(const QJsonObject &object) { socket.sendTextMessage(compact(object)); }
    QJsonObject answer(int index = 0) const
    {
        return QJsonDocument::fromJson(received.value(index).toUtf8()).object();
    }
};

// Lets the sockets' deferred deletions run.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestWsChannel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<PeerPresence>();
        qRegisterMetaType<SnapshotPart>();
    }

    void listenSkipsBusyPorts();
    void dialledPeerIsRegisteredOnBothSides();
    void handshakeChecks_data();
    void handshakeChecks();
    void newerDialReplacesRegisteredConnection();
    void envelopeMustComeFromTheSocketsPeer();
    void silentSocketIsClosedAfterHandshakeTimeout();
    void waitingSocketsAreLimited();
    void hubAnswersPairing_data();
    void hubAnswersPairing();
    void pairingCodePairsSeveralTerminals();
    void pairingAnswersBecomeUserTexts_data();
    void pairingAnswersBecomeUserTexts();
    void pairingWithoutHub_data();
    void pairingWithoutHub();
    void dialsSeveralAddressesAtOnce();
    void redialBacksOffThenKeepsDialling();
    void unansweredPingsDropThePeer();
    void probeDropsPeerThatDoesNotAnswer();
    void identityChangeIsAnnounced();
    void nothingIsDialledWithoutWhatADialNeeds();
    void stopForgetsEverything();

private:
    struct Pair
    {
        std::unique_ptr<WsChannel> hub;
        std::unique_ptr<WsChannel> link;
        quint16 port = 0;
    };
    // A listening hub and a link registered with it.
    bool connectPair(Pair &pair, ManualClock &clock, LoopbackNetwork &network);
};

bool TestWsChannel::connectPair(Pair &pair, ManualClock &clock, LoopbackNetwork &network)
{
    pair.hub = std::make_unique<WsChannel>(&network, nullptr, &clock);
    pair.hub->setIdentity(identity(HUB, TOKEN, true, QStringLiteral("Касса")));
    pair.port = pair.hub->listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    pair.link = std::make_unique<WsChannel>(&network, nullptr, &clock);
    pair.link->setIdentity(identity(LINK, QString()));
    QSignalSpy up(pair.link.get(), &ILocalChannel::peerUp);
    pair.link->connectToPeer(hubPresence(pair.port));
    return pair.port != 0 && (up.count() > 0 || up.wait(5000)) && pair.hub->hasPeer(LINK);
}

void TestWsChannel::listenSkipsBusyPorts()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    const quint16 base = freePortRange(WsChannel::LISTEN_ATTEMPTS);
    QVERIFY(base);

    {
        QTcpServer busy0, busy1;
        QVERIFY(busy0.listen(QHostAddress::LocalHost, base));
        QVERIFY(busy1.listen(QHostAddress::LocalHost, base + 1));
        WsChannel channel(&network, nullptr, &clock);
        QCOMPARE(channel.listen(base), quint16(base + 2));
        QCOMPARE(log.count(QStringLiteral(" status=busy")), 2);
        QVERIFY(log.contains(QStringLiteral("[SYNC][WS] op=listen status=ok port=%1").arg(base + 2)));
        // Listening twice opens nothing new.
        QCOMPARE(channel.listen(base), quint16(base + 2));
    }

    log.clear();
    std::vector<std::unique_ptr<QTcpServer>> busy;
    for (int i = 0; i < WsChannel::LISTEN_ATTEMPTS; ++i) {
        busy.push_back(std::make_unique<QTcpServer>());
        QVERIFY(busy.back()->listen(QHostAddress::LocalHost, quint16(base + i)));
    }
    WsChannel channel(&network, nullptr, &clock);
    QCOMPARE(channel.listen(base), quint16(0));
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=listen status=error attempts=10")), 1);
    busy.clear();
    QCOMPARE(channel.listen(base), base);
}

void TestWsChannel::dialledPeerIsRegisteredOnBothSides()
{
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true, QStringLiteral("Касса")));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    QVERIFY(port);
    WsChannel link(&network, nullptr, &clock);
    link.setIdentity(identity(LINK, QString(), false, QStringLiteral("Официант")));

    QSignalSpy hubUp(&hub, &ILocalChannel::peerUp);
    QSignalSpy hubInfo(&hub, &ILocalChannel::peerInfo);
    QSignalSpy linkUp(&link, &ILocalChannel::peerUp);
    QSignalSpy linkInfo(&link, &ILocalChannel::peerInfo);
    link.connectToPeer(hubPresence(port));
    QVERIFY(linkUp.wait(5000));
    QTRY_COMPARE(hubUp.count(), 1);
    QCOMPARE(linkUp.first().first().toString(), HUB);
    QCOMPARE(hubUp.first().first().toString(), LINK);

    const PeerPresence seenByHub = hubInfo.first().first().value<PeerPresence>();
    QCOMPARE(seenByHub.uuid, LINK);
    QCOMPARE(seenByHub.name, QStringLiteral("Официант"));
    QCOMPARE(seenByHub.type, QStringLiteral("waiter"));
    QCOMPARE(seenByHub.terminal_user_id, 5);
    QCOMPARE(seenByHub.is_master, false);
    const PeerPresence seenByLink = linkInfo.first().first().value<PeerPresence>();
    QCOMPARE(seenByLink.is_master, true);
    QCOMPARE(seenByLink.ws_port, port);
    QVERIFY(seenByLink.ws_token.isEmpty());

    QSignalSpy atHub(&hub, &ILocalChannel::envelopeReceived);
    QSignalSpy atLink(&link, &ILocalChannel::envelopeReceived);
    QVERIFY(link.send(HUB, {{"type", "push"}, {"from", LINK}}));
    QVERIFY(hub.send(LINK, {{"type", "feed"}, {"from", HUB}}));
    QVERIFY(atHub.wait(5000));
    QTRY_COMPARE(atLink.count(), 1);
    QCOMPARE(atHub.first().first().toJsonObject().value("type").toString(), QStringLiteral("push"));
    QCOMPARE(atLink.first().first().toJsonObject().value("type").toString(), QStringLiteral("feed"));
    QVERIFY(!link.send(QStringLiteral("tr-other"), {{"type", "push"}, {"from", LINK}}));
}

void TestWsChannel::handshakeChecks_data()
{
    QTest::addColumn<QString>("hubToken");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("record");

    const auto with = [](const QString &key, const QJsonValue &value) {
        QJsonObject handshake = rawHandshake();
        if (value.isUndefined())
            handshake.remove(key);
        else
            handshake.insert(key, value);
        return QJsonDocument(handshake).toJson(QJsonDocument::Compact);
    };
    const QString none;
    QTest::newRow("good") << TOKEN << with("dial_id", "d-1") << true << none;
    QTest::newRow("no point uuid") << TOKEN << with("point_uuid", QJsonValue::Undefined) << true << none;
    QTest::newRow("wrong token") << TOKEN << with("token", QString(TOKEN).replace(u'a', u'A')) << false
                                 << QStringLiteral("[SYNC][WS] op=handshake status=rejected reason=token id=\"wt-raw\"");
    QTest::newRow("no token") << TOKEN << with("token", QJsonValue::Undefined) << false
                              << QStringLiteral("reason=token id=\"wt-raw\"");
    QTest::newRow("hub without token") << QString() << with("token", QString()) << false
                                       << QStringLiteral("reason=token id=\"wt-raw\"");
    QTest::newRow("protocol 1") << TOKEN << with("proto", 1) << false
                                << QStringLiteral("reason=proto id=\"wt-raw\" proto=1");
    QTest::newRow("protocol 3") << TOKEN << with("proto", 3) << false << QStringLiteral("proto=3");
    QTest::newRow("no protocol") << TOKEN << with("proto", QJsonValue::Undefined) << false
                                 << QStringLiteral("proto=0");
    QTest::newRow("other point") << TOKEN << with("point_uuid", "p-2") << false
                                 << QStringLiteral("reason=point id=\"wt-raw\"");
    QTest::newRow("the hub itself") << TOKEN << with("from", HUB) << false << none;
    QTest::newRow("empty from") << TOKEN << with("from", "") << false << none;
    QTest::newRow("other type") << TOKEN << with("type", "hello") << false << none;
    QTest::newRow("not json") << TOKEN << QByteArray("handshake please") << false << none;
}

void TestWsChannel::handshakeChecks()
{
    QFETCH(QString, hubToken);
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);
    QFETCH(QString, record);

    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, hubToken, true));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    QSignalSpy up(&hub, &ILocalChannel::peerUp);

    RawPeer raw;
    QVERIFY(raw.open(port));
    raw.socket.sendTextMessage(QString::fromUtf8(message));
    if (accepted) {
        QTRY_COMPARE(raw.received.size(), 1);
        const QJsonObject answer = raw.answer();
        QCOMPARE(answer.value("type").toString(), QStringLiteral("handshake"));
        QCOMPARE(answer.value("from").toString(), HUB);
        QCOMPARE(answer.value("ws_port").toInt(), int(port));
        QVERIFY(!answer.contains("token"));
        QVERIFY(!answer.contains("dial_id"));
        QCOMPARE(up.count(), 1);
        QVERIFY(hub.hasPeer(RAW));
        QVERIFY(!raw.closed);
    } else {
        QTRY_VERIFY(raw.closed);
        QVERIFY(raw.received.isEmpty());
        QCOMPARE(up.count(), 0);
        if (record.isEmpty())
            QVERIFY(!log.contains(QStringLiteral("status=rejected")));
        else
            QCOMPARE(log.count(record), 1);
    }
}

void TestWsChannel::newerDialReplacesRegisteredConnection()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    QSignalSpy up(&hub, &ILocalChannel::peerUp);
    QSignalSpy down(&hub, &ILocalChannel::peerDown);

    RawPeer first, sameDial, newerDial, noDial;
    QVERIFY(first.open(port));
    first.send(rawHandshake(QStringLiteral("d-1")));
    QTRY_COMPARE(up.count(), 1);

    // A second socket of the same dial loses to the registered one.
    QVERIFY(sameDial.open(port));
    sameDial.send(rawHandshake(QStringLiteral("d-1")));
    QTRY_VERIFY(sameDial.closed);
    QVERIFY(!first.closed);

    // A socket without a dial id never replaces.
    QVERIFY(noDial.open(port));
    noDial.send(rawHandshake());
    QTRY_VERIFY(noDial.closed);

    // A newer dial replaces it: the old socket goes without peerDown, peerUp comes again.
    QVERIFY(newerDial.open(port));
    newerDial.send(rawHandshake(QStringLiteral("d-2")));
    QTRY_VERIFY(first.closed);
    QCOMPARE(up.count(), 2);
    QCOMPARE(down.count(), 0);
    QVERIFY(!newerDial.closed);
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=replace_duplicate id=\"wt-raw\" outgoing=false")), 1);
}

void TestWsChannel::envelopeMustComeFromTheSocketsPeer()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    QSignalSpy envelopes(&hub, &ILocalChannel::envelopeReceived);
    QSignalSpy info(&hub, &ILocalChannel::peerInfo);

    RawPeer raw;
    QVERIFY(raw.open(port));
    raw.send(rawHandshake());
    QTRY_COMPARE(info.count(), 1);

    raw.send({{"type", "push"}, {"from", "wt-other"}, {"n", 1}});
    raw.send({{"type", "push"}, {"n", 2}});
    raw.send({{"type", "push"}, {"from", HUB}, {"n", 3}});
    raw.send({{"type", "handshake"}, {"from", "wt-other"}, {"terminal_name", "Чужой"}});
    raw.send({{"type", "handshake"}, {"from", RAW}, {"terminal_name", "Новое имя"}});
    raw.send({{"type", "push"}, {"from", RAW}, {"n", 4}});
    QTRY_COMPARE(envelopes.count(), 1);
    QCOMPARE(envelopes.first().first().toJsonObject().value("n").toInt(), 4);
    QCOMPARE(info.count(), 2);
    QCOMPARE(info.last().first().value<PeerPresence>().name, QStringLiteral("Новое имя"));
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=envelope status=rejected reason=from id=\"wt-raw\"")), 2);

    // A snapshot, whose rows stay text, is held to the same rule.
    QSignalSpy parts(&hub, &ILocalChannel::snapshotPartReceived);
    const QJsonObject tables{{"order", QJsonArray{QJsonObject{{"uuid", "o1"}, {"comment", "Стол"}}}}};
    raw.send({{"type", "snapshot"}, {"from", "wt-other"}, {"tables", tables}, {"n", 5}});
    raw.send({{"type", "snapshot"}, {"from", RAW}, {"tables", tables}, {"n", 6}});
    QTRY_COMPARE(parts.count(), 1);
    const SnapshotPart part = parts.first().first().value<SnapshotPart>();
    QCOMPARE(part.envelope, (QJsonObject{{"type", "snapshot"}, {"from", RAW}, {"n", 6}}));
    QCOMPARE(part.tables.size(), 1);
    QCOMPARE(part.tables.first().name, QStringLiteral("order"));
    QCOMPARE(part.tables.first().rows.size(), 1);
    QCOMPARE(part.row(part.tables.first(), 0), QByteArrayView(R"({"comment":"Стол","uuid":"o1"})"));
    QCOMPARE(envelopes.count(), 1);
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=envelope status=rejected reason=from id=\"wt-raw\"")), 3);
}

void TestWsChannel::silentSocketIsClosedAfterHandshakeTimeout()
{
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));

    RawPeer raw;
    QVERIFY(raw.open(port));
    QTRY_COMPARE(clock.activeTimers(), 1); // admitted: its handshake time-out runs
    clock.advance(WsChannel::HANDSHAKE_TIMEOUT_MS - 1);
    QTest::qWait(20);
    QVERIFY(!raw.closed);
    clock.advance(1);
    QTRY_VERIFY(raw.closed);
}

void TestWsChannel::waitingSocketsAreLimited()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));

    std::vector<std::unique_ptr<RawPeer>> waiting;
    for (int i = 0; i < WsChannel::PENDING_INCOMING_LIMIT; ++i) {
        waiting.push_back(std::make_unique<RawPeer>());
        QVERIFY(waiting.back()->open(port));
    }
    QTRY_COMPARE(clock.activeTimers(), WsChannel::PENDING_INCOMING_LIMIT);

    RawPeer extra;
    extra.open(port);
    QTRY_VERIFY(extra.closed);
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=accept status=rejected reason=pending-limit")), 1);
    for (const auto &peer : waiting)
        QVERIFY(!peer->closed);

    // Once one of them has proved itself, a newcomer is admitted again.
    waiting.front()->send(rawHandshake());
    QTRY_VERIFY(hub.hasPeer(RAW));
    RawPeer next;
    QVERIFY(next.open(port));
    QTest::qWait(50);
    QVERIFY(!next.closed);
    QCOMPARE(log.count(QStringLiteral("reason=pending-limit")), 1);
}

void TestWsChannel::hubAnswersPairing_data()
{
    QTest::addColumn<int>("proto");
    QTest::addColumn<int>("handler"); // 0 none, 1 refuses, 2 accepts
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reason");
    QTest::newRow("old protocol") << 1 << 2 << false << "proto";
    QTest::newRow("no handler") << 2 << 0 << false << "unsupported";
    QTest::newRow("refused code") << 2 << 1 << false << "code";
    QTest::newRow("accepted code") << 2 << 2 << true << "";
}

void TestWsChannel::hubAnswersPairing()
{
    QFETCH(int, proto);
    QFETCH(int, handler);
    QFETCH(bool, ok);
    QFETCH(QString, reason);

    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    int calls = 0;
    QString seenSource;
    if (handler > 0) {
        hub.setPairingHandler([&](const QString &, const QString &source) {
            ++calls;
            seenSource = source;
            return handler == 2 ? QJsonObject{{"hub", "tr-hub"}} : QJsonObject();
        });
    }
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));

    RawPeer raw;
    QVERIFY(raw.open(port));
    const QJsonObject request{{"type", "pair"}, {"proto", proto}, {"code", "123456"}};
    raw.send(request);
    QTRY_VERIFY(raw.closed);
    QCOMPARE(raw.received.size(), 1);
    const QJsonObject answer = raw.answer();
    QCOMPARE(answer.value("type").toString(), QStringLiteral("pair"));
    QCOMPARE(answer.value("ok").toBool(), ok);
    QCOMPARE(answer.value("reason").toString(), reason);
    QCOMPARE(answer.contains("reason"), !ok);
    QCOMPARE(answer.value("pairing").toObject().value("hub").toString(), ok ? HUB : QString());
    if (handler > 0 && proto == 2)
        QCOMPARE(seenSource, QStringLiteral("127.0.0.1"));
    QVERIFY(!hub.hasPeer(RAW));
    QCOMPARE(calls, handler > 0 && proto == 2 ? 1 : 0);
}

void TestWsChannel::pairingCodePairsSeveralTerminals()
{
    ManualClock clock;
    LoopbackNetwork network;
    PairingCodes codes;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    hub.setPairingHandler([&codes](const QString &code, const QString &source) {
        const PairingCodes::Redemption redemption = codes.redeem(code, source);
        return redemption.ok ? QJsonObject{{"uuid", HUB}, {"user_id", redemption.terminalUserId}} : QJsonObject();
    });
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    WsChannel waiter(&network, nullptr, &clock);
    const QString code = codes.issue(7);

    QFuture<QJsonObject> first = waiter.requestPairing(QStringLiteral("127.0.0.1"), port, QStringLiteral(" %1 ").arg(code));
    QTRY_VERIFY(first.isFinished());
    QCOMPARE(first.result().value("user_id").toInt(), 7);

    // A second terminal pairs with the same code while it lives; a code never issued is refused.
    QFuture<QJsonObject> second = waiter.requestPairing(QStringLiteral("127.0.0.1"), port, code);
    QTRY_VERIFY(second.isFinished());
    QCOMPARE(second.result().value("user_id").toInt(), 7);

    const QString wrong = PairingCodes::codeText((code.toUInt() + 1) % PairingCodes::CODE_RANGE);
    QFuture<QJsonObject> third = waiter.requestPairing(QStringLiteral("127.0.0.1"), port, wrong);
    QTRY_VERIFY(third.isFinished());
    try {
        third.waitForFinished();
        QFAIL("a code never issued paired");
    } catch (const TextException &failure) {
        QCOMPARE(failure.message(), QStringLiteral("Неверный или устаревший код"));
        QCOMPARE(failure.description(), QStringLiteral("Откройте окно QR на кассе и введите код с экрана"));
    }
}

void TestWsChannel::pairingAnswersBecomeUserTexts_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("description");
    const QString notHub = QStringLiteral("По этому адресу не главная касса");
    const QString notHubHint = QStringLiteral("Введите адрес и код из окна QR главной кассы");
    QTest::newRow("protocol") << QByteArray(R"({"type":"pair","ok":false,"reason":"proto"})")
                              << "Версии кассы и официанта несовместимы" << "Обновите приложения до одной версии";
    QTest::newRow("code") << QByteArray(R"({"type":"pair","ok":false,"reason":"code"})")
                          << "Неверный или устаревший код" << "Откройте окно QR на кассе и введите код с экрана";
    QTest::newRow("unsupported") << QByteArray(R"({"type":"pair","ok":false,"reason":"unsupported"})") << notHub
                                 << notHubHint;
    QTest::newRow("no reason") << QByteArray(R"({"type":"pair","ok":false})") << notHub << notHubHint;
    QTest::newRow("ok without pairing") << QByteArray(R"({"type":"pair","ok":true,"pairing":{}})") << notHub
                                        << notHubHint;
    QTest::newRow("not a pairing answer") << QByteArray(R"({"type":"hello","ok":true,"pairing":{"a":1}})") << notHub
                                          << notHubHint;
    QTest::newRow("not json") << QByteArray("ok") << notHub << notHubHint;
}

void TestWsChannel::pairingAnswersBecomeUserTexts()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    QFETCH(QString, description);

    // Something that speaks WebSocket at the address and answers as told, then closes.
    QWebSocketServer server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QString request;
    connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        QWebSocket *socket = server.nextPendingConnection();
        connect(socket, &QWebSocket::textMessageReceived, socket, [&, socket](const QString &text) {
            request = text;
            socket->sendTextMessage(QString::fromUtf8(answer));
            socket->close();
        });
    });

    ManualClock clock;
    LoopbackNetwork network;
    WsChannel waiter(&network, nullptr, &clock);
    QFuture<QJsonObject> future = waiter.requestPairing(QStringLiteral("127.0.0.1"), server.serverPort(),
                                                        QStringLiteral("\t042042 "));
    QTRY_VERIFY(future.isFinished());
    QCOMPARE(request, QStringLiteral(R"({"code":"042042","proto":2,"type":"pair"})"));
    try {
        future.waitForFinished();
        QFAIL("the pairing did not fail");
    } catch (const TextException &failure) {
        QCOMPARE(failure.message(), message);
        QCOMPARE(failure.description(), description);
    }
}

void TestWsChannel::pairingWithoutHub_data()
{
    QTest::addColumn<bool>("somethingListens");
    QTest::newRow("nothing listens") << false;
    QTest::newRow("listener never answers") << true;
}

void TestWsChannel::pairingWithoutHub()
{
    QFETCH(bool, somethingListens);
    QWebSocketServer silent(QStringLiteral("silent"), QWebSocketServer::NonSecureMode);
    quint16 port = 0;
    if (somethingListens) {
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        port = silent.serverPort();
    } else {
        port = freePortRange(1);
    }

    ManualClock clock;
    LoopbackNetwork network;
    WsChannel waiter(&network, nullptr, &clock);
    QFuture<QJsonObject> future = waiter.requestPairing(QStringLiteral("127.0.0.1"), port, QStringLiteral("1"));
    if (somethingListens) {
        QSignalSpy accepted(&silent, &QWebSocketServer::newConnection);
        QVERIFY(accepted.wait(5000));
        QTest::qWait(20);
        QVERIFY(!future.isFinished());
        clock.advance(WsChannel::HANDSHAKE_TIMEOUT_MS);
    }
    QTRY_VERIFY(future.isFinished());
    try {
        future.waitForFinished();
        QFAIL("the pairing did not fail");
    } catch (const TextException &failure) {
        QCOMPARE(failure.message(), QStringLiteral("Касса не отвечает"));
        QCOMPARE(failure.description(), QStringLiteral("Проверьте адрес и порт: 127.0.0.1:%1").arg(port));
    }
}

void TestWsChannel::dialsSeveralAddressesAtOnce()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel hub(&network, nullptr, &clock);
    hub.setIdentity(identity(HUB, TOKEN, true));
    const quint16 port = hub.listen(freePortRange(WsChannel::LISTEN_ATTEMPTS));
    WsChannel link(&network, nullptr, &clock);
    link.setIdentity(identity(LINK, QString()));
    QSignalSpy up(&link, &ILocalChannel::peerUp);

    // Only 127.0.0.1 is served; the others refuse. Six addresses, four dialled.
    link.connectToPeer(hubPresence(port, {"127.0.0.2", "127.0.0.3", "127.0.0.1", "127.0.0.4", "127.0.0.5",
                                          "127.0.0.6"}));
    QCOMPARE(network.dialled, QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.1", "127.0.0.4"}));
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=connect id=\"tr-hub\" target=")), 4);
    QVERIFY(up.wait(5000));
    QTest::qWait(50);
    settle();
    QCOMPARE(up.count(), 1);
    QVERIFY(link.hasPeer(HUB));
    QVERIFY(!log.contains(QStringLiteral("op=reconnect")));
    QCOMPARE(network.dialled.size(), 4);
}

void TestWsChannel::redialBacksOffThenKeepsDialling()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel link(&network, nullptr, &clock);
    link.setIdentity(identity(LINK, QString()));
    link.connectToPeer(hubPresence(freePortRange(1), {"127.0.0.1", "127.0.0.2"}));
    QCOMPARE(network.dialled.size(), 2);

    const QList<int> delays{5000, 10000, 20000, 40000, 60000, 60000};
    for (int attempt = 1; attempt <= delays.size(); ++attempt) {
        const int delay = delays.at(attempt - 1);
        // Planned once per dial, when its last socket is gone.
        QTRY_COMPARE(log.count(QStringLiteral("attempt=%1 delay-ms=").arg(attempt)), 1);
        QVERIFY(log.contains(QStringLiteral("[SYNC][WS] op=reconnect id=\"tr-hub\" attempt=%1 delay-ms=%2")
                                 .arg(attempt)
                                 .arg(delay)));
        settle();
        QCOMPARE(clock.nextDueIn(), qint64(delay));
        clock.advance(delay - 1);
        QCOMPARE(network.dialled.size(), 2 * attempt);
        clock.advance(1);
        QCOMPARE(network.dialled.size(), 2 * (attempt + 1));
    }
    QTRY_COMPARE(log.count(QStringLiteral("[SYNC][WS] op=reconnect id=\"tr-hub\" status=give-up")), 1);

    // The series is over, but the hub is still dialled at its last interval, for as long as it stays
    // away; the give-up is told once. The next redial is planned when the dial's last socket is gone,
    // and its handshake time-out with it.
    const auto redialPlanned = [&] {
        settle();
        return clock.nextDueIn() == 60000;
    };
    for (int redial = 1; redial <= 60; ++redial) {
        QTRY_VERIFY(redialPlanned());
        clock.advance(60000);
        QCOMPARE(network.dialled.size(), 14 + 2 * redial);
    }
    QTRY_VERIFY(redialPlanned());
    QCOMPARE(log.count(QStringLiteral("status=give-up")), 1);
    QCOMPARE(log.count(QStringLiteral("op=reconnect id=\"tr-hub\" attempt=")), 6);

    // A new series starts on demand.
    link.reconnectAll();
    QCOMPARE(network.dialled.size(), 136);
    QTRY_VERIFY(log.count(QStringLiteral("attempt=1 delay-ms=5000")) == 2);
}

void TestWsChannel::unansweredPingsDropThePeer()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    Pair pair;
    QVERIFY(connectPair(pair, clock, network));
    QSignalSpy down(pair.link.get(), &ILocalChannel::peerDown);
    QSignalSpy up(pair.link.get(), &ILocalChannel::peerUp);

    // Peers that answer stay, tick after tick.
    for (int tick = 0; tick < 4; ++tick) {
        clock.advance(WsChannel::PING_INTERVAL_MS);
        QTest::qWait(50);
    }
    QVERIFY(pair.link->hasPeer(HUB));
    QCOMPARE(down.count(), 0);

    // Three ticks with no chance to answer: dropped at the third.
    clock.advance(2 * WsChannel::PING_INTERVAL_MS);
    QVERIFY(pair.link->hasPeer(HUB));
    clock.advance(WsChannel::PING_INTERVAL_MS);
    QCOMPARE(down.count(), 1);
    QCOMPARE(log.count(QStringLiteral("[SYNC][WS] op=ping id=\"tr-hub\" status=closing")), 1);
    QVERIFY(log.contains(QStringLiteral("op=reconnect id=\"tr-hub\" attempt=1 delay-ms=5000")));

    // The hub is still there: the planned redial brings it back.
    clock.advance(WsChannel::RETRY_BASE_MS);
    QVERIFY(up.wait(5000));
    QVERIFY(pair.link->hasPeer(HUB));
}

void TestWsChannel::probeDropsPeerThatDoesNotAnswer()
{
    ManualClock clock;
    LoopbackNetwork network;
    Pair pair;
    QVERIFY(connectPair(pair, clock, network));
    QSignalSpy down(pair.link.get(), &ILocalChannel::peerDown);

    // One that answers the probe stays.
    pair.link->probePeers();
    QTest::qWait(50);
    clock.advance(WsChannel::RECHECK_DELAY_MS);
    QVERIFY(pair.link->hasPeer(HUB));

    // One that cannot answer within the recheck delay is dropped.
    pair.link->probePeers();
    clock.advance(WsChannel::RECHECK_DELAY_MS);
    QCOMPARE(down.count(), 1);
    QVERIFY(!pair.link->hasPeer(HUB));
}

void TestWsChannel::identityChangeIsAnnounced()
{
    ManualClock clock;
    LoopbackNetwork network;
    Pair pair;
    QVERIFY(connectPair(pair, clock, network));
    QSignalSpy info(pair.hub.get(), &ILocalChannel::peerInfo);

    pair.link->setIdentity(identity(LINK, QString(), false, QStringLiteral("Зал 2")));
    QVERIFY(info.wait(5000));
    QCOMPARE(info.first().first().value<PeerPresence>().name, QStringLiteral("Зал 2"));
    QVERIFY(pair.hub->hasPeer(LINK));
}

void TestWsChannel::nothingIsDialledWithoutWhatADialNeeds()
{
    RecordedLog log;
    ManualClock clock;
    LoopbackNetwork network;
    WsChannel link(&network, nullptr, &clock);
    const quint16 port = freePortRange(1);

    link.connectToPeer(hubPresence(port)); // no identity yet
    link.setIdentity(identity(LINK, QString()));
    PeerPresence self = hubPresence(port);
    self.uuid = LINK;
    link.connectToPeer(self);
    PeerPresence noToken = hubPresence(port);
    noToken.ws_token.clear();
    link.connectToPeer(noToken);
    PeerPresence noPort = hubPresence(0);
    noPort.uuid = QStringLiteral("tr-2");
    link.connectToPeer(noPort);
    PeerPresence noLan = hubPresence(port, {});
    noLan.uuid = QStringLiteral("tr-3");
    link.connectToPeer(noLan);

    QVERIFY(network.dialled.isEmpty());
    QCOMPARE(clock.nextDueIn(), qint64(-1));
    link.reconnectAll();
    QVERIFY(network.dialled.isEmpty());
    QVERIFY(!log.contains(QStringLiteral("op=reconnect")));
}

void TestWsChannel::stopForgetsEverything()
{
    ManualClock clock;
    LoopbackNetwork network;
    Pair pair;
    QVERIFY(connectPair(pair, clock, network));
    QSignalSpy linkDown(pair.link.get(), &ILocalChannel::peerDown);
    QSignalSpy hubDown(pair.hub.get(), &ILocalChannel::peerDown);

    pair.link->stop();
    QVERIFY(!pair.link->hasPeer(HUB));
    QCOMPARE(linkDown.count(), 0);
    QVERIFY(hubDown.wait(5000)); // the hub sees the link go
    settle();
    pair.hub->stop();
    QCOMPARE(pair.hub->listenPort(), quint16(0));
    settle();
    QCOMPARE(clock.activeTimers(), 0);
    const int dialled = network.dialled.size();
    clock.advance(3600000);
    QCOMPARE(network.dialled.size(), dialled);

    // The hub listens again after a stop.
    QVERIFY(pair.hub->listen(pair.port));
}

QTEST_GUILESS_MAIN(TestWsChannel)
#include "tst_wschannel.moc"
