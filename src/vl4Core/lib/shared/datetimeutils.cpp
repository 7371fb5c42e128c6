#include "shared/datetimeutils.h"

#include <QRegularExpression>

namespace {

// 9999-12-31T23:59:59Z: beyond it a number of seconds is garbage, not a date.
constexpr qint64 LastStorableSecond = 253402300799LL;

QDateTime fromEpochSeconds(qint64 seconds)
{
    if (seconds <= 0 || seconds > LastStorableSecond)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QDateTime fromIsoText(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed : QDateTime();
}

} // namespace

QDateTime parseDateTime(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (const QDateTime iso = fromIsoText(text); iso.isValid())
        return iso;
    static const QRegularExpression wholeInteger(QStringLiteral("^[0-9]+$"));
    if (!wholeInteger.match(text).hasMatch())
        return {};
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    return ok ? fromEpochSeconds(seconds) : QDateTime();
}

QDateTime variantToDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return fromEpochSeconds(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double seconds = value.toDouble();
        if (!(seconds > 0) || seconds > double(LastStorableSecond))
            return {};
        return fromEpochSeconds(qint64(seconds));
    }
    case QMetaType::QDateTime:
        return value.toDateTime();
    default:
        break;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    if (const QDateTime iso = fromIsoText(text); iso.isValid())
        return iso;
    // Only a plain decimal number is a count of seconds; "2024-05-01 10:20:30" must not become 1970.
    static const QRegularExpression decimalNumber(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?$"));
    const QString trimmed = text.trimmed();
    if (!decimalNumber.match(trimmed).hasMatch())
        return {};
    const qsizetype point = trimmed.indexOf(u'.');
    bool ok = false;
    const qint64 seconds = (point < 0 ? trimmed : trimmed.left(point)).toLongLong(&ok);
    return ok ? fromEpochSeconds(seconds) : QDateTime();
}

QString dateTimeToIsoText(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toString(Qt::ISODateWithMs) : QString();
}
