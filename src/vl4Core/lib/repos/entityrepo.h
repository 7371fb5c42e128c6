#pragma once

#include "shared/sql/asyncsqlquery.h"
#include "shared/alivecontinuation.h"

#include <QFuture>
#include <QList>
#include <QSqlQuery>
#include <QStringList>

// Writes records of one table with one statement. The tables keep their uuid unique with
// replacement, so writing a stored record rewrites its row. On a worker thread the statement
// joins that thread's open transaction.
class EntityRepo
{
public:
    template<typename T>
    static QFuture<void> insert(const T &record)
    {
        return insert(QList<T>{record});
    }

    template<typename T>
    static QFuture<void> insert(const QList<T> &records)
    {
        if (records.isEmpty())
            return QtFuture::makeReadyFuture();
        QStringList values;
        values.reserve(records.size());
        for (const T &record : records)
            values.append(record.sqlValues());
        const T &first = records.first();
        const QString sql = QStringLiteral("INSERT INTO `%1` (%2) VALUES %3;")
                                .arg(first.tableName(), first.columns().join(QStringLiteral(", ")),
                                     values.join(QStringLiteral(", ")));
        return thenOnce(AsyncSQLQuery::exec(sql), [](const QSqlQuery &) {});
    }
};
