#pragma once

#include <QSqlDatabase>

#include <functional>
#include <vector>

// One write transaction on the calling thread's own connection, opened with BEGIN IMMEDIATE so that
// the write lock is held from the start. Leaving the scope without commit() rolls back, so a failure
// anywhere between a record's write and its journal rows leaves neither of them behind.
//
//     TransactionGuard tx;                  // throws DBException when BEGIN fails
//     ... write the record, journal it, wait for both ...
//     tx.commit();                          // throws DBException when COMMIT fails (after rolling back)
class TransactionGuard
{
public:
    // Begins on the calling thread's connection to the point database.
    TransactionGuard();
    // Begins on the given connection, which must belong to the calling thread.
    explicit TransactionGuard(const QSqlDatabase &db);
    ~TransactionGuard();

    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Commits. When COMMIT fails, reads the connection's error, rolls back and throws DBException.
    // After a successful commit the work queued with afterCommit() runs on this thread.
    void commit();
    // Rolls back now; the destructor does the same when neither commit() nor rollback() was reached.
    void rollback();

    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return m_db; }

    // For work that must see only committed rows (the pending count, the notice of new journal rows):
    // runs right after the calling thread's guarded transaction commits, is dropped when it rolls back,
    // and runs at once when the thread holds no guarded transaction.
    static void afterCommit(std::function<void()> work);

private:
    void begin();
    void finish();

    QSqlDatabase m_db;
    bool m_open = false;
    TransactionGuard *m_outer = nullptr;
    std::vector<std::function<void()>> m_afterCommit;
};
