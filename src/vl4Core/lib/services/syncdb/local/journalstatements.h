#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace LocalSync {

// Binds one value the way the Qt driver binds it, so that a row written straight on SQLite is stored
// exactly as one written through QSqlQuery. Returns SQLite's result code.
int bindQueryValue(sqlite3_stmt *statement, int index, const QVariant &value);

// A failure of a statement run straight on SQLite, as the Qt driver reports it for the same step.
QSqlError sqliteError(sqlite3 *handle, const char *what, QSqlError::ErrorType type, int code);

// The statements of one journal batch on the batch's connection, each prepared the first time it runs
// and run again with new values after that: a snapshot repeats the same few statements for every row of
// a table, and preparing them anew for each row cost more than the writes themselves. Off the GUI thread
// they come from the statements the thread keeps prepared on its connection, so that the next batch
// (one change from a peer, the next read of the outbox) finds them prepared too; a text that an outer
// batch on the same thread is using is prepared for this batch alone.
//
// A query that one call returns is read before the next statement runs; that call finishes it.
class JournalStatements
{
public:
    explicit JournalStatements(const QSqlDatabase &db);
    ~JournalStatements();

    JournalStatements(const JournalStatements &) = delete;
    JournalStatements &operator=(const JournalStatements &) = delete;

    const QSqlDatabase &database() const { return m_db; }

    // Binds the values in order and executes the statement; throws DBException on failure.
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});

    // Runs a statement whose rows are not read, straight on SQLite, binding the values as the query
    // above binds them; true when it gave a row. The statements a snapshot repeats for every row (the
    // check that a row exists, the insert) go this way: QSqlQuery names every value it binds, which
    // cost more than the write itself. Throws DBException on failure.
    bool execute(const QString &sql, const QVariantList &values);

private:
    // The prepared query of the text: kept by the batch, leased from the thread's kept statements, or
    // prepared now. Throws DBException when the text cannot be prepared.
    QSqlQuery *queryFor(const QString &sql);
    // A statement whose run failed is not handed back for the next batch.
    void dropLease(QSqlQuery *query);

    QSqlDatabase m_db;
    // The texts this batch has run and their queries (leased or owned).
    std::unordered_map<QString, QSqlQuery *> m_queries;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_owned;
    // The leased queries, with whether each may be handed back for the next batch.
    std::unordered_map<QSqlQuery *, bool> m_leased;
    // A statement beyond the ones kept, prepared for one run.
    std::unique_ptr<QSqlQuery> m_once;
    QSqlQuery *m_last = nullptr;
};

} // namespace LocalSync
