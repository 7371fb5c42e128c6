#pragma once

#include "services/syncdb/local/channelclock.h"

#include <QList>

class ManualTimer;

// A clock that stands still until the test moves it: advance() fires, in order of their due time, the timers
// that fall due on the way, so delays of seconds or minutes pass without waiting.
class ManualClock : public LocalSync::ChannelClock
{
public:
    explicit ManualClock(qint64 startMs = 1700000000000);
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    LocalSync::ChannelTimer *createTimer(QObject *parent) override;

    void advance(qint64 ms);
    // Milliseconds until the next active timer falls due; -1 when none is active.
    qint64 nextDueIn() const;
    int activeTimers() const;

private:
    friend class ManualTimer;
    ManualTimer *nextDue(qint64 until) const;

    qint64 m_now;
    quint64 m_sequence = 0;
    QList<ManualTimer *> m_timers;
};
