#include "vlbluetoothscanner.h"

#include "shared/permissions/permissions.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QOperatingSystemVersion>

VlBluetoothScanner::VlBluetoothScanner(QObject *parent)
    : QObject(parent), agent(new QBluetoothDeviceDiscoveryAgent())
{
    qRegisterMetaType<BluetoothDevice>("BluetoothDevice");
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &VlBluetoothScanner::onDeviceDiscovered);
    connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, this, &VlBluetoothScanner::finished);
    connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] { emit errorOccurred(); });
}

VlBluetoothScanner::~VlBluetoothScanner()
{
    delete agent;
}

void VlBluetoothScanner::start()
{
    if (agent->isActive())
        return;
    const bool granted = Permissions::checkPermission(Permission::bluetooth()) == Permission::Granted;
    if (granted && !QBluetoothLocalDevice::allDevices().isEmpty()) {
        QBluetoothDeviceDiscoveryAgent::DiscoveryMethods methods = QBluetoothDeviceDiscoveryAgent::supportedDiscoveryMethods();
#ifdef Q_OS_WIN
        if (QOperatingSystemVersion::current() < QOperatingSystemVersion::Windows10_2004)
            methods &= ~QBluetoothDeviceDiscoveryAgent::LowEnergyMethod;
#endif
        if (methods != QBluetoothDeviceDiscoveryAgent::NoMethod) {
            agent->start(methods);
            return;
        }
    }
    emit errorOccurred();
    emit finished();
}

void VlBluetoothScanner::stop()
{
    agent->stop();
}

void VlBluetoothScanner::onDeviceDiscovered(const QBluetoothDeviceInfo &info)
{
    emit deviceDiscovered(BluetoothDevice{info.name(), info.address().toString(), info.deviceUuid().toString()});
}
