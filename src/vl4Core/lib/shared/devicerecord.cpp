#include "devicerecord.h"

namespace DevicePorts {

const QList<int> kktPorts{5555, 555, 4778};
const QList<int> printerPorts{9100, 6001};
const QList<int> scalesPorts{};
const QList<int> acquiringPorts{8888, 4001};

QList<int> all()
{
    return kktPorts + printerPorts + scalesPorts + acquiringPorts;
}

QString typeText(int port)
{
    if (kktPorts.contains(port))
        return QStringLiteral("Ккт");
    if (printerPorts.contains(port))
        return QStringLiteral("Принтер");
    if (scalesPorts.contains(port))
        return QStringLiteral("Весы");
    if (acquiringPorts.contains(port))
        return QStringLiteral("Эквайринг");
    return QStringLiteral("Неизвестное устройство");
}

} // namespace DevicePorts

QJsonObject DeviceRecordBuilder::makeRecord(const QHostAddress &address, int port) const
{
    // No hardware address is looked up: every network record carries the same placeholder.
    return QJsonObject{{QStringLiteral("ip"), address.toString()},
                       {QStringLiteral("port"), port},
                       {QStringLiteral("macAddress"), QStringLiteral("48:00:44:44:66:55")},
                       {QStringLiteral("type"), DevicePorts::typeText(port)}};
}

QJsonObject bluetoothDeviceRecord(const QString &address)
{
    return QJsonObject{{QStringLiteral("ip"), QString()},
                       {QStringLiteral("port"), QString()},
                       {QStringLiteral("macAddress"), address},
                       {QStringLiteral("connectionType"), QStringLiteral("bluetooth")},
                       {QStringLiteral("type"), QStringLiteral("undefined")}};
}
