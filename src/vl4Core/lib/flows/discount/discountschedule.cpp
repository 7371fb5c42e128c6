#include "flows/discount/discountschedule.h"

#include <QJsonArray>
#include <QTime>

namespace {

// Milliseconds since midnight; a time that did not parse comes before every time of day.
int dayMs(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() : -1;
}

} // namespace

DiscountSchedule::DiscountSchedule(Clock clock)
    : m_weekdays{{1, QStringLiteral("monday")},   {2, QStringLiteral("tuesday")}, {3, QStringLiteral("wednesday")},
                 {4, QStringLiteral("thursday")}, {5, QStringLiteral("friday")},  {6, QStringLiteral("saturday")},
                 {7, QStringLiteral("sunday")}}
    , m_clock(std::move(clock))
{
}

QDateTime DiscountSchedule::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool DiscountSchedule::isAvailableNow(const QJsonObject &schedule) const
{
    if (schedule.isEmpty())
        return true;
    const QJsonArray windows = schedule.value(m_weekdays.value(now().date().dayOfWeek())).toArray();
    for (const QJsonValue &value : windows) {
        const QJsonArray window = value.toArray();
        if (window.size() < 2)
            continue;
        const int start = dayMs(QTime::fromString(window.at(0).toString(), QStringLiteral("hh:mm")));
        const int end = dayMs(QTime::fromString(window.at(1).toString(), QStringLiteral("hh:mm")));
        const int at = dayMs(now().time());
        const bool open = start <= end ? (start <= at && at <= end) : (at >= start || at <= end);
        if (open)
            return true;
    }
    return false;
}
