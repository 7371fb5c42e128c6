#include "models/minutetimer.h"

MinuteTimer::MinuteTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MinuteTimer::onMinuteTimeOut);
}

MinuteTimer::~MinuteTimer()
{
    m_timer.stop();
}

void MinuteTimer::start()
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    // The rest of the current second is not taken off: the firing lands just after the minute.
    m_timer.start((60 - now.time().second()) * 1000);
}

void MinuteTimer::stop()
{
    m_timer.stop();
}

void MinuteTimer::onMinuteTimeOut()
{
    emit timeout();
    start();
}
