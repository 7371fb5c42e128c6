#include "manualclock.h"

#include "services/syncdb/local/channeltimer.h"

#include <QPointer>

#include <limits>

class ManualTimer final : public LocalSync::ChannelTimer
{
public:
    ManualTimer(ManualClock *clock, QObject *parent)
        : LocalSync::ChannelTimer(parent)
        , m_clock(clock)
    {
        m_clock->m_timers.append(this);
    }

    ~ManualTimer() override
    {
        if (m_clock)
            m_clock->m_timers.removeOne(this);
    }

    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    bool isSingleShot() const override { return m_singleShot; }
    void setInterval(int ms) override { m_interval = ms; }
    int interval() const override { return m_interval; }
    bool isActive() const override { return m_active; }

    void start() override
    {
        if (!m_clock)
            return;
        m_active = true;
        m_dueAt = m_clock->m_now + qMax(0, m_interval);
        m_order = ++m_clock->m_sequence;
    }

    void stop() override { m_active = false; }

    void fire()
    {
        if (m_singleShot) {
            m_active = false;
        } else {
            m_dueAt += qMax(1, m_interval);
            m_order = ++m_clock->m_sequence;
        }
        emit timeout();
    }

    ManualClock *m_clock = nullptr;
    bool m_singleShot = false;
    bool m_active = false;
    int m_interval = 0;
    qint64 m_dueAt = 0;
    quint64 m_order = 0;
};

ManualClock::ManualClock(qint64 startMs)
    : m_now(startMs)
{
}

ManualClock::~ManualClock()
{
    for (ManualTimer *timer : std::as_const(m_timers))
        timer->m_clock = nullptr;
}

LocalSync::ChannelTimer *ManualClock::createTimer(QObject *parent)
{
    return new ManualTimer(this, parent);
}

ManualTimer *ManualClock::nextDue(qint64 until) const
{
    ManualTimer *next = nullptr;
    for (ManualTimer *timer : m_timers) {
        if (!timer->m_active || timer->m_dueAt > until)
            continue;
        if (!next || timer->m_dueAt < next->m_dueAt
            || (timer->m_dueAt == next->m_dueAt && timer->m_order < next->m_order))
            next = timer;
    }
    return next;
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    while (ManualTimer *timer = nextDue(target)) {
        m_now = timer->m_dueAt;
        timer->fire();
    }
    m_now = target;
}

qint64 ManualClock::nextDueIn() const
{
    ManualTimer *next = nextDue(std::numeric_limits<qint64>::max());
    return next ? next->m_dueAt - m_now : -1;
}

int ManualClock::activeTimers() const
{
    int count = 0;
    for (ManualTimer *timer : m_timers)
        count += timer->m_active ? 1 : 0;
    return count;
}
