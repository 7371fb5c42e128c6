#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// Judges at start whether the point database file can be used, in the order a technician has to
// act on it: can the file be opened and written at all (folder, file mode, another program holding
// it), and only then is what it holds whole. A database that cannot be written is never called
// damaged: told that, a technician may throw away a good file with unsent orders.
//
// Nothing reaches the file: the write probe is rolled back before anything is written. Run under a
// NoBusyWait, no step waits for a lock, so a file held by another program is told at once.
class DatabaseFileCheck
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseFileCheck)
public:
    enum class Verdict {
        Usable,
        // The folder takes no new files: the database cannot create its journal beside itself.
        FolderReadOnly,
        FileReadOnly,
        // Another program holds a lock on the file.
        Locked,
        Unopenable,
        // Writing failed for another reason (full disk, input/output error), told as SQLite gives it.
        Unwritable,
        // The integrity check or the file's header found the content wrong.
        Damaged,
        // The integrity check could not read the file for a reason that says nothing of its content.
        Unreadable,
    };

    struct Result
    {
        Verdict verdict = Verdict::Usable;
        // SQLite's own words and result code, for the log and the failure's description.
        QString detail;
        int code = 0;
    };

    // How long the integrity check may take: a large file on slow storage must not keep the
    // terminal from starting, so a check cut short counts as passed and is logged.
    static constexpr qint64 quickCheckMillis = 5000;

    // `db` is the point database's connection, opened or not; `path` its file.
    static Result judge(const QSqlDatabase &db, const QString &path);

    // The text shown to the user, which names what to mend.
    static QString userText(const Result &result, const QString &path);
    // The verdict's name in log records.
    static QString logName(Verdict verdict);

    // Lets every statement on the connection fail with "database is locked" at once instead of
    // waiting for the lock, until it ends; then the connection waits as long as before.
    class NoBusyWait
    {
    public:
        NoBusyWait(sqlite3 *handle, int restoreMillis);
        ~NoBusyWait();
        NoBusyWait(const NoBusyWait &) = delete;
        NoBusyWait &operator=(const NoBusyWait &) = delete;

    private:
        sqlite3 *m_handle;
        int m_restoreMillis;
    };
};
