#include "networkutils.h"

#include <QJsonObject>
#include <QNetworkInterface>

namespace NetworkUtils {

QJsonArray networkInfo()
{
    QJsonArray networks;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QNetworkInterface::InterfaceType type = interface.type();
        if (type != QNetworkInterface::Ethernet && type != QNetworkInterface::Wifi
            && type != QNetworkInterface::Unknown)
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            networks.append(QJsonObject{{QStringLiteral("name"), interface.name()},
                                        {QStringLiteral("ip"), entry.ip().toString()},
                                        {QStringLiteral("mask"), entry.netmask().toString()}});
        }
    }
    return networks;
}

} // namespace NetworkUtils
