#pragma once

#include <QtGlobal>

// The clock of the cloud requests: the current second that the token step compares with the token's
// expiry, and the length of each request's time-out as the runners arm it. One instance serves the
// whole process; a test installs its own so that an expiry edge or a server that never answers takes
// no real time.
class NetworkClock
{
public:
    virtual ~NetworkClock() = default;

    // Whole seconds since the epoch.
    virtual qint64 currentSecsSinceEpoch() const;
    // The time-out to arm for a request that asks for requestedMs.
    virtual int timeoutMs(int requestedMs) const;

    // The installed clock, or the system clock.
    static const NetworkClock &instance();
    // Installs a clock that the caller keeps alive; nullptr returns to the system clock.
    static void install(const NetworkClock *clock);
};
