#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// The clock of the cloud requests: the current second that the token step compares with the token's
// expiry, and each request's time-out as the runners arm it. One instance serves the whole process; a
// test installs its own so that an expiry edge or a server that never answers takes no real time.
class NetworkClock
{
public:
    virtual ~NetworkClock() = default;

    // Whole seconds since the epoch.
    virtual qint64 currentSecsSinceEpoch() const;
    // Arms the time-out of a request that asks for requestedMs: `expire` runs on the thread of
    // `request` once the time has run out, and not at all once `request` has gone.
    virtual void armTimeout(QObject *request, int requestedMs, std::function<void()> expire) const;

    // The installed clock, or the system clock.
    static const NetworkClock &instance();
    // Installs a clock that the caller keeps alive; nullptr returns to the system clock.
    static void install(const NetworkClock *clock);
};
