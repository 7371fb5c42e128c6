#include "ownloopback.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace TestSupport {

QString ownLoopbackAddress()
{
    // Process ids are unique among the processes running at once and stay below 2^22 on Linux, so the
    // address is never 127.0.0.1 and never another running test's.
    const quint32 pid = quint32(QCoreApplication::applicationPid()) & 0x3FFFFFu;
    return QHostAddress((127u << 24) + (1u << 16) + pid).toString();
}

OwnLoopbackNetwork::OwnLoopbackNetwork() : SystemNetwork(QHostAddress(ownLoopbackAddress())) {}

QList<LocalSync::LanAddress> OwnLoopbackNetwork::lanAddresses() const
{
    return {{ownLoopbackAddress(), 8}};
}

} // namespace TestSupport
