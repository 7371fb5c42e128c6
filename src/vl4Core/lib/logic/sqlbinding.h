#pragma once

#include <QJsonArray>
#include <QJsonDocument>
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

// The rows of a list, for "IN (…)": the list travels as one bound value, a JSON array that json_each
// reads back, and appends it to `values`. The statement is then the same whatever the list's length;
// one "?" per item would make it grow with the list, and the driver prepares and binds such a
// statement in time that grows with the square of its length. An empty list matches nothing.
inline QString sqlValueList(const QStringList &items, QVariantList &values)
{
    values.append(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact)));
    return QStringLiteral("SELECT value FROM json_each(?)");
}

// "?, ?, ?" for a short IN list of the program's own values (receipt types), appending them to
// `values`; lists that come from callers, such as uuids, take sqlValueList. An empty list stands for
// the one empty text, so "IN (?)" then matches only rows whose column is the empty text.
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

// Numbers and flags read from a statement. SQLite's integers arrive as qlonglong, and QVariant
// converts them to another type through its general conversion, which lists of thousands of rows
// would run for most of their values; taken straight from the 64-bit value they read the same
// (truncated to int as that conversion does). Any other value keeps QVariant's own conversion.
inline int sqlInt(const QVariant &value)
{
    return value.typeId() == QMetaType::LongLong ? int(value.toLongLong()) : value.toInt();
}

inline double sqlDouble(const QVariant &value)
{
    return value.typeId() == QMetaType::LongLong ? double(value.toLongLong()) : value.toDouble();
}

inline bool sqlBool(const QVariant &value)
{
    return value.typeId() == QMetaType::LongLong ? value.toLongLong() != 0 : value.toBool();
}
