#include "shared/sql/dbtuning.h"

#include "services/logs/writelog.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/preparedstatements.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <condition_variable>
#include <mutex>

namespace {

const QString SourceFile = QStringLiteral("dbtuning.cpp");

// A statement refused before it reached the driver (connection not open) carries no error of its
// own; it must still not read as success.
QSqlError failureOf(const QSqlQuery &query, const QSqlDatabase &db)
{
    if (query.lastError().type() != QSqlError::NoError)
        return query.lastError();
    if (db.lastError().type() != QSqlError::NoError)
        return db.lastError();
    return QSqlError(QString(), QStringLiteral("database not open"), QSqlError::ConnectionError);
}

// Woken whenever a connection of this program commits to a database in write-ahead mode.
struct CommitSignal
{
    std::mutex mutex;
    std::condition_variable committed;
};

CommitSignal &commitSignal()
{
    static CommitSignal signal;
    return signal;
}

constexpr auto kLookAgain = std::chrono::microseconds(500);

// When the wait for the current lock began, on the thread that waits (a connection is used by one
// thread at a time and SQLite calls its busy handler on that thread).
thread_local std::chrono::steady_clock::time_point t_waitStarted;

int busyWait(void *timeout, int count)
{
    const auto limit = std::chrono::milliseconds(int(reinterpret_cast<intptr_t>(timeout)));
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        t_waitStarted = now;
    const auto waited = now - t_waitStarted;
    if (waited >= limit)
        return 0;
    CommitSignal &signal = commitSignal();
    std::unique_lock<std::mutex> lock(signal.mutex);
    signal.committed.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kLookAgain, limit - waited));
    return 1;
}

// The automatic checkpoints of the database files, run on a thread of their own instead of inside the
// commit that found the write-ahead log past its threshold: a checkpoint copies the log into the
// database and syncs it, which took milliseconds out of that commit's caller (a waiter's tap, a change
// passed on to the other terminals). Each runs on a short-lived connection of its own, in the passive
// mode SQLite's automatic checkpoint uses, so it never waits for a reader or a writer and leaves every
// commit as durable as before. Requests for a file already waiting are one request.
class BackgroundCheckpoints
{
public:
    // Never destroyed: a connection may still commit while the program ends. A checkpoint cut short by
    // the end is no harm; the log stays whole until a later one is done.
    static BackgroundCheckpoints &instance()
    {
        static BackgroundCheckpoints *const checkpoints = new BackgroundCheckpoints;
        return *checkpoints;
    }

    void request(const char *file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_pending.begin(), m_pending.end(), file) != m_pending.end())
            return;
        m_pending.emplace_back(file);
        if (!m_started) {
            std::thread([this] { run(); }).detach();
            m_started = true;
        }
        m_wake.notify_one();
    }

private:
    BackgroundCheckpoints() = default;

    [[noreturn]] void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_pending.empty(); });
            const std::string file = m_pending.front();
            lock.unlock();
            checkpoint(file);
            lock.lock();
            m_pending.erase(m_pending.begin());
            // A log that readers keep from being checkpointed would otherwise be asked for again by
            // every commit: the next try waits a little.
            lock.unlock();
            std::this_thread::sleep_for(kCheckpointGap);
            lock.lock();
        }
    }

    static void checkpoint(const std::string &file)
    {
        sqlite3 *handle = nullptr;
        // Never creates the file: one removed meanwhile is left removed.
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // Closing this connection never removes the log the program's own connections use.
            int persist = 1;
            sqlite3_file_control(handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
            // A new connection learns that the file keeps a write-ahead log at its first read.
            if (sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
                sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        sqlite3_close(handle);
    }

    static constexpr auto kCheckpointGap = std::chrono::milliseconds(20);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::string> m_pending;
    bool m_started = false;
};

// Called by SQLite after each commit, with the write lock already let go; takes the place of the
// automatic checkpoint hook, whose work it hands to the checkpoint thread.
int afterCommit(void *checkpointPages, sqlite3 *handle, const char *database, int frames)
{
    commitSignal().committed.notify_all();
    const int pages = int(reinterpret_cast<intptr_t>(checkpointPages));
    if (pages <= 0 || frames < pages)
        return SQLITE_OK;
    // Writes faster than the checkpoint thread keeps up with are checkpointed here, as SQLite would, so
    // that the log stays within twice the threshold.
    const char *file = sqlite3_db_filename(handle, database);
    if (frames < 2 * pages && file && *file)
        BackgroundCheckpoints::instance().request(file);
    else
        sqlite3_wal_checkpoint(handle, database);
    return SQLITE_OK;
}

// Runs a statement of no values; every write transaction begins and ends with one, so on the thread's
// own connection it is kept prepared instead of being parsed each time.
bool runKept(const QSqlDatabase &db, const QString &sql, QSqlError *error)
{
    const bool own = !DbConnections::isGuiThread() && db.connectionName() == DbConnections::database().connectionName();
    if (QSqlQuery *kept = own ? PreparedStatements::acquire(sql) : nullptr) {
        const bool ran = kept->exec();
        if (!ran)
            *error = failureOf(*kept, db);
        PreparedStatements::release(kept, ran);
        return ran;
    }
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *error = failureOf(query, db);
    return false;
}

} // namespace

void DbTuning::waitForWriters(sqlite3 *handle, int timeoutMillis)
{
    if (!handle)
        return;
    if (timeoutMillis <= 0) {
        sqlite3_busy_timeout(handle, 0);
        return;
    }
    // Nothing here changes SQLite's automatic checkpoint from its default threshold of 1000 pages.
    constexpr int checkpointPages = 1000;
    sqlite3_wal_hook(handle, afterCommit, reinterpret_cast<void *>(intptr_t(checkpointPages)));
    sqlite3_busy_handler(handle, busyWait, reinterpret_cast<void *>(intptr_t(timeoutMillis)));
}

int DbTuning::busyTimeoutOf(const QString &connectOptions)
{
    for (const QString &option : connectOptions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = option.trimmed();
        if (trimmed.startsWith(QLatin1String("QSQLITE_BUSY_TIMEOUT"))) {
            bool ok = false;
            const int value = trimmed.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
            if (ok)
                return value;
        }
    }
    // The Qt driver's own default.
    return 5000;
}

void DbTuning::applyPragmas(const QSqlDatabase &db)
{
    const QString function = QStringLiteral("DbTuning::applyPragmas");
    if (!db.isOpen()) {
        writeLog(QStringLiteral("[DB] op=applyPragmas status=skipped reason=notOpen conn=") + db.connectionName(),
                 SourceFile, function, __LINE__, LogLevel::Warning);
        return;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        writeLog(QStringLiteral("[DB] op=applyPragmas status=error pragma=journal_mode conn=%1 err=%2")
                     .arg(db.connectionName(), query.lastError().text().trimmed()),
                 SourceFile, function, __LINE__, LogLevel::Warning);
        return;
    }
    const QString mode = query.next() ? query.value(0).toString() : QString();
    limitWal(db);
    writeLog(QStringLiteral("[DB] op=applyPragmas status=ok conn=%1 journalMode=%2").arg(db.connectionName(), mode),
             SourceFile, function, __LINE__, LogLevel::Info);
}

QSqlError DbTuning::beginImmediate(const QSqlDatabase &db)
{
    const QString function = QStringLiteral("DbTuning::beginImmediate");
    if (DbConnections::isGuiThread()) {
        // Answering "no error" here would let the caller believe a transaction began while its
        // statements run on pool connections outside it.
        const QSqlError refused(QString(),
                                QCoreApplication::translate("DbTuning",
                                                            "Транзакция не может быть открыта в потоке интерфейса"),
                                QSqlError::TransactionError);
        writeLog(QStringLiteral("[DB] op=beginImmediate status=error conn=%1 err=%2")
                     .arg(db.connectionName(), refused.text().trimmed()),
                 SourceFile, function, __LINE__, LogLevel::Warning);
        return refused;
    }
    QSqlError error;
    if (runKept(db, QStringLiteral("BEGIN IMMEDIATE"), &error))
        return {};
    writeLog(QStringLiteral("[DB] op=beginImmediate status=error conn=%1 err=%2")
                 .arg(db.connectionName(), error.text().trimmed()),
             SourceFile, function, __LINE__, LogLevel::Warning);
    return error;
}

QSqlError DbTuning::commit(const QSqlDatabase &db)
{
    QSqlError error;
    return runKept(db, QStringLiteral("COMMIT"), &error) ? QSqlError() : error;
}

void DbTuning::limitWal(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(walSizeLimitBytes)))
        writeLog(QStringLiteral("[DB] op=limitWal status=error conn=%1 err=%2")
                     .arg(db.connectionName(), query.lastError().text().trimmed()),
                 SourceFile, QStringLiteral("DbTuning::limitWal"), __LINE__, LogLevel::Warning);
}

void DbTuning::limitCache(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    // A negative size counts KiB rather than pages.
    if (!query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(threadCacheKiB)))
        writeLog(QStringLiteral("[DB] op=limitCache status=error conn=%1 err=%2")
                     .arg(db.connectionName(), query.lastError().text().trimmed()),
                 SourceFile, QStringLiteral("DbTuning::limitCache"), __LINE__, LogLevel::Warning);
}

void DbTuning::checkpointAfterFullDisk(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    const bool done = query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next();
    writeLog(QStringLiteral("[DB] op=checkpoint reason=diskFull status=%1 conn=%2 busy=%3 err=%4")
                 .arg(done ? QStringLiteral("ok") : QStringLiteral("error"), db.connectionName(),
                      done ? query.value(0).toString() : QString(), query.lastError().text().trimmed()),
             SourceFile, QStringLiteral("DbTuning::checkpointAfterFullDisk"), __LINE__, LogLevel::Warning);
}

bool DbTuning::isDiskFull(const QSqlError &error)
{
    return error.nativeErrorCode() == QString::number(SQLITE_FULL)
        || error.text().contains(QLatin1String("database or disk is full"));
}

sqlite3 *DbTuning::handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant value = db.driver()->handle();
    if (!value.isValid() || qstrcmp(value.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(value.constData());
}

QSqlError DbTuning::vacuumInto(const QSqlDatabase &db, const QString &path)
{
    QFile::remove(path);
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("VACUUM INTO ?")))
        return failureOf(query, db);
    query.addBindValue(path);
    if (query.exec())
        return {};
    const QSqlError error = failureOf(query, db);
    writeLog(QStringLiteral("[DB] op=vacuumInto status=error conn=%1 err=%2")
                 .arg(db.connectionName(), error.text().trimmed()),
             SourceFile, QStringLiteral("DbTuning::vacuumInto"), __LINE__, LogLevel::Warning);
    return error;
}
