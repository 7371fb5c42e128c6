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

// The form every stored time is written in, "yyyy-MM-ddTHH:mm:ss.zzzZ", read without the general
// ISO reader, which the rows of an order would otherwise run three times a line; unset for any other
// text, which the general reader then reads.
QDateTime fromStoredUtcText(const QString &text)
{
    if (text.size() != 24)
        return {};
    const QChar *chars = text.constData();
    const auto number = [chars](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t digit = chars[i].unicode();
            if (digit < u'0' || digit > u'9')
                return -1;
            value = value * 10 + int(digit - u'0');
        }
        return value;
    };
    if (chars[4] != u'-' || chars[7] != u'-' || chars[10] != u'T' || chars[13] != u':' || chars[16] != u':'
        || chars[19] != u'.' || chars[23] != u'Z')
        return {};
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime fromIsoText(const QString &text)
{
    if (const QDateTime stored = fromStoredUtcText(text); stored.isValid())
        return stored;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed : QDateTime();
}

// "yyyy-MM-ddTHH:mm:ss.zzzZ" of a four-digit year.
QString utcIsoText(int year, int month, int day, int msecs)
{
    QString text(24, Qt::Uninitialized);
    QChar *out = text.data();
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        out += digits;
    };
    const auto mark = [&out](char16_t c) { *out++ = QChar(c); };
    put(year, 4);
    mark(u'-');
    put(month, 2);
    mark(u'-');
    put(day, 2);
    mark(u'T');
    put(msecs / 3600000, 2);
    mark(u':');
    put(msecs / 60000 % 60, 2);
    mark(u':');
    put(msecs / 1000 % 60, 2);
    mark(u'.');
    put(msecs % 1000, 3);
    mark(u'Z');
    return text;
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
    if (!dateTime.isValid())
        return QString();
    // Stored times are UTC, and a save over a long order writes several per line: their text is
    // put together digit by digit rather than by the general formatter. Other forms, and years
    // that are not written with four digits, go the general way.
    if (dateTime.timeSpec() == Qt::UTC) {
        int year = 0;
        int month = 0;
        int day = 0;
        dateTime.date().getDate(&year, &month, &day);
        if (year >= 1000 && year <= 9999)
            return utcIsoText(year, month, day, dateTime.time().msecsSinceStartOfDay());
    }
    return dateTime.toString(Qt::ISODateWithMs);
}
