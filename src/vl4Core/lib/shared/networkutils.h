#pragma once

#include <QJsonArray>

// Free functions over the machine's network interfaces, read afresh at each call.
namespace NetworkUtils {

// One {"name", "ip", "mask"} per IPv4 address of every interface that is up, is not a loopback
// interface and is Ethernet, Wi-Fi or of a type the platform cannot tell; in the platform's order.
QJsonArray networkInfo();

} // namespace NetworkUtils
