#include "shared/sql/asyncsqlquery.h"

#include "shared/sql/guiwaitprobe.h"

#include "services/logs/writelog.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/detachedsqlresult.h"
#include "shared/sql/preparedstatements.h"

#include <QThread>
#include <QThreadPool>
#include <QFutureInterface>
#include <QUnhandledException>

#include <functional>
#include <optional>
#include <type_traits>

namespace {

using Binder = std::function<void(QSqlQuery &)>;

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A statement refused before it reached the driver (connection not open) carries no error of its
// own; the caller must still see a failure, of the connection.
QSqlError failureOf(const QSqlQuery &query, const QSqlDatabase &db)
{
    if (query.lastError().type() != QSqlError::NoError)
        return query.lastError();
    if (db.lastError().type() != QSqlError::NoError)
        return db.lastError();
    return QSqlError(QString(), QStringLiteral("database not open"), QSqlError::ConnectionError);
}

// Prepares, binds and runs the statement on the calling thread's connection and hands the executed
// query to `use`; a failure is logged and thrown.
// Hands a kept prepared query back however its run ends; kept only when the run succeeded.
class PreparedLease
{
public:
    explicit PreparedLease(QSqlQuery *query) : m_query(query) {}
    ~PreparedLease() { PreparedStatements::release(m_query, m_succeeded); }
    PreparedLease(const PreparedLease &) = delete;
    PreparedLease &operator=(const PreparedLease &) = delete;

    void succeeded() { m_succeeded = true; }

private:
    QSqlQuery *m_query;
    bool m_succeeded = false;
};

template <typename Use>
auto runWith(const QString &sql, const Binder &bind, bool useLogDatabase, const Use &use)
{
    const QSqlDatabase db = useLogDatabase ? DbConnections::logDatabase() : DbConnections::database();
    // Kept are the statements that take their values bound: a text with its values written in is
    // seldom run twice.
    if (QSqlQuery *kept = useLogDatabase || !bind ? nullptr : PreparedStatements::acquire(sql)) {
        PreparedLease lease(kept);
        if (bind)
            bind(*kept);
        if (kept->exec()) {
            if constexpr (std::is_void_v<decltype(use(*kept))>) {
                use(*kept);
                lease.succeeded();
                return;
            } else {
                auto result = use(*kept);
                lease.succeeded();
                return result;
            }
        }
        AsyncSQLQuery::logSqlFailure(QStringLiteral("exec"), useLogDatabase, db, *kept, true, sql);
        throw DBException(failureOf(*kept, db));
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool prepared = query.prepare(sql);
    if (prepared) {
        if (bind)
            bind(query);
        if (query.exec())
            return use(query);
    }
    AsyncSQLQuery::logSqlFailure(QStringLiteral("exec"), useLogDatabase, db, query, prepared, sql);
    throw DBException(failureOf(query, db));
}

QSqlQuery run(const QString &sql, const Binder &bind, bool useLogDatabase)
{
    return runWith(sql, bind, useLogDatabase, [](QSqlQuery &query) { return AsyncSQLQuery::detachedQuery(query); });
}

// Runs the task at once off the GUI thread, else on a pool thread; its result or exception goes
// into the future.
template <typename T, typename Task>
QFuture<T> start(const Task &task, const QString &statement)
{
    if (!DbConnections::isGuiThread()) {
        try {
            if constexpr (std::is_void_v<T>) {
                task();
                return QtFuture::makeReadyFuture();
            } else {
                return QtFuture::makeReadyFuture(task());
            }
        } catch (...) {
            return QtFuture::makeExceptionalFuture<T>(std::current_exception());
        }
    }
    // The GUI thread never runs SQL itself: the statement runs on a pool thread's own connection.
    // (A QtConcurrent task could be taken back and run by a GUI thread that waits on its future.)
    QFutureInterface<T> promise;
    promise.reportStarted();
    QFuture<T> future = promise.future();
    QThreadPool::globalInstance()->start([promise, task, statement]() mutable {
        // Nothing of the answer reaches the future before the probe let it go: a waiter on the
        // result would otherwise wake on the result alone.
        using Answer = std::conditional_t<std::is_void_v<T>, bool, T>;
        std::optional<Answer> answer;
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                task();
                answer.emplace(true);
            } else {
                answer.emplace(task());
            }
        } catch (...) {
            failure = std::current_exception();
        }
        GuiWaitProbe::awaitGuiTurn(statement);
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const QException &thrown) {
                promise.reportException(thrown);
            } catch (...) {
                promise.reportException(QUnhandledException(failure));
            }
        } else if constexpr (!std::is_void_v<T>) {
            promise.reportResult(std::move(*answer));
        }
        promise.reportFinished();
    });
    return future;
}

QFuture<QSqlQuery> start(const QString &sql, const Binder &bind, bool useLogDatabase)
{
    return start<QSqlQuery>([sql, bind, useLogDatabase] { return run(sql, bind, useLogDatabase); }, sql);
}

Binder positional(const QVariantList &values)
{
    return [values](QSqlQuery &query) {
        for (const QVariant &value : values)
            query.addBindValue(value);
    };
}

Binder named(const QVariantMap &values)
{
    return [values](QSqlQuery &query) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bindValue(it.key().startsWith(u':') ? it.key() : u':' + it.key(), it.value());
    };
}

} // namespace

QFuture<QSqlQuery> AsyncSQLQuery::exec(const QString &sql)
{
    return start(sql, {}, false);
}

QFuture<QSqlQuery> AsyncSQLQuery::exec(const QString &sql, const QVariantList &values)
{
    return start(sql, positional(values), false);
}

QFuture<QSqlQuery> AsyncSQLQuery::exec(const QString &sql, const QVariantMap &values)
{
    return start(sql, named(values), false);
}

QFuture<void> AsyncSQLQuery::execRead(const QString &sql, const QVariantList &values,
                                      const std::function<void(QSqlQuery &)> &read)
{
    const Binder bind = positional(values);
    return start<void>([sql, bind, read] { runWith(sql, bind, false, read); }, sql);
}

QFuture<void> AsyncSQLQuery::execThen(const QString &sql, const std::function<void(QSqlQuery)> &read)
{
    return start<void>([sql, read] { read(run(sql, {}, false)); }, sql);
}

QFuture<void> AsyncSQLQuery::execThen(const QString &sql, const QVariantList &values,
                                      const std::function<void(QSqlQuery)> &read)
{
    const Binder bind = positional(values);
    return start<void>([sql, bind, read] { read(run(sql, bind, false)); }, sql);
}

QFuture<void> AsyncSQLQuery::execThen(const QString &sql, const QVariantMap &values,
                                      const std::function<void(QSqlQuery)> &read)
{
    const Binder bind = named(values);
    return start<void>([sql, bind, read] { read(run(sql, bind, false)); }, sql);
}

QFuture<QSqlQuery> AsyncSQLQuery::logExec(const QString &sql)
{
    return start(sql, {}, true);
}

QSqlQuery AsyncSQLQuery::runDetached(const QString &sql, bool useLogDatabase)
{
    return run(sql, {}, useLogDatabase);
}

QSqlQuery AsyncSQLQuery::runDetached(const QString &sql, const QVariantList &values, bool useLogDatabase)
{
    return run(sql, positional(values), useLogDatabase);
}

QSqlQuery AsyncSQLQuery::runDetached(const QString &sql, const QVariantMap &values, bool useLogDatabase)
{
    return run(sql, named(values), useLogDatabase);
}

QSqlQuery AsyncSQLQuery::detachedQuery(QSqlQuery &query)
{
    // The query object takes ownership of the result.
    return QSqlQuery(new DetachedSqlResult(query));
}

void AsyncSQLQuery::logSqlFailure(const QString &stage, bool useLogDatabase, const QSqlDatabase &db,
                                  const QSqlQuery &query, bool prepared, const QString &sql)
{
    const QSqlError error = query.lastError();
    const QString connection = QStringLiteral("conn=%1 valid=%2 open=%3 driverOpen=%4 lastErr=\"%5\"")
                                   .arg(db.connectionName(), db.isValid() ? QStringLiteral("1") : QStringLiteral("0"),
                                        db.isOpen() ? QStringLiteral("1") : QStringLiteral("0"),
                                        db.isOpenError() ? QStringLiteral("1") : QStringLiteral("0"),
                                        db.lastError().text().trimmed());
    const QString record =
        QStringLiteral("[SQL] stage=%1 isLog=%2 thread=0x%3 isMain=%4 prepared=%5 errType=%6 native=%7 "
                       "dbText=\"%8\" drvText=\"%9\" %10 sql=\"%11\"")
            .arg(stage, flag(useLogDatabase), QString::number(quintptr(QThread::currentThread()), 16),
                 flag(DbConnections::isGuiThread()), flag(prepared), QString::number(int(error.type())),
                 error.nativeErrorCode(), error.databaseText().trimmed(), error.driverText().trimmed())
            .arg(connection, sql.left(120));
    writeLog(record, QStringLiteral("asyncsqlquery.cpp"), QStringLiteral("logSqlFailure"), __LINE__,
             LogLevel::Warning);
}
