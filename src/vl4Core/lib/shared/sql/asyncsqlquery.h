#pragma once

#include <QFuture>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Runs one complete statement on the calling thread's own connection and hands back its whole
// result, detached from the connection. Called on the GUI thread the statement runs as a task of
// the global thread pool; on any other thread it runs at once, so a flow's statements and its
// transaction share one connection, and the future is already finished.
//
// A failing statement is logged once ("[SQL] stage=exec ...") and the future holds a DBException;
// no exception leaves exec() itself. A detached query reports size() -1 (count its rows instead),
// refuses to run new statements, and its copies share one cursor.
//
// Values: the text forms take statements whose values are already written in (see sqlvalues.h);
// the bound forms take positional values for "?" or named values for ":name" placeholders.
class AsyncSQLQuery
{
public:
    static QFuture<QSqlQuery> exec(const QString &sql);
    static QFuture<QSqlQuery> exec(const QString &sql, const QVariantList &values);
    static QFuture<QSqlQuery> exec(const QString &sql, const QVariantMap &values);
    // Runs the statement as exec() does, but instead of detaching a copy of every value hands the
    // executed query to `read`, on the thread that ran it: for long lists read once into rows of
    // their own. The query lives only for the call.
    static QFuture<void> execRead(const QString &sql, const QVariantList &values,
                                  const std::function<void(QSqlQuery &)> &read);
    // Runs the statement as exec() does and hands its detached result to `read` on the thread that ran it,
    // before the future ends; what read throws fails the future. Rows meant to be read off the GUI thread are
    // read so instead of in a then() of their own on the statement's future: attached on the GUI thread while
    // the statement ended on the pool, Qt 6.4 could run such a then() twice.
    static QFuture<void> execThen(const QString &sql, const std::function<void(QSqlQuery)> &read);
    static QFuture<void> execThen(const QString &sql, const QVariantList &values,
                                  const std::function<void(QSqlQuery)> &read);
    static QFuture<void> execThen(const QString &sql, const QVariantMap &values,
                                  const std::function<void(QSqlQuery)> &read);
    // The same on the log database.
    static QFuture<QSqlQuery> logExec(const QString &sql);

    // Runs the statement on the calling thread at once; throws DBException on failure.
    static QSqlQuery runDetached(const QString &sql, bool useLogDatabase);
    static QSqlQuery runDetached(const QString &sql, const QVariantList &values, bool useLogDatabase);
    static QSqlQuery runDetached(const QString &sql, const QVariantMap &values, bool useLogDatabase);

    // The executed query's whole result as a query object of its own.
    static QSqlQuery detachedQuery(QSqlQuery &query);

    // Writes the one diagnostic record of a failed statement.
    static void logSqlFailure(const QString &stage, bool useLogDatabase, const QSqlDatabase &db,
                              const QSqlQuery &query, bool prepared, const QString &sql);
};
