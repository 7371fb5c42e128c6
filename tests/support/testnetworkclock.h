#pragma once

#include "services/vlapi/networkclock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <utility>

// The clock of the cloud requests as a test drives it: the current second stands where the test puts
// it, and every request's time-out is recorded and, when asked, cut short, or held until the test runs
// it out: a server that never answers then times out once it has the request, however slowly the
// machine brings it there. Installed while it lives.
class TestNetworkClock : public NetworkClock
{
public:
    explicit TestNetworkClock(qint64 nowSeconds = 1700000000) : m_now(nowSeconds) { install(this); }
    ~TestNetworkClock() override { install(nullptr); }

    qint64 currentSecsSinceEpoch() const override { return m_now.load(); }
    void armTimeout(QObject *request, int requestedMs, std::function<void()> expire) const override
    {
        QMutexLocker locker(&m_lock);
        m_requested.append(requestedMs);
        if (m_hold) {
            m_held.append({QPointer<QObject>(request), std::move(expire)});
            return;
        }
        const int cut = m_shortTimeoutMs.load();
        QTimer::singleShot(cut > 0 ? cut : requestedMs, request, std::move(expire));
    }

    void setNow(qint64 seconds) { m_now.store(seconds); }
    // Time-outs armed from now on last this long; 0 keeps the requested length.
    void cutTimeoutsTo(int ms) { m_shortTimeoutMs = ms; }
    // Time-outs armed from now on wait for runOutTimeouts(), whatever their length; with false, they
    // run in time again.
    void holdTimeouts(bool hold = true)
    {
        QMutexLocker locker(&m_lock);
        m_hold = hold;
    }
    // Every time-out held so far whose request is still there runs out, on its request's thread, as
    // when its time has passed. Returns how many ran out.
    int runOutTimeouts()
    {
        QList<Held> held;
        {
            QMutexLocker locker(&m_lock);
            held.swap(m_held);
        }
        int ranOut = 0;
        for (Held &timeout : held) {
            if (timeout.request && QMetaObject::invokeMethod(timeout.request, std::move(timeout.expire)))
                ++ranOut;
        }
        return ranOut;
    }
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
    struct Held
    {
        QPointer<QObject> request;
        std::function<void()> expire;
    };

    std::atomic<qint64> m_now;
    std::atomic<int> m_shortTimeoutMs{0};
    mutable QMutex m_lock;
    mutable QList<int> m_requested;
    bool m_hold = false;
    mutable QList<Held> m_held;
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
