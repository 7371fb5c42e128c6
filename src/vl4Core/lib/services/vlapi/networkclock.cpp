#include "services/vlapi/networkclock.h"

#include <QDateTime>
#include <QTimer>

#include <atomic>

namespace {

const NetworkClock systemClock;
std::atomic<const NetworkClock *> installedClock{nullptr};

} // namespace

qint64 NetworkClock::currentSecsSinceEpoch() const
{
    return QDateTime::currentSecsSinceEpoch();
}

void NetworkClock::armTimeout(QObject *request, int requestedMs, std::function<void()> expire) const
{
    QTimer::singleShot(requestedMs, request, std::move(expire));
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
