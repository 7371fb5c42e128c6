/*
 * Reads booleans and integers from JSON values whose type varies between senders. Both readers
 * branch on the JSON type first and use the fallback for types they do not handle.
 */
#include "services/env/config/lenientjson.h"

#include <QString>

#include <cmath>
#include <limits>

namespace {

bool isWholeInt(double number)
{
    return std::isfinite(number) && std::trunc(number) == number
        && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

} // namespace

bool lenientBool(const QJsonValue &value, bool fallback)
{
    if (value.isString()) {
        const QString text = value.toString();
        // Any other text, such as "TRUE" or "yes", reads as false and not as the fallback.
        return text == QLatin1String("1") || text == QLatin1String("true");
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Here 2 and -1 are true, while 0.5 is false; the fallback is not used for numbers.
        return std::isfinite(number) && std::trunc(number) == number && number != 0.0;
    }
    if (value.isBool())
        return value.toBool();
    return fallback;
}

int lenientInt(const QJsonValue &value, int fallback)
{
    if (value.isString()) {
        bool ok = false;
        // "1883" gives 1883; "1883.5" or a number beyond int gives the fallback.
        const int number = value.toString().toInt(&ok, 10);
        return ok ? number : fallback;
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        return isWholeInt(number) ? static_cast<int>(number) : fallback;
    }
    return fallback;
}
