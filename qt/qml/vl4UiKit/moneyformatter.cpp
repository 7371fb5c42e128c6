/*
 * Converts between kopeck amounts and text, with integer arithmetic for display and range-checked
 * doubles for typed input.
 */
#include "moneyformatter.h"

#include <cmath>

MoneyFormatter::MoneyFormatter(QObject *parent)
    : QObject(parent)
{
}

QString MoneyFormatter::formatMoney(qint64 value) const
{
    // The magnitude is taken unsigned so that the smallest 64-bit amount has one too.
    const bool negative = value < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const quint64 whole = magnitude / 100;
    const quint64 kopecks = magnitude % 100;

    QString digits = QString::number(whole);
    // Works from the right so that earlier insertions don't shift later positions: "1234567" gets
    // a blank at 4, then at 1, giving "1 234 567".
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char(' '));

    QString text;
    text.reserve(digits.size() + 4);
    if (negative)
        text += QLatin1Char('-');
    text += digits;
    text += QLatin1Char(',');
    // Keeps two digits after the comma: 105 gives "1,05", not "1,5".
    if (kopecks < 10)
        text += QLatin1Char('0');
    text += QString::number(kopecks);
    return text;
}

std::optional<int> MoneyFormatter::typedAmount(const QString &typed, bool isPercent)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber)
        return 0;
    if (!std::isfinite(number) || number < 0)
        return std::nullopt;
    // Bounded while still a double, so that no amount out of range is ever cast.
    const double amount = isPercent ? std::trunc(number) : std::trunc(number * 100.0 + 0.5);
    // The limit itself is accepted, as 2147483647 still fits a 32-bit int.
    if (amount > double(MaxAmount))
        return std::nullopt;
    return int(amount);
}

int MoneyFormatter::typedKopecks(const QString &typed, bool isPercent) const
{
    return typedAmount(typed, isPercent).value_or(-1);
}
