#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The weekly schedule of a discount: per weekday, the "hh:mm" windows in which
// it applies.
class DiscountSchedule
{
public:
    // The schedule key of a weekday, 1 (Monday) to 7 (Sunday).
    static QString weekdayKey(int dayOfWeek);

    // True when the schedule is empty or one of today's windows holds the
    // current local time; a window whose start lies after its end spans midnight.
    static bool isActiveNow(const QJsonObject& schedule);
    static bool isActiveAt(const QJsonObject& schedule, const QDateTime& localNow);
};
