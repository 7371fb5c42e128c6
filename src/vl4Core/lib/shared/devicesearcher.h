#pragma once

#include "shared/vlbluetoothscanner.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>

class NetworkDeviceScanner;
class QThread;

// Searches the local IPv4 networks for devices on their known ports, on a thread of its own, and
// Bluetooth beside it; every device found is announced once per search.
class DeviceSearcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isStart READ isStart NOTIFY isStartChanged)
public:
    explicit DeviceSearcher(QObject *parent = nullptr);
    // Probes the ports given instead of the device ports.
    DeviceSearcher(const QList<int> &ports, QObject *parent = nullptr);
    ~DeviceSearcher() override;

    bool isStart() const { return m_isStart; }
    QList<QHostAddress> rangeHosts() const { return hosts; }

    // The hosts strictly inside the subnet of the address; none for link-local, /31, /32 or what
    // is not IPv4; a subnet wider than /22 is cut to the /24 that holds the address.
    static QList<QHostAddress> subnetHosts(const QHostAddress &address, const QHostAddress &netmask);

signals:
    void started();
    void finished();
    void deviceSearched(QJsonObject device);
    void isStartChanged();
    void stopped();

public slots:
    // Ignored while a search runs.
    void start();
    void stop();
    void setRangeIP();
    // "192.168.x.0-192.168.x.255" of the first 192.168 address; empty when the machine has none.
    QString rangeLocal();

private slots:
    void onBluetoothDevice(const BluetoothDevice &device);

private:
    QList<QHostAddress> hosts;
    QList<int> devicePorts;
    int threadCount;
    bool m_isStart = false;
    VlBluetoothScanner bluetoothScanner;
    QList<NetworkDeviceScanner *> scanners;
    QThread *workerThread = nullptr;
    QSet<QString> seenBluetoothKeys;
    int finishedScanners = 0;
};
