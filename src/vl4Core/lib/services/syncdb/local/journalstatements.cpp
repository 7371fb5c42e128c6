/*
 * Runs the statements of a batch on prepared queries found by their text. queryFor looks in the
 * batch's own map, then leases from the thread's kept statements, then prepares one; run()
 * executes through QSqlQuery, while execute() takes the SQLite statement out of such a query and
 * binds and steps it directly. Both first finish the query that run() returned last, so a
 * reference from run() is good only until the next call. The destructor hands the leases back.
 */
#include "services/syncdb/local/journalstatements.h"

#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"
#include "shared/sql/preparedstatements.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlResult>

#include <sqlite3.h>

namespace LocalSync {

namespace {

// Updates of a feed name the columns they change, so their texts vary; the ones kept are bounded.
constexpr std::size_t kMaxPrepared = 256;

} // namespace

QSqlError sqliteError(sqlite3 *handle, const char *what, QSqlError::ErrorType type, int code)
{
    // The handle's message describes its latest call, so this has to run before anything else is
    // done on the handle. Without a handle the text comes from the code alone.
    const QString text = handle ? QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle)))
                                : QString::fromLatin1(sqlite3_errstr(code));
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what), text, type, QString::number(code));
}

int bindQueryValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // In Qt 6 a variant that holds a null QString or QByteArray does not itself count as null, so
    // the content is looked at too. An empty but non-null string is still bound as empty text.
    const bool null = !value.isValid() || value.isNull()
                      || (value.typeId() == QMetaType::QString && static_cast<const QString *>(value.constData())->isNull())
                      || (value.typeId() == QMetaType::QByteArray
                          && static_cast<const QByteArray *>(value.constData())->isNull());
    if (null)
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(value.constData());
        // SQLITE_STATIC makes no copy: the caller must keep the value alive and unchanged until
        // the bindings are cleared, as execute() does.
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    // An unsigned int goes through 64 bits so that values above 2147483647 stay positive.
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QString: {
        const QString *text = static_cast<const QString *>(value.constData());
        // The length is in bytes, not characters: "abc" is passed as 6.
        return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    case QMetaType::QDateTime: {
        const QString text = value.toDateTime().toString(Qt::ISODateWithMs);
        // The text is a local that dies on return, so SQLite has to take its own copy.
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

JournalStatements::JournalStatements(const QSqlDatabase &db)
    : m_db(db)
{
}

JournalStatements::~JournalStatements()
{
    // Finished before the release, so that no lease goes back with its result still open.
    if (m_last)
        m_last->finish();
    for (const auto &[query, reusable] : m_leased)
        PreparedStatements::release(query, reusable);
}

QSqlQuery *JournalStatements::queryFor(const QString &sql)
{
    const auto found = m_queries.find(sql);
    if (found != m_queries.end())
        return found->second;
    // The kept statements belong to the thread's own connection; a batch on another connection keeps its own.
    if (m_queries.size() < kMaxPrepared && m_db.connectionName() == DbConnections::database().connectionName()) {
        // Without a lease the code falls through and prepares a query owned by this batch.
        if (QSqlQuery *leased = PreparedStatements::acquire(sql)) {
            m_leased.emplace(leased, true);
            m_queries.emplace(sql, leased);
            return leased;
        }
    }
    auto prepared = std::make_unique<QSqlQuery>(m_db);
    prepared->setForwardOnly(true);
    if (!prepared->prepare(sql))
        throw DBException(prepared->lastError());
    if (m_queries.size() < kMaxPrepared) {
        // The address is taken before the move and stays valid after it, since the map owns the
        // query through a pointer and rehashing does not move the query itself.
        QSqlQuery *query = prepared.get();
        m_owned.emplace(sql, std::move(prepared));
        m_queries.emplace(sql, query);
        return query;
    }
    // Replacing m_once destroys the query of the previous such run, which is why the callers clear
    // m_last before they come here.
    m_once = std::move(prepared);
    return m_once.get();
}

// Does nothing for a query the batch owns, since that is never handed back.
void JournalStatements::dropLease(QSqlQuery *query)
{
    const auto leased = m_leased.find(query);
    if (leased != m_leased.end())
        leased->second = false;
}

QSqlQuery &JournalStatements::run(const QString &sql, const QVariantList &values)
{
    if (m_last)
        m_last->finish();
    // Cleared before queryFor, which may throw or destroy the query it points to.
    m_last = nullptr;

    QSqlQuery *query = queryFor(sql);
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!query->exec()) {
        dropLease(query);
        throw DBException(query->lastError());
    }
    m_last = query;
    return *query;
}

} // namespace LocalSync

namespace LocalSync {

bool JournalStatements::execute(const QString &sql, const QVariantList &values)
{
    if (m_last)
        m_last->finish();
    m_last = nullptr;

    // Run straight on SQLite, the statement is kept under a text of its own (the same statement behind
    // a comment), apart from the same text run through Qt, whose query keeps its own state.
    QSqlQuery *query = queryFor(QStringLiteral("/* direct */ ") + sql);
    const QVariant held = query->result() ? query->result()->handle() : QVariant();
    // The driver hands out its statement as a variant that holds the pointer. The type name is
    // compared first, because reading another type through this cast would be undefined.
    sqlite3_stmt *statement = held.isValid() && qstrcmp(held.typeName(), "sqlite3_stmt*") == 0
                                  ? *static_cast<sqlite3_stmt *const *>(held.constData())
                                  : nullptr;
    if (!statement)
        throw DBException(QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
                                    QStringLiteral("no open connection"), QSqlError::ConnectionError));
    sqlite3 *handle = sqlite3_db_handle(statement);
    // SQLite treats an unbound parameter as NULL, so a missing value would otherwise be written
    // silently.
    if (sqlite3_bind_parameter_count(statement) != values.size())
        throw DBException(QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"),
                                    QString(), QSqlError::StatementError));
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers its parameters from 1, while the list starts at 0.
        const int bound = bindQueryValue(statement, i + 1, values.at(i));
        if (bound != SQLITE_OK) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            throw DBException(sqliteError(handle, "Unable to bind parameters", QSqlError::StatementError, bound));
        }
    }
    // One step carries a plain insert or update to its end; a select stops at its first row, which
    // is enough to tell that a row exists.
    const int stepped = sqlite3_step(statement);
    const bool failed = stepped != SQLITE_ROW && stepped != SQLITE_DONE;
    // The message is read before the reset below, while it still belongs to this step.
    const QSqlError error = failed ? sqliteError(handle, "Unable to fetch row", QSqlError::ConnectionError, stepped)
                                   : QSqlError();
    // The values are bound without copies: nothing of them stays behind.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (failed) {
        dropLease(query);
        throw DBException(error);
    }
    return stepped == SQLITE_ROW;
}

} // namespace LocalSync
