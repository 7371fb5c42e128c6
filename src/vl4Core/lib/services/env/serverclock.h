#pragma once

#include <QElapsedTimer>
#include <QMetaType>
#include <QtGlobal>

// The server's time as last measured: how far the device clock is off and
// when that was seen, with a monotonic timer to tell whether the wall clock
// has been moved since.
struct ServerClock
{
    qint64 offset = 0;     // server minus device, seconds
    qint64 measuredAt = 0; // device wall-clock time of the measurement, ms since the epoch
    QElapsedTimer timer;   // started at the measurement; invalid before the first one
};

inline bool envValueEqual(const ServerClock& stored, const ServerClock& incoming)
{
    return stored.offset == incoming.offset && stored.measuredAt == incoming.measuredAt
        && stored.timer.isValid() == incoming.timer.isValid();
}

Q_DECLARE_METATYPE(ServerClock)
