#include "shared/epochseconds.h"

#include <QDateTime>

#include <cmath>

qint64 textToEpochSeconds(const QString &text)
{
    if (text.isEmpty())
        return 0;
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
