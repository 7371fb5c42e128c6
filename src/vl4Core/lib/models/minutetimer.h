#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// Fires at every whole minute of the local clock while started, so that lists depending on the
// time of day can filter again on time.
class MinuteTimer : public QObject
{
    Q_OBJECT
public:
    // The local date and time; the system clock unless a test sets its own.
    using Clock = std::function<QDateTime()>;

    explicit MinuteTimer(QObject *parent = nullptr);
    ~MinuteTimer() override;

    // Arms the timer for the next whole minute; re-arms it when armed.
    void start();
    void stop();

    bool isActive() const { return m_timer.isActive(); }
    // The delay the timer was last armed with, in milliseconds.
    int interval() const { return m_timer.interval(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    void timeout();

public slots:
    void onMinuteTimeOut();

private:
    QTimer m_timer;
    Clock m_clock;
};
