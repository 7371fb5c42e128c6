#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

struct sqlite3;

// The statements the databases need beyond plain queries.
class DbTuning
{
public:
    // Switches the database to write-ahead logging (a property of the file, so every per-thread
    // connection works in the same mode) and logs the outcome.
    static void applyPragmas(const QSqlDatabase &db);

    // The size the write-ahead log is cut back to once checkpointed: unlimited, it keeps the size of
    // its largest burst, and on a full disk that space never comes back. Set per connection.
    static constexpr qint64 walSizeLimitBytes = 4 * 1024 * 1024;
    static void limitWal(const QSqlDatabase &db);
    // What a thread's own connection keeps of the file's pages in memory. SQLite's default is about
    // 2 MB per connection, and a read of the whole catalogue fills it; every pool thread has its own
    // connection, so as the day goes more of them held a full cache they never gave back. Pages read
    // again come from the system's file cache; what a connection sees committed does not depend on it.
    // Fifteen pool threads at 256 KB each still held most of what a waiter's first orders added.
    static constexpr int threadCacheKiB = 128;
    static void limitCache(const QSqlDatabase &db);
    // After a write failed for want of space: the log is copied into the database and cut back, so
    // that space freed meanwhile is found by the next write.
    static void checkpointAfterFullDisk(const QSqlDatabase &db);
    // "database or disk is full", however the driver classed it.
    static bool isDiskFull(const QSqlError &error);
    // The connection's SQLite handle, for what the Qt driver does not offer; null when not open.
    static sqlite3 *handle(const QSqlDatabase &db);

    // How a connection waits for a database another connection is writing. SQLite's own wait sleeps in
    // fixed steps (1, 2, 5, 10 ms and on), so a write that meets another connection of this program
    // writing slept a whole step even when that one committed microseconds later. With this wait it goes
    // on as soon as any connection of this program commits (and looks again every half millisecond, for
    // a rollback or another program), and gives up after the same timeout as before. Automatic
    // checkpoints are kept as the connection had them. Installed on every connection to the point
    // database; a timeout of 0 waits not at all.
    static void waitForWriters(sqlite3 *handle, int timeoutMillis);
    // The busy timeout the connection options name (QSQLITE_BUSY_TIMEOUT), or the driver's default.
    static int busyTimeoutOf(const QString &connectOptions);

    // Opens a write transaction that takes the write lock at once; the caller commits or rolls back
    // on the same connection. Returns an empty error on success. Refused on the GUI thread, which
    // never writes in a transaction of its own.
    static QSqlError beginImmediate(const QSqlDatabase &db);
    // Commits the connection's transaction. Returns an empty error on success.
    static QSqlError commit(const QSqlDatabase &db);

    // Writes a compacted copy of the database to the file at the path, replacing it.
    // Returns an empty error on success.
    static QSqlError vacuumInto(const QSqlDatabase &db, const QString &path);
};
