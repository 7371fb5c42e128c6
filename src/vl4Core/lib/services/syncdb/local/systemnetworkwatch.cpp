/*
 * Forwards the platform's network change notifications as changed(); false from watch() means that
 * none will come.
 */
#include "services/syncdb/local/systemnetworkwatch.h"

#include <QNetworkInformation>

namespace LocalSync {

bool SystemNetworkWatch::watch()
{
    // Must precede instance(), which stays null until a backend is loaded.
    if (!QNetworkInformation::loadDefaultBackend())
        return false;
    QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return false;
    // Repeated runs must not announce one change twice.
    connect(information, &QNetworkInformation::reachabilityChanged, this, &INetworkWatch::changed,
            Qt::UniqueConnection);
    connect(information, &QNetworkInformation::transportMediumChanged, this, &INetworkWatch::changed,
            Qt::UniqueConnection);
    return true;
}

} // namespace LocalSync
