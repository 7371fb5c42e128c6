#pragma once

#include "shared/sql/asyncsqlquery.h"

#include <QFuture>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// How the order and shift queries turn a finished statement into their answer. The mapping runs
// as a synchronous continuation on the thread that finished the statement and captures nothing, so
// the query object may be gone by then; a failed statement's DBException passes through unchanged.
namespace QueryRows {

// The first row as a record; without a row the default record, whose isValid() is false.
template<typename Record>
Record firstRecord(QSqlQuery query)
{
    Record record;
    if (query.first())
        record.fromSqlQuery(query);
    return record;
}

// Every row as a record, in the statement's row order.
template<typename Record>
QList<Record> allRecords(QSqlQuery query)
{
    QList<Record> records;
    while (query.next()) {
        Record record;
        record.fromSqlQuery(query);
        records.append(record);
    }
    return records;
}

// One column of the first row; an invalid value without a row (which converts to 0 or "").
inline QVariant firstValue(QSqlQuery &query, const QString &column)
{
    return query.first() ? query.value(column) : QVariant();
}

template<typename Record>
QFuture<Record> first(const QString &statement, const QVariantList &values)
{
    return AsyncSQLQuery::exec(statement, values).then([](QSqlQuery query) { return firstRecord<Record>(query); });
}

template<typename Record>
QFuture<QList<Record>> list(const QString &statement, const QVariantList &values)
{
    return AsyncSQLQuery::exec(statement, values).then([](QSqlQuery query) { return allRecords<Record>(query); });
}

// A text value to bind. The SQL layer binds a null QString as NULL, which equals nothing; an empty
// key must still compare as the empty text.
inline QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// "?, ?, ?" for the values of an IN list, appending them to `values`. An empty list stands for the
// one empty text, so "IN (?)" then matches only rows whose column is the empty text.
inline QString inList(const QStringList &items, QVariantList &values)
{
    if (items.isEmpty()) {
        values.append(QStringLiteral(""));
        return QStringLiteral("?");
    }
    QStringList marks;
    for (const QString &item : items) {
        values.append(text(item));
        marks.append(QStringLiteral("?"));
    }
    return marks.join(QStringLiteral(", "));
}

} // namespace QueryRows
