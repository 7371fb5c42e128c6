#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>

// The ports a device kind listens on; a port's kind names the device found there.
namespace DevicePorts {
extern const QList<int> kktPorts;
extern const QList<int> printerPorts;
extern const QList<int> scalesPorts;
extern const QList<int> acquiringPorts;
// Fiscal registers, printers, scales, payment terminals: the ports a search tries on every host.
QList<int> all();
QString typeText(int port);
} // namespace DevicePorts

// Builds the record of a device that accepted a connection on the local network.
class DeviceRecordBuilder
{
public:
    // {"ip", "port", "macAddress", "type"}; the caller adds "connectionType".
    QJsonObject makeRecord(const QHostAddress &address, int port) const;
};

// The record of a device found over Bluetooth, by its address text.
QJsonObject bluetoothDeviceRecord(const QString &address);
