#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>

// The weekly schedule of a discount: per weekday key, the "hh:mm" windows in which it may be given.
// Holds nothing shared, so any thread may build one and ask it.
class DiscountSchedule
{
public:
    // The local date and time; the system clock unless a test sets its own.
    using Clock = std::function<QDateTime()>;

    explicit DiscountSchedule(Clock clock = {});

    // True when the schedule is empty or one of today's windows holds the local time of day. A window
    // whose start lies after its end runs across midnight; a bound that is no time sorts before 00:00.
    bool isAvailableNow(const QJsonObject &schedule) const;

    // Day of the week (1 Monday .. 7 Sunday) to its key in a schedule.
    const QMap<int, QString> &weekdays() const { return m_weekdays; }

private:
    QDateTime now() const;

    QMap<int, QString> m_weekdays;
    Clock m_clock;
};
