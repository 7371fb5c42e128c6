#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The display text of an amount of money in kopecks: whole units in groups of three digits
// separated by a plain blank, a comma and two digits, "-" in front of a negative amount, no
// currency sign ("1 234,56"). Stateless: any instance, or the QML singleton, gives the same text.
class MoneyFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MoneyFormatter(QObject *parent = nullptr);

public slots:
    // 64-bit, so that a sum of several 32-bit totals never prints as a negative amount.
    QString formatMoney(qint64 value) const;
};
