#pragma once

#include "services/vlapi/networkclock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QList>
#include <QMutex>

#include <atomic>

// The clock of the cloud requests as a test drives it: the current second stands where the test puts
// it, and every request's time-out is recorded and, when asked, cut short so that a server that never
// answers costs a fraction of a second. Installed while it lives.
class TestNetworkClock : public NetworkClock
{
public:
    explicit TestNetworkClock(qint64 nowSeconds = 1700000000) : m_now(nowSeconds) { install(this); }
    ~TestNetworkClock() override { install(nullptr); }

    qint64 currentSecsSinceEpoch() const override { return m_now.load(); }
    int timeoutMs(int requestedMs) const override
    {
        QMutexLocker locker(&m_lock);
        m_requested.append(requestedMs);
        const int cut = m_shortTimeoutMs.load();
        return cut > 0 ? cut : requestedMs;
    }

    void setNow(qint64 seconds) { m_now.store(seconds); }
    // Time-outs armed from now on last this long; 0 keeps the requested length.
    void cutTimeoutsTo(int ms) { m_shortTimeoutMs = ms; }
    QList<int> requestedTimeouts() const
    {
        QMutexLocker locker(&m_lock);
        return m_requested;
    }
    void clearRequestedTimeouts()
    {
        QMutexLocker locker(&m_lock);
        m_requested.clear();
    }

private:
    std::atomic<qint64> m_now;
    std::atomic<int> m_shortTimeoutMs{0};
    mutable QMutex m_lock;
    mutable QList<int> m_requested;
};

namespace TestSupport {

// Runs the event loop until the future has finished; false when it is still running after the limit,
// which only guards against a hanging test.
template<typename T>
bool waitForFuture(const QFuture<T> &future, int limitMs = 30000)
{
    const QDeadlineTimer deadline(limitMs);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.isFinished();
}

} // namespace TestSupport
