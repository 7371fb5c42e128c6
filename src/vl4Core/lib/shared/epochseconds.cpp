#include "shared/epochseconds.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace {

// The seconds of a time in the one form the point database writes ("2026-12-16T08:00:00.000Z"), read
// without the general parser: a menu or a bill of thousands of rows reads two or three times per
// row. Anything else, and what the general parser reads otherwise (times before 1970, whose
// milliseconds it truncates toward zero, hours past 23, leap seconds, days a month lacks), is left
// to the general parser.
std::optional<qint64> storedUtcSeconds(QStringView text)
{
    if (text.size() != 24 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'.' || text[23] != u'Z')
        return std::nullopt;
    bool digits = true;
    const auto number = [&text, &digits](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            digits = digits && c >= u'0' && c <= u'9';
            value = value * 10 + int(c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    number(20, 3);
    if (!digits || year < 1970 || hour > 23 || minute > 59 || second > 59 || !QDate::isValid(year, month, day))
        return std::nullopt;
    constexpr qint64 julianDayOfEpoch = 2440588;
    return (QDate(year, month, day).toJulianDay() - julianDayOfEpoch) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace

qint64 textToEpochSeconds(const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (const std::optional<qint64> stored = storedUtcSeconds(text))
        return *stored;
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso.toSecsSinceEpoch();
    bool ok = false;
    const double seconds = std::trunc(text.toDouble(&ok));
    // Converting a value outside the 64-bit range (or NaN) to an integer is undefined.
    const double limit = std::ldexp(1.0, 63);
    if (!ok || !(seconds >= -limit && seconds < limit))
        return 0;
    return static_cast<qint64>(seconds);
}

qint64 variantToEpochSeconds(const QVariant &value)
{
    return textToEpochSeconds(value.toString());
}
