#pragma once

#include "models/entity/syncentityv3.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QFuture>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <type_traits>

// The common shape of the query objects: one statement whose values are bound as parameters, run
// through the asynchronous SQL layer, and one synchronous mapping step over its rows.
// A failed statement's DBException passes through the returned future unchanged.

// A condition text with the values it binds, in the order of its placeholders.
struct SqlCondition
{
    QString text;
    QVariantList values;
};

// The column equals the value, or, for an empty value, is NULL or the empty text. The column name
// comes from the calling query, never from a caller's data.
SqlCondition sqlEqualsOrEmpty(const QString &column, const QString &value);


namespace LogicQuery {

template<typename Record>
Record firstRecord(QSqlQuery &query)
{
    Record record;
    if (query.first())
        record.fromSqlQuery(query);
    return record;
}

template<typename Record>
QList<Record> allRecords(QSqlQuery &query)
{
    QList<Record> records;
    while (query.next()) {
        Record record;
        record.fromSqlQuery(query);
        records.append(record);
    }
    return records;
}

template<typename Record>
QFuture<Record> first(const QString &statement, const QVariantList &values)
{
    return thenOnce(AsyncSQLQuery::exec(statement, values), [](QSqlQuery query) { return firstRecord<Record>(query); });
}

template<typename Record>
QFuture<QList<Record>> list(const QString &statement, const QVariantList &values)
{
    if constexpr (std::is_base_of_v<SyncEntityV3, Record>) {
        // Records that find their columns once per statement are read as the statement steps: no
        // detached copy of every value first, so a long list is converted once, through the memory
        // of one row at a time.
        auto records = std::make_shared<QList<Record>>();
        return thenOnce(AsyncSQLQuery::execRead(statement, values,
                                       [records](QSqlQuery &query) {
                                           const SyncEntityV3::SteppedRows stepped(query);
                                           *records = allRecords<Record>(query);
                                       }), [records] { return *records; });
    } else {
        return thenOnce(AsyncSQLQuery::exec(statement, values), [](QSqlQuery query) { return allRecords<Record>(query); });
    }
}

// One column of the first row; without a row the type's empty value.
inline QVariant firstValue(QSqlQuery &query, const QString &column)
{
    return query.first() ? query.value(column) : QVariant();
}

} // namespace LogicQuery
