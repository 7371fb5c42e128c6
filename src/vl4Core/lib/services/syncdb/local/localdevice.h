#pragma once

#include <QMetaType>
#include <QString>

// One device of the point as the hub's roster lists it.
struct LocalDevice
{
    QString name;
    QString uuid;
    // The application's long name ("waiter", ...).
    QString type;
    int terminalUserId = -1;
    int realTerminalUserId = -1;
    // Seconds since the epoch when the device was last heard of.
    qint64 lastHeartbeat = 0;
    bool isMaster = false;
    bool online = false;
};

Q_DECLARE_METATYPE(LocalDevice)
