#include "shared/epochseconds.h"

#include <QDateTime>

qint64 variantToEpochSeconds(const QVariant &value)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return 0;
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso.toSecsSinceEpoch();
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    return ok ? qint64(seconds) : 0;
}
