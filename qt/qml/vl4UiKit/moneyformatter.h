#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The display text of an amount of money in kopecks: whole units in groups of three digits
// separated by a plain blank, a comma and two digits, "-" in front of a negative amount, no
// currency sign ("1 234,56"). Stateless: any instance, or the QML singleton, gives the same text.
// The other way too: what the waiter types on a keypad, read as kopecks or as a whole percent.
class MoneyFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MoneyFormatter(QObject *parent = nullptr);

    // The largest amount a line, a receipt or an order may hold: beyond it a kopeck total wraps.
    static constexpr qint64 MaxAmount = 2147483647;

    // The amount typed in roubles with a comma or a point ("150", "99,9", "0,05"), in kopecks rounded
    // half away from zero; with isPercent, the whole percent typed ("12,9" is 12). Text that is no
    // number (an empty field) reads as nothing typed, 0. A negative amount or one beyond MaxAmount
    // gives nothing: it is refused, never cast.
    static std::optional<int> typedAmount(const QString &typed, bool isPercent);

    // typedAmount() for the views: -1 for an amount that is refused.
    Q_INVOKABLE int typedKopecks(const QString &typed, bool isPercent = false) const;

public slots:
    // 64-bit, so that a sum of several 32-bit totals never prints as a negative amount.
    QString formatMoney(qint64 value) const;
};
