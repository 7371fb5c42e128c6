#include "services/logs/writelog.h"
#include "shared/devicerecord.h"
#include "shared/devicesearcher.h"
#include "shared/networkdevicescanner.h"
#include "shared/networkutils.h"

#include "recordedlog.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QThreadPool>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using NetworkUtils::LocalInterface;

namespace {

const QNetworkInterface::InterfaceFlags kUpRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;

QNetworkAddressEntry entry(const QString &ip, const QString &mask)
{
    QNetworkAddressEntry e;
    e.setIp(QHostAddress(ip));
    e.setNetmask(QHostAddress(mask));
    return e;
}

LocalInterface makeInterface(const QString &name, QNetworkInterface::InterfaceFlags flags,
                             QNetworkInterface::InterfaceType type, const QList<QNetworkAddressEntry> &entries)
{
    return LocalInterface{name, flags, type, entries};
}

// The interfaces the code under test sees while it lives.
class FakeInterfaces
{
public:
    explicit FakeInterfaces(const QList<LocalInterface> &list)
    {
        NetworkUtils::setInterfaceSource([list] { return list; });
    }
    ~FakeInterfaces() { NetworkUtils::setInterfaceSource({}); }
};

// A loopback port where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// A loopback listener whose accept queue is full: further connection attempts get no answer at all.
class SilentHost
{
public:
    SilentHost()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // One connection fills the queue; a second one waits unanswered to be sure.
        for (int i = 0; i < 2; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            if (i > 0)
                ::fcntl(client, F_SETFL, O_NONBLOCK);
            ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address);
            m_clients.append(client);
        }
    }
    ~SilentHost()
    {
        for (int client : m_clients)
            ::close(client);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    QList<int> m_clients;
};

QStringList recordKeys(const QList<QList<QVariant>> &signals_)
{
    QStringList keys;
    for (const QList<QVariant> &arguments : signals_) {
        const QJsonObject record = arguments.at(0).toJsonObject();
        keys.append(record.value("connectionType").toString() == QLatin1String("ip")
                        ? QStringLiteral("%1:%2").arg(record.value("ip").toString()).arg(record.value("port").toInt())
                        : record.value("macAddress").toString());
    }
    return keys;
}

} // namespace

class TestDeviceSearch : public QObject
{
    Q_OBJECT

private slots:
    void octetArithmetic_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next") << "next" << "10.0.0.254" << "" << "10.0.0.255";
        QTest::newRow("next carries") << "next" << "10.0.0.255" << "" << "10.0.1.0";
        QTest::newRow("next carries twice") << "next" << "10.255.255.255" << "" << "11.0.0.0";
        QTest::newRow("next after the last") << "next" << "255.255.255.255" << "" << "";
        QTest::newRow("next of IPv6") << "next" << "::1" << "" << "";
        QTest::newRow("next of nothing") << "next" << "" << "" << "";
        QTest::newRow("network") << "network" << "192.168.1.77" << "255.255.255.0" << "192.168.1.0";
        QTest::newRow("network of a short text") << "network" << "10.1" << "255.255.255.255" << "10.1.0.0";
        QTest::newRow("merge") << "merge" << "0.0.0.15" << "192.168.1.0" << "192.168.1.15";
        QTest::newRow("merge keeps set octets") << "merge" << "10.0.3.0" << "192.168.1.7" << "10.168.3.7";
        QTest::newRow("parse keeps the low byte") << "parse" << "1.2.3.300" << "" << "1.2.3.44";
        QTest::newRow("parse of letters") << "parse" << "a.b.7.x" << "" << "0.0.7.0";
        QTest::newRow("parse of nothing") << "parse" << "" << "" << "0.0.0.0";
        QTest::newRow("parse of two parts") << "parse" << "4.5" << "" << "4.5.0.0";
    }

    void octetArithmetic()
    {
        QFETCH(QString, function);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QString actual;
        if (function == QLatin1String("next")) {
            const QHostAddress next = NetworkUtils::nextAddress(QHostAddress(a));
            actual = next.isNull() ? QString() : next.toString();
        } else if (function == QLatin1String("network")) {
            actual = NetworkUtils::networkAddress(a, b);
        } else if (function == QLatin1String("merge")) {
            actual = NetworkUtils::mergeIpv4(a, b);
        } else {
            std::array<quint8, 4> octets{9, 9, 9, 9};
            NetworkUtils::parseIpv4(a, octets);
            actual = NetworkUtils::ipv4ToString(octets);
        }
        QCOMPARE(actual, expected);
    }

    void localAddressesAndDescription()
    {
        const FakeInterfaces fake({
            makeInterface("lo", kUpRunning | QNetworkInterface::IsLoopBack, QNetworkInterface::Loopback,
                          {entry("127.0.0.1", "255.0.0.0")}),
            // Up but not running still counts.
            makeInterface("eth0", QNetworkInterface::IsUp, QNetworkInterface::Ethernet,
                          {entry("192.168.1.7", "255.255.255.0"), entry("fe80::1", "ffff:ffff:ffff:ffff::")}),
            makeInterface("wlan0", kUpRunning, QNetworkInterface::Wifi,
                          {entry("169.254.10.20", "255.255.0.0"), entry("224.0.0.5", "255.255.255.0")}),
            makeInterface("ppp0", kUpRunning, QNetworkInterface::Ppp, {entry("10.8.0.2", "255.255.255.0")}),
            makeInterface("vnet", kUpRunning, QNetworkInterface::Virtual, {entry("10.9.0.2", "255.255.255.0")}),
            makeInterface("eth1", QNetworkInterface::IsRunning, QNetworkInterface::Ethernet,
                          {entry("172.16.0.2", "255.255.0.0")}),
        });

        const QJsonArray info = NetworkUtils::networkInfo();
        QStringList described;
        for (const QJsonValue &value : info)
            described.append(QStringLiteral("%1 %2 %3").arg(value["name"].toString(), value["ip"].toString(),
                                                               value["mask"].toString()));
        QCOMPARE(described, (QStringList{"eth0 192.168.1.7 255.255.255.0", "wlan0 169.254.10.20 255.255.0.0",
                                         "wlan0 224.0.0.5 255.255.255.0"}));
        QCOMPARE(NetworkUtils::localIpv4Addresses(), (QStringList{"192.168.1.7", "10.8.0.2", "10.9.0.2"}));

        QCOMPARE(NetworkUtils::findLocalSubnetAddress({"10.1.1.1", "not an address", "192.168.1.50"}),
                 QStringLiteral("192.168.1.50"));
        QCOMPARE(NetworkUtils::findLocalSubnetAddress({"172.16.5.5", "127.0.0.9"}), QString());
        QCOMPARE(NetworkUtils::findLocalSubnetAddress({}), QString());
    }

    void onlyLoopback()
    {
        const FakeInterfaces fake({makeInterface("lo", kUpRunning | QNetworkInterface::IsLoopBack,
                                                 QNetworkInterface::Loopback, {entry("127.0.0.1", "255.0.0.0")})});
        QVERIFY(NetworkUtils::networkInfo().isEmpty());
        QVERIFY(NetworkUtils::localIpv4Addresses().isEmpty());
        DeviceSearcher searcher;
        QCOMPARE(searcher.rangeLocal(), QString());
    }

    void deviceTypes_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("type");
        for (int port : {5555, 555, 4778})
            QTest::addRow("%d", port) << port << QStringLiteral("Ккт");
        for (int port : {9100, 6001})
            QTest::addRow("%d", port) << port << QStringLiteral("Принтер");
        for (int port : {8888, 4001})
            QTest::addRow("%d", port) << port << QStringLiteral("Эквайринг");
        QTest::newRow("80") << 80 << QStringLiteral("Неизвестное устройство");
    }

    void deviceTypes()
    {
        QFETCH(int, port);
        QFETCH(QString, type);
        const QJsonObject record = DeviceRecordBuilder().makeRecord(QHostAddress("10.0.0.5"), port);
        QCOMPARE(record, (QJsonObject{{"ip", "10.0.0.5"}, {"port", port}, {"macAddress", "48:00:44:44:66:55"},
                                      {"type", type}}));
    }

    void subnetHosts_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("/24") << "192.168.5.20" << "255.255.255.0" << 254 << "192.168.5.1" << "192.168.5.254";
        QTest::newRow("/16 cut to its /24") << "10.1.2.3" << "255.255.0.0" << 254 << "10.1.2.1" << "10.1.2.254";
        QTest::newRow("/22 kept") << "10.1.6.3" << "255.255.252.0" << 1022 << "10.1.4.1" << "10.1.7.254";
        QTest::newRow("/30") << "10.0.0.6" << "255.255.255.252" << 2 << "10.0.0.5" << "10.0.0.6";
        QTest::newRow("/31") << "10.0.0.6" << "255.255.255.254" << 0 << "" << "";
        QTest::newRow("/32") << "10.0.0.6" << "255.255.255.255" << 0 << "" << "";
        QTest::newRow("link-local") << "169.254.3.4" << "255.255.255.0" << 0 << "" << "";
        QTest::newRow("IPv6") << "fe80::1" << "ffff:ffff:ffff:ffff::" << 0 << "" << "";
    }

    void subnetHosts()
    {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QList<QHostAddress> hosts = DeviceSearcher::subnetHosts(QHostAddress(ip), QHostAddress(mask));
        QCOMPARE(hosts.size(), count);
        if (count > 0) {
            QCOMPARE(hosts.first().toString(), first);
            QCOMPARE(hosts.last().toString(), last);
        }
    }

    void interfaceFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("scanned");
        const int upRunning = int(kUpRunning);
        QTest::newRow("ethernet") << "eth0" << upRunning << int(QNetworkInterface::Ethernet) << true;
        QTest::newRow("wifi") << "wlan0" << upRunning << int(QNetworkInterface::Wifi) << true;
        QTest::newRow("unknown type") << "enx1" << upRunning << int(QNetworkInterface::Unknown) << true;
        QTest::newRow("not running") << "eth0" << int(QNetworkInterface::IsUp) << int(QNetworkInterface::Ethernet) << false;
        QTest::newRow("down") << "eth0" << int(QNetworkInterface::IsRunning) << int(QNetworkInterface::Ethernet) << false;
        QTest::newRow("loopback flag") << "eth0" << int(kUpRunning | QNetworkInterface::IsLoopBack)
                                       << int(QNetworkInterface::Ethernet) << false;
        QTest::newRow("point to point") << "eth0" << int(kUpRunning | QNetworkInterface::IsPointToPoint)
                                        << int(QNetworkInterface::Ethernet) << false;
        for (const char *prefix : {"pdp_ip", "utun", "ipsec", "awdl", "llw", "rmnet", "ccmni", "tun", "tap", "ppp",
                                   "bridge", "docker"})
            QTest::addRow("%s prefix", prefix) << QString::fromLatin1(prefix) + "0" << upRunning
                                                << int(QNetworkInterface::Ethernet) << false;
        QTest::newRow("prefix case differs") << "Docker0" << upRunning << int(QNetworkInterface::Ethernet) << true;
        QTest::newRow("virtual type") << "vnet0" << upRunning << int(QNetworkInterface::Virtual) << false;
    }

    void interfaceFilter()
    {
        QFETCH(QString, name);
        QFETCH(int, flags);
        QFETCH(int, type);
        QFETCH(bool, scanned);
        const FakeInterfaces fake({makeInterface(name, QNetworkInterface::InterfaceFlags(flags),
                                                 QNetworkInterface::InterfaceType(type),
                                                 {entry("192.168.7.9", "255.255.255.0")})});
        RecordedLog log;
        DeviceSearcher searcher;
        searcher.setRangeIP();
        QCOMPARE(searcher.rangeHosts().size(), scanned ? 254 : 0);
        QCOMPARE(log.count(QStringLiteral("[NETWORK] op=scan-range hosts=%1").arg(scanned ? 254 : 0), LogLevel::Debug), 1);
    }

    void sharedSubnetsCountOnce()
    {
        const FakeInterfaces fake({
            makeInterface("eth0", kUpRunning, QNetworkInterface::Ethernet, {entry("10.0.0.2", "255.255.255.248")}),
            makeInterface("wlan0", kUpRunning, QNetworkInterface::Wifi,
                          {entry("10.0.0.3", "255.255.255.248"), entry("10.0.1.1", "255.255.255.252")}),
        });
        DeviceSearcher searcher;
        searcher.setRangeIP();
        QStringList hosts;
        for (const QHostAddress &host : searcher.rangeHosts())
            hosts.append(host.toString());
        QCOMPARE(hosts, (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6",
                                     "10.0.1.1", "10.0.1.2"}));
    }

    void rangeLocal()
    {
        const FakeInterfaces fake({
            makeInterface("eth0", kUpRunning, QNetworkInterface::Ethernet, {entry("10.0.0.2", "255.255.255.0")}),
            makeInterface("wlan0", kUpRunning, QNetworkInterface::Wifi, {entry("192.168.5.20", "255.255.0.0")}),
        });
        DeviceSearcher searcher;
        QCOMPARE(searcher.rangeLocal(), QStringLiteral("192.168.5.0-192.168.5.255"));
    }

    void probeFindsListenersInPortOrder()
    {
        QTcpServer first;
        QTcpServer second;
        QVERIFY(first.listen(QHostAddress::LocalHost));
        QVERIFY(second.listen(QHostAddress::LocalHost));
        const quint16 refused = closedPort();
        NetworkDeviceScanner scanner({QHostAddress("127.0.0.1"), QHostAddress("127.0.0.2")},
                                     {second.serverPort(), refused, first.serverPort()});
        QSignalSpy devices(&scanner, &NetworkDeviceScanner::newDevice);
        QSignalSpy finished(&scanner, &NetworkDeviceScanner::finished);
        scanner.start();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(recordKeys(devices), (QStringList{QStringLiteral("127.0.0.1:%1").arg(second.serverPort()),
                                                   QStringLiteral("127.0.0.1:%1").arg(first.serverPort())}));
        const QJsonObject record = devices.first().first().toJsonObject();
        QCOMPARE(record.value("connectionType").toString(), QStringLiteral("ip"));
        QVERIFY(record.value("port").isDouble());
        QCOMPARE(record.value("type").toString(), QStringLiteral("Неизвестное устройство"));
        QCOMPARE(finished.count(), 1);
    }

    void emptyProbeListFinishesAtOnce_data()
    {
        QTest::addColumn<bool>("noHosts");
        QTest::newRow("no hosts") << true;
        QTest::newRow("no ports") << false;
    }

    void emptyProbeListFinishesAtOnce()
    {
        QFETCH(bool, noHosts);
        RecordedLog log;
        NetworkDeviceScanner scanner(noHosts ? QList<QHostAddress>{} : QList<QHostAddress>{QHostAddress::LocalHost},
                                     noHosts ? QList<int>{80} : QList<int>{});
        QSignalSpy finished(&scanner, &NetworkDeviceScanner::finished);
        scanner.start();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(log.count(QStringLiteral("[NETWORK] op=scan status=error reason=addresses-empty"), LogLevel::Warning), 1);
        QVERIFY(scanner.findChildren<QTcpSocket *>().isEmpty());
    }

    void aSilentHostIsGivenUp()
    {
        SilentHost silent;
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        NetworkDeviceScanner scanner({QHostAddress::LocalHost}, {silent.port(), listening.serverPort()});
        QSignalSpy devices(&scanner, &NetworkDeviceScanner::newDevice);
        QSignalSpy finished(&scanner, &NetworkDeviceScanner::finished);
        scanner.start();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(recordKeys(devices), QStringList{QStringLiteral("127.0.0.1:%1").arg(listening.serverPort())});
    }

    void stopMidAttemptThenStartAgain()
    {
        SilentHost silent;
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        NetworkDeviceScanner scanner({QHostAddress::LocalHost}, {listening.serverPort(), silent.port()});
        QSignalSpy devices(&scanner, &NetworkDeviceScanner::newDevice);
        QSignalSpy finished(&scanner, &NetworkDeviceScanner::finished);
        scanner.start();
        QTRY_COMPARE(devices.count(), 1);
        // Now waiting on the silent host.
        scanner.stop();
        QVERIFY(QTest::qWaitFor([&] { return scanner.findChildren<QTcpSocket *>().isEmpty(); }));
        QCOMPARE(finished.count(), 0);

        scanner.start();
        QTRY_COMPARE(finished.count(), 1);
        // Begun again with the first pair.
        QCOMPARE(devices.count(), 2);
    }

    void repeatedStart()
    {
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        SilentHost silent;
        NetworkDeviceScanner scanner({QHostAddress::LocalHost}, {silent.port(), listening.serverPort()});
        QSignalSpy devices(&scanner, &NetworkDeviceScanner::newDevice);
        QSignalSpy finished(&scanner, &NetworkDeviceScanner::finished);
        scanner.start();
        // During the attempt: ignored, one attempt at a time.
        scanner.start();
        QCOMPARE(scanner.findChildren<QTcpSocket *>().size(), 1);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(devices.count(), 1);

        // After the last pair: a new run over the same pairs, never past the list.
        scanner.start();
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(devices.count(), 2);
    }

    void searcherOverLoopbackHosts()
    {
        QThreadPool::globalInstance()->setMaxThreadCount(8);
        // 127.0.0.1 to 127.0.0.6: six hosts, shared out one each; two probes get none and finish at once.
        const FakeInterfaces fake({makeInterface("eth0", kUpRunning, QNetworkInterface::Ethernet,
                                                 {entry("127.0.0.3", "255.255.255.248")})});
        QTcpServer printer;
        QVERIFY(printer.listen(QHostAddress("127.0.0.4")));
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress("127.0.0.1")));
        RecordedLog log;
        DeviceSearcher searcher({printer.serverPort(), other.serverPort(), closedPort()});
        QSignalSpy records(&searcher, &DeviceSearcher::deviceSearched);
        QSignalSpy finished(&searcher, &DeviceSearcher::finished);
        QSignalSpy started(&searcher, &DeviceSearcher::started);
        QSignalSpy changed(&searcher, &DeviceSearcher::isStartChanged);

        searcher.start();
        QVERIFY(searcher.isStart());
        QCOMPARE(started.count(), 1);
        QCOMPARE(changed.count(), 1);
        QThread *worker = searcher.findChild<QThread *>();
        QVERIFY(worker);
        QCOMPARE(worker->objectName(), QStringLiteral("device-searcher"));
        // A second start while searching is ignored.
        searcher.start();
        QCOMPARE(started.count(), 1);
        QCOMPARE(searcher.findChildren<QThread *>().size(), 1);

        QTRY_COMPARE(finished.count(), 1);
        QStringList found = recordKeys(records);
        found.sort();
        QCOMPARE(found, (QStringList{QStringLiteral("127.0.0.1:%1").arg(other.serverPort()),
                                     QStringLiteral("127.0.0.4:%1").arg(printer.serverPort())}));
        QCOMPARE(log.count(QStringLiteral("reason=addresses-empty"), LogLevel::Warning), 2);

        // Bluetooth devices are announced once a search, keyed by address or else by name.
        records.clear();
        const auto discovered = [&](const QString &name, const QString &address) {
            QMetaObject::invokeMethod(&searcher, "onBluetoothDevice", Q_ARG(BluetoothDevice,
                                                                            (BluetoothDevice{name, address, "{}"})));
        };
        discovered("Printer", "00:11:22:33:44:55");
        discovered("Printer again", "00:11:22:33:44:55");
        discovered("Scale", "");
        discovered("Scale", "");
        QCOMPARE(records.count(), 2);
        QCOMPARE(records.first().first().toJsonObject(),
                 (QJsonObject{{"ip", ""}, {"port", ""}, {"macAddress", "00:11:22:33:44:55"},
                              {"connectionType", "bluetooth"}, {"type", "undefined"}}));

        QSignalSpy stopped(&searcher, &DeviceSearcher::stopped);
        searcher.stop();
        QVERIFY(!searcher.isStart());
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(changed.count(), 2);
        QVERIFY(searcher.rangeHosts().isEmpty());
        searcher.stop();
        QCOMPARE(stopped.count(), 1);

        // A new search forgets the Bluetooth devices seen.
        searcher.start();
        records.clear();
        discovered("Printer", "00:11:22:33:44:55");
        QCOMPARE(records.count(), 1);
        QTRY_COMPARE(finished.count(), 2);
        // The destructor ends the running search.
    }

    void noNetworkNoSearch()
    {
        const FakeInterfaces fake({makeInterface("docker0", kUpRunning, QNetworkInterface::Ethernet,
                                                 {entry("172.17.0.1", "255.255.0.0")})});
        DeviceSearcher searcher;
        QSignalSpy started(&searcher, &DeviceSearcher::started);
        QSignalSpy changed(&searcher, &DeviceSearcher::isStartChanged);
        searcher.start();
        QVERIFY(!searcher.isStart());
        QCOMPARE(started.count(), 0);
        QCOMPARE(changed.count(), 0);
        QVERIFY(searcher.findChildren<QThread *>().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"
