#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;

// A device a Bluetooth discovery reported.
struct BluetoothDevice
{
    QString name;
    QString address; // six hexadecimal byte pairs separated by colons
    QString uuid;    // in braces
};
Q_DECLARE_METATYPE(BluetoothDevice)

// A Bluetooth discovery that starts only with the permission and an adapter; otherwise it reports
// an error and its end at once.
class VlBluetoothScanner : public QObject
{
    Q_OBJECT
public:
    explicit VlBluetoothScanner(QObject *parent = nullptr);
    ~VlBluetoothScanner() override;

signals:
    void deviceDiscovered(BluetoothDevice device);
    void finished();
    void errorOccurred();

public slots:
    void start();
    void stop();

private slots:
    void onDeviceDiscovered(const QBluetoothDeviceInfo &info);

private:
    QBluetoothDeviceDiscoveryAgent *agent;
};
