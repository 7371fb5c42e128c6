#include "services/vlapi/networkclock.h"

#include <QDateTime>

#include <atomic>

namespace {

const NetworkClock systemClock;
std::atomic<const NetworkClock *> installedClock{nullptr};

} // namespace

qint64 NetworkClock::currentSecsSinceEpoch() const
{
    return QDateTime::currentSecsSinceEpoch();
}

int NetworkClock::timeoutMs(int requestedMs) const
{
    return requestedMs;
}

const NetworkClock &NetworkClock::instance()
{
    const NetworkClock *clock = installedClock.load();
    return clock ? *clock : systemClock;
}

void NetworkClock::install(const NetworkClock *clock)
{
    installedClock.store(clock);
}
