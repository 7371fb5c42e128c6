#include "flows/discount/discountschedule.h"

#include <QJsonArray>
#include <QTime>

QString DiscountSchedule::weekdayKey(int dayOfWeek)
{
    static const char* const keys[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(keys[dayOfWeek - 1]) : QString();
}

bool DiscountSchedule::isActiveNow(const QJsonObject& schedule)
{
    return isActiveAt(schedule, QDateTime::currentDateTime());
}

bool DiscountSchedule::isActiveAt(const QJsonObject& schedule, const QDateTime& localNow)
{
    if (schedule.isEmpty())
        return true;
    const QJsonArray windows = schedule.value(weekdayKey(localNow.date().dayOfWeek())).toArray();
    const QTime now = localNow.time();
    for (const QJsonValue& value : windows) {
        const QJsonArray window = value.toArray();
        if (window.size() < 2)
            continue;
        const QTime from = QTime::fromString(window.at(0).toString(), QStringLiteral("hh:mm"));
        const QTime to = QTime::fromString(window.at(1).toString(), QStringLiteral("hh:mm"));
        const bool active = from <= to ? (from <= now && now <= to) : (now >= from || now <= to);
        if (active)
            return true;
    }
    return false;
}
