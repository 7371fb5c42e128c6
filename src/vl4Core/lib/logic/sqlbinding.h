#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A text value to bind. The SQL layer binds a null QString as NULL, which equals nothing; an empty
// key must still compare as the empty text.
inline QVariant sqlText(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// "?, ?, ?" for the values of an IN list, appending them to `values`. An empty list stands for the
// one empty text, so "IN (?)" then matches only rows whose column is the empty text.
inline QString sqlInList(const QStringList &items, QVariantList &values)
{
    if (items.isEmpty()) {
        values.append(QStringLiteral(""));
        return QStringLiteral("?");
    }
    QStringList marks;
    for (const QString &item : items) {
        values.append(sqlText(item));
        marks.append(QStringLiteral("?"));
    }
    return marks.join(QStringLiteral(", "));
}
