#include "services/syncdb/local/brokertopics.h"
#include "services/syncdb/local/lanaddress.h"
#include "services/syncdb/local/peerpresence.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace LocalSync;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QList<LanAddress> lan(const QStringList &entries)
{
    QList<LanAddress> list;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u'/');
        list.append(LanAddress{parts.value(0), parts.value(1).toInt()});
    }
    return list;
}

} // namespace

class TestPeerPresence : public QObject
{
    Q_OBJECT
private slots:
    void readsVersionTwoOnly_data();
    void readsVersionTwoOnly();
    void readsPort_data();
    void readsPort();
    void keepsUsableLanEntries();
    void mistypedFieldsFallBack();
    void roundTrip();
    void usableAddresses_data();
    void usableAddresses();
    void dialOrder_data();
    void dialOrder();
    void prefixMasks();
    void presenceTopicParsing_data();
    void presenceTopicParsing();
    void topicBuilders();
    void idsThatWouldWidenTopicsAreRefused_data();
    void idsThatWouldWidenTopicsAreRefused();
};

void TestPeerPresence::readsVersionTwoOnly_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("uuid");
    QTest::newRow("no version") << QByteArray(R"({"uuid":"wt-1"})") << QString();
    QTest::newRow("version 1") << QByteArray(R"({"v":1,"uuid":"wt-1"})") << QString();
    QTest::newRow("version as text") << QByteArray(R"({"v":"2","uuid":"wt-1"})") << QString();
    QTest::newRow("version 2.5") << QByteArray(R"({"v":2.5,"uuid":"wt-1"})") << QString();
    QTest::newRow("version 2.0") << QByteArray(R"({"v":2.0,"uuid":"wt-1"})") << QStringLiteral("wt-1");
    QTest::newRow("version 2") << QByteArray(R"({"v":2,"uuid":"wt-1"})") << QStringLiteral("wt-1");
}

void TestPeerPresence::readsVersionTwoOnly()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, uuid);
    const PeerPresence presence = PeerPresence::fromJson(json(record.constData()));
    QCOMPARE(presence.uuid, uuid);
    if (uuid.isEmpty())
        QCOMPARE(presence, PeerPresence());
}

void TestPeerPresence::readsPort_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("port");
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0;
    QTest::newRow("too large") << QByteArray("65536") << 0;
    QTest::newRow("text") << QByteArray(R"("3000")") << 0;
    QTest::newRow("fraction") << QByteArray("3000.5") << 0;
    QTest::newRow("lowest") << QByteArray("1") << 1;
    QTest::newRow("highest") << QByteArray("65535") << 65535;
}

void TestPeerPresence::readsPort()
{
    QFETCH(QByteArray, value);
    QFETCH(int, port);
    const QByteArray record = R"({"v":2,"uuid":"tr-1","ws_port":)" + value + "}";
    QCOMPARE(int(PeerPresence::fromJson(json(record.constData())).ws_port), port);
}

void TestPeerPresence::keepsUsableLanEntries()
{
    const PeerPresence presence = PeerPresence::fromJson(json(R"({"v":2,"uuid":"tr-1","lan":[
        {"ip":"192.168.1.7","prefix":24},
        {"ip":"192.168.1.8","prefix":33},
        {"ip":"192.168.1.9","prefix":-1},
        {"ip":"192.168.1.10"},
        {"ip":"169.254.3.4","prefix":16},
        {"ip":"224.0.0.1","prefix":4},
        {"ip":"239.1.1.1","prefix":8},
        {"ip":"fe80::1","prefix":64},
        {"ip":"hub.local","prefix":24},
        "10.0.0.1",
        {"ip":"127.0.0.1","prefix":8},
        {"ip":"10.1.2.3","prefix":0},
        {"ip":"192.168.1.7","prefix":24}
    ]})"));
    QCOMPARE(presence.lan, lan({"192.168.1.7/24", "127.0.0.1/8", "10.1.2.3/0", "192.168.1.7/24"}));
}

void TestPeerPresence::mistypedFieldsFallBack()
{
    const PeerPresence presence = PeerPresence::fromJson(json(
        R"({"v":2,"uuid":"tr-1","version_code":144,"terminal_user_id":"5","is_master":1,"name":null,"lan":{}})"));
    QCOMPARE(presence.uuid, QStringLiteral("tr-1"));
    QCOMPARE(presence.version_code, QString());
    QCOMPARE(presence.terminal_user_id, -1);
    QCOMPARE(presence.is_master, false);
    QCOMPARE(presence.name, QString());
    QVERIFY(presence.lan.isEmpty());
}

void TestPeerPresence::roundTrip()
{
    PeerPresence presence;
    presence.uuid = QStringLiteral("tr-8c1d");
    presence.instance = QStringLiteral("i-1");
    presence.connection = QStringLiteral("c-1");
    presence.terminal_user_id = 3;
    presence.is_master = true;
    presence.name = QStringLiteral("Касса 1");
    presence.type = QStringLiteral("cashier");
    presence.point_uuid = QStringLiteral("p-1");
    presence.version_code = QStringLiteral("144");
    presence.ws_port = 3002;
    presence.ws_token = QString(64, u'a');
    presence.lan = lan({"192.168.1.3/24", "10.0.0.3/8"});

    const QJsonObject written = presence.toJson();
    QCOMPARE(written.size(), 13);
    QCOMPARE(written.value(QLatin1StringView("v")).toInt(), 2);
    QCOMPARE(PeerPresence::fromJson(written), presence);

    // Every key is written, also for an empty record.
    QCOMPARE(PeerPresence().toJson().size(), 13);
}

void TestPeerPresence::usableAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("usable");
    QTest::newRow("private") << "192.168.1.7" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("any") << "0.0.0.0" << true;
    QTest::newRow("link-local low") << "169.254.0.1" << false;
    QTest::newRow("link-local high") << "169.254.255.254" << false;
    QTest::newRow("beside link-local") << "169.255.0.1" << true;
    QTest::newRow("multicast low") << "224.0.0.1" << false;
    QTest::newRow("multicast high") << "239.255.255.255" << false;
    QTest::newRow("above multicast") << "240.0.0.1" << true;
    QTest::newRow("ipv6") << "fe80::1" << false;
    QTest::newRow("ipv6 loopback") << "::1" << false;
    QTest::newRow("null") << "" << false;
}

void TestPeerPresence::usableAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, usable);
    QCOMPARE(isUsableIPv4(QHostAddress(address)), usable);
}

void TestPeerPresence::dialOrder_data()
{
    QTest::addColumn<QStringList>("peer");
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("same subnet first, duplicates and link-local gone")
        << QStringList{"10.0.0.5/8", "192.168.1.7/24", "192.168.1.7/24", "169.254.1.1/16"}
        << QStringList{"192.168.1.3/24"} << QStringList{"192.168.1.7", "10.0.0.5"};
    QTest::newRow("own prefix 0 makes nothing near")
        << QStringList{"10.0.0.5/8", "192.168.1.7/24"} << QStringList{"192.168.1.3/0"}
        << QStringList{"10.0.0.5", "192.168.1.7"};
    QTest::newRow("the own mask decides, not the peer's")
        << QStringList{"10.1.0.5/8", "192.168.2.7/16"} << QStringList{"192.168.1.3/16"}
        << QStringList{"192.168.2.7", "10.1.0.5"};
    QTest::newRow("not an address, empty, loopback far")
        << QStringList{"hub.local/24", "/24", "127.0.0.1/8", "192.168.1.7/24"} << QStringList{"192.168.1.3/24"}
        << QStringList{"192.168.1.7", "127.0.0.1"};
    QTest::newRow("no own addresses") << QStringList{"192.168.1.7/24"} << QStringList{}
                                      << QStringList{"192.168.1.7"};
}

void TestPeerPresence::dialOrder()
{
    QFETCH(QStringList, peer);
    QFETCH(QStringList, own);
    QFETCH(QStringList, order);
    QCOMPARE(orderPeerAddresses(lan(peer), lan(own)), order);
}

void TestPeerPresence::prefixMasks()
{
    QCOMPARE(prefixMask(-1), 0u);
    QCOMPARE(prefixMask(0), 0u);
    QCOMPARE(prefixMask(8), 0xFF000000u);
    QCOMPARE(prefixMask(24), 0xFFFFFF00u);
    QCOMPARE(prefixMask(32), 0xFFFFFFFFu);
    QCOMPARE(prefixMask(40), 0xFFFFFFFFu);
}

void TestPeerPresence::presenceTopicParsing_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("node");
    QTest::newRow("presence") << "acc/point/7/presence/abc" << "abc";
    QTest::newRow("deeper level") << "acc/point/7/presence/abc/x" << "";
    QTest::newRow("nothing after the root") << "acc/point/7/presence/" << "";
    QTest::newRow("direct topic") << "acc/point/7/to/abc" << "";
    QTest::newRow("other letter case") << "Acc/point/7/presence/abc" << "";
    QTest::newRow("other point") << "acc/point/70/presence/abc" << "";
    QTest::newRow("point topic") << "acc/point/7" << "";
}

void TestPeerPresence::presenceTopicParsing()
{
    QFETCH(QString, topic);
    QFETCH(QString, node);
    QCOMPARE(presenceUuidFromTopic(QStringLiteral("acc/point/7"), topic), node);
}

void TestPeerPresence::topicBuilders()
{
    const QString prefix = pointTopic(QStringLiteral("acc"), 7);
    QCOMPARE(prefix, QStringLiteral("acc/point/7"));
    QCOMPARE(presenceFilter(prefix), QStringLiteral("acc/point/7/presence/+"));
    QCOMPARE(presenceTopic(prefix, QStringLiteral("wt-1")), QStringLiteral("acc/point/7/presence/wt-1"));
    QCOMPARE(directTopic(prefix, QStringLiteral("wt-1")), QStringLiteral("acc/point/7/to/wt-1"));
    // A placeholder in the account is text, not a slot for the point id.
    QCOMPARE(pointTopic(QStringLiteral("a%1"), 7), QStringLiteral("a%1/point/7"));
}

void TestPeerPresence::idsThatWouldWidenTopicsAreRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << "";
    QTest::newRow("level separator") << "acc/other";
    QTest::newRow("single-level wildcard") << "+";
    QTest::newRow("multi-level wildcard") << "wt-#";
}

void TestPeerPresence::idsThatWouldWidenTopicsAreRefused()
{
    QFETCH(QString, id);
    QVERIFY(!isTopicLevel(id));
    QCOMPARE(pointTopic(id, 7), QString());
    QCOMPARE(presenceTopic(QStringLiteral("acc/point/7"), id), QString());
    QCOMPARE(directTopic(QStringLiteral("acc/point/7"), id), QString());
}

QTEST_GUILESS_MAIN(TestPeerPresence)
#include "tst_peerpresence.moc"
