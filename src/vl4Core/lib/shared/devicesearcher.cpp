#include "devicesearcher.h"

#include "services/logs/writelog.h"
#include "shared/devicerecord.h"
#include "shared/networkdevicescanner.h"
#include "shared/networkutils.h"

#include <QNetworkInterface>
#include <QThread>
#include <QThreadPool>

namespace {

bool isScannableInterface(const NetworkUtils::LocalInterface &interface)
{
    const QNetworkInterface::InterfaceFlags flags = interface.flags;
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
        || flags.testFlag(QNetworkInterface::IsLoopBack) || flags.testFlag(QNetworkInterface::IsPointToPoint))
        return false;
    static const QStringList virtualPrefixes{"pdp_ip", "utun", "ipsec", "awdl", "llw",    "rmnet",
                                             "ccmni",  "tun",  "tap",   "ppp",  "bridge", "docker"};
    for (const QString &prefix : virtualPrefixes)
        if (interface.name.startsWith(prefix))
            return false;
    return interface.type == QNetworkInterface::Ethernet || interface.type == QNetworkInterface::Wifi
           || interface.type == QNetworkInterface::Unknown;
}

} // namespace

DeviceSearcher::DeviceSearcher(QObject *parent) : DeviceSearcher(DevicePorts::all(), parent) {}

DeviceSearcher::DeviceSearcher(const QList<int> &ports, QObject *parent)
    : QObject(parent), devicePorts(ports), threadCount(QThreadPool::globalInstance()->maxThreadCount())
{
    connect(&bluetoothScanner, &VlBluetoothScanner::deviceDiscovered, this, &DeviceSearcher::onBluetoothDevice);
    connect(this, &DeviceSearcher::started, &bluetoothScanner, &VlBluetoothScanner::start);
}

DeviceSearcher::~DeviceSearcher()
{
    stop();
}

QList<QHostAddress> DeviceSearcher::subnetHosts(const QHostAddress &address, const QHostAddress &netmask)
{
    bool addressOk = false;
    bool maskOk = false;
    const quint32 ip = address.toIPv4Address(&addressOk);
    quint32 mask = netmask.toIPv4Address(&maskOk);
    if (!addressOk || !maskOk || (ip >> 16) == 0xA9FE)
        return {};
    if (~mask < 2)
        return {};
    if (quint64(~mask) + 1 > 1024)
        mask = 0xFFFFFF00u;
    const quint32 network = ip & mask;
    const quint32 broadcast = network | ~mask;
    QList<QHostAddress> list;
    list.reserve(int(broadcast - network - 1));
    for (quint32 host = network + 1; host < broadcast; ++host)
        list.append(QHostAddress(host));
    return list;
}

void DeviceSearcher::setRangeIP()
{
    hosts.clear();
    QSet<quint32> seen;
    for (const NetworkUtils::LocalInterface &interface : NetworkUtils::interfaces()) {
        if (!isScannableInterface(interface))
            continue;
        for (const QNetworkAddressEntry &entry : interface.entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            for (const QHostAddress &host : subnetHosts(entry.ip(), entry.netmask())) {
                if (!seen.contains(host.toIPv4Address())) {
                    seen.insert(host.toIPv4Address());
                    hosts.append(host);
                }
            }
        }
    }
    QString text;
    QDebug(&text).nospace() << "[NETWORK] op=scan-range hosts=" << hosts.size();
    writeLog(text, QStringLiteral("devicesearcher"), QStringLiteral("DeviceSearcher::setRangeIP"), 199, LogLevel::Debug);
}

void DeviceSearcher::start()
{
    if (m_isStart)
        return;
    seenBluetoothKeys.clear();
    setRangeIP();
    if (hosts.isEmpty())
        return;
    const int share = int((hosts.size() + threadCount - 1) / threadCount);
    finishedScanners = 0;
    workerThread = new QThread(this);
    workerThread->setObjectName(QStringLiteral("device-searcher"));
    workerThread->start(QThread::currentThread()->priority());
    for (int i = 0; i < threadCount; ++i) {
        const int from = qMin(int(hosts.size()), i * share);
        const int to = qMin(int(hosts.size()), (i + 1) * share);
        auto *scanner = new NetworkDeviceScanner(hosts.mid(from, to - from), devicePorts);
        scanner->moveToThread(workerThread);
        scanners.append(scanner);
        connect(scanner, &NetworkDeviceScanner::newDevice, this, [this](const QJsonObject &device) {
            emit deviceSearched(device);
        });
        connect(scanner, &NetworkDeviceScanner::finished, this, [this] {
            if (++finishedScanners == threadCount)
                emit finished();
        });
        QMetaObject::invokeMethod(scanner, &NetworkDeviceScanner::start, Qt::QueuedConnection);
    }
    m_isStart = true;
    emit started();
    emit isStartChanged();
}

void DeviceSearcher::stop()
{
    if (!m_isStart)
        return;
    bluetoothScanner.stop();
    for (NetworkDeviceScanner *scanner : std::as_const(scanners)) {
        QMetaObject::invokeMethod(scanner, &NetworkDeviceScanner::stop, Qt::BlockingQueuedConnection);
        // Late signals of this search must not reach a new one.
        scanner->disconnect(this);
        scanner->deleteLater();
    }
    scanners.clear();
    if (workerThread) {
        workerThread->quit();
        workerThread->wait();
        workerThread->deleteLater();
        workerThread = nullptr;
    }
    hosts.clear();
    m_isStart = false;
    emit stopped();
    emit isStartChanged();
}

QString DeviceSearcher::rangeLocal()
{
    QString preferred;
    for (const NetworkUtils::LocalInterface &interface : NetworkUtils::interfaces()) {
        for (const QNetworkAddressEntry &entry : interface.entries) {
            if (entry.ip().toString().contains(QLatin1String("192.168"))) {
                preferred = entry.ip().toString();
                break;
            }
        }
        if (!preferred.isEmpty())
            break;
    }
    QStringList parts = preferred.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QString();
    parts[3] = QStringLiteral("0");
    const QString first = parts.join(QLatin1Char('.'));
    parts[3] = QStringLiteral("255");
    return first + QLatin1Char('-') + parts.join(QLatin1Char('.'));
}

void DeviceSearcher::onBluetoothDevice(const BluetoothDevice &device)
{
    const QString key = device.address.isEmpty() ? device.name : device.address;
    if (seenBluetoothKeys.contains(key))
        return;
    seenBluetoothKeys.insert(key);
    emit deviceSearched(bluetoothDeviceRecord(device.address));
}
