#include "services/db/databasefilecheck.h"

#include "services/logs/writelog.h"
#include "shared/sql/dbtuning.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>

#include <sqlite3.h>

namespace {

using Result = DatabaseFileCheck::Result;
using Verdict = DatabaseFileCheck::Verdict;

// Whether a new file can be made in the folder, tried rather than read from the mode bits: for the
// superuser, on a read-only mount or under an access list only an attempt answers truly.
bool folderTakesFiles(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

// Why the file refuses writing. SQLite opens a file it may not write for reading only, and says
// so; a folder that takes no files is found by trying, since a read-only file in it hides that.
Verdict notWritable(sqlite3 *handle, const QString &path, int code)
{
    if (code == SQLITE_READONLY_DIRECTORY || !folderTakesFiles(QFileInfo(path).absolutePath()))
        return Verdict::FolderReadOnly;
    if (handle && sqlite3_db_readonly(handle, "main") == 1)
        return Verdict::FileReadOnly;
    return Verdict::Unwritable;
}

// The statement that just failed on the connection, judged by SQLite's result code; `otherwise`
// for codes that say nothing of writing, locking or the content.
Result classify(sqlite3 *handle, const QString &path, Verdict otherwise)
{
    const int code = sqlite3_extended_errcode(handle);
    const QString detail = QString::fromUtf8(sqlite3_errmsg(handle));
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Verdict::Locked, detail, code};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {Verdict::Damaged, detail, code};
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {notWritable(handle, path, code), detail, code};
    default:
        return {otherwise, detail, code};
    }
}

// Runs one statement, handing the first column of each row to `row`; answers SQLite's result.
int run(sqlite3 *handle, const QByteArray &sql, const std::function<void(const QString &)> &row = {})
{
    const auto callback = [](void *context, int columns, char **values, char **) -> int {
        const auto *take = static_cast<const std::function<void(const QString &)> *>(context);
        if (*take && columns > 0)
            (*take)(QString::fromUtf8(values[0] ? values[0] : ""));
        return 0;
    };
    return sqlite3_exec(handle, sql.constData(), callback, const_cast<std::function<void(const QString &)> *>(&row),
                        nullptr);
}

Result openFailure(const QSqlDatabase &db, const QString &path)
{
    const QSqlError error = db.lastError();
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const int code = error.nativeErrorCode().toInt();
    const QFileInfo file(path);
    if (!file.exists() && !folderTakesFiles(file.absolutePath()))
        return {Verdict::FolderReadOnly, detail, code};
    return {Verdict::Unopenable, detail, code};
}

// Takes the write lock and writes the first page as it is: the journal such a write needs is made
// beside the file, and rolling back leaves the file as it was.
Result probeWrite(sqlite3 *handle, const QString &path)
{
    if (sqlite3_db_readonly(handle, "main") == 1)
        return {notWritable(handle, path, SQLITE_READONLY), QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)),
                SQLITE_READONLY};
    QString version;
    if (run(handle, "PRAGMA user_version", [&version](const QString &value) { version = value; }) != SQLITE_OK)
        return classify(handle, path, Verdict::Unwritable);
    if (run(handle, "BEGIN IMMEDIATE") != SQLITE_OK)
        return classify(handle, path, Verdict::Unwritable);
    Result result;
    if (run(handle, "PRAGMA user_version = " + QByteArray::number(version.toInt())) != SQLITE_OK)
        result = classify(handle, path, Verdict::Unwritable);
    run(handle, "ROLLBACK");
    return result;
}

int interruptAfterDeadline(void *timer)
{
    return static_cast<QElapsedTimer *>(timer)->hasExpired(DatabaseFileCheck::quickCheckMillis) ? 1 : 0;
}

Result quickCheck(sqlite3 *handle, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_progress_handler(handle, 1000, interruptAfterDeadline, &timer);
    QStringList problems;
    const int rc = run(handle, "PRAGMA quick_check", [&problems](const QString &line) {
        if (line != QLatin1String("ok"))
            problems.append(line);
    });
    const bool cutShort = rc == SQLITE_INTERRUPT && timer.hasExpired(DatabaseFileCheck::quickCheckMillis);
    Result result;
    if (rc != SQLITE_OK && !cutShort)
        result = classify(handle, path, Verdict::Unreadable);
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    if (!problems.isEmpty())
        return {Verdict::Damaged, problems.join(QStringLiteral("; ")), SQLITE_CORRUPT};
    if (cutShort)
        writeLog(QStringLiteral("[DB] op=quickCheck status=skipped reason=timeLimit ms=%1").arg(timer.elapsed()),
                 QStringLiteral(__FILE__), QStringLiteral("DatabaseFileCheck::judge"), __LINE__, LogLevel::Warning);
    return result;
}

} // namespace

DatabaseFileCheck::Result DatabaseFileCheck::judge(const QSqlDatabase &db, const QString &path)
{
    sqlite3 *handle = DbTuning::handle(db);
    if (!handle)
        return openFailure(db, path);
    const Result written = probeWrite(handle, path);
    if (written.verdict != Verdict::Usable)
        return written;
    return quickCheck(handle, path);
}

QString DatabaseFileCheck::userText(const Result &result, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (result.verdict) {
    case Verdict::Usable:
        return QString();
    case Verdict::FolderReadOnly:
        return tr("Нет записи в базу данных: папка %1 закрыта для записи")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case Verdict::FileReadOnly:
        return tr("Нет записи в базу данных: файл %1 доступен только для чтения").arg(file);
    case Verdict::Locked:
        return tr("Нет записи в базу данных: файл %1 занят другой программой").arg(file);
    case Verdict::Unopenable:
        return tr("Нет записи в базу данных: не удалось открыть файл %1 (%2)").arg(file, result.detail);
    case Verdict::Unwritable:
        return tr("Нет записи в базу данных: %1").arg(result.detail);
    case Verdict::Damaged:
        return tr("База данных повреждена: %1").arg(result.detail);
    case Verdict::Unreadable:
        return tr("Не удалось прочитать базу данных: %1").arg(result.detail);
    }
    return QString();
}

QString DatabaseFileCheck::logName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Usable: return QStringLiteral("usable");
    case Verdict::FolderReadOnly: return QStringLiteral("folderReadOnly");
    case Verdict::FileReadOnly: return QStringLiteral("fileReadOnly");
    case Verdict::Locked: return QStringLiteral("locked");
    case Verdict::Unopenable: return QStringLiteral("unopenable");
    case Verdict::Unwritable: return QStringLiteral("unwritable");
    case Verdict::Damaged: return QStringLiteral("damaged");
    case Verdict::Unreadable: return QStringLiteral("unreadable");
    }
    return QString();
}

DatabaseFileCheck::NoBusyWait::NoBusyWait(sqlite3 *handle, int restoreMillis)
    : m_handle(handle), m_restoreMillis(restoreMillis)
{
    if (m_handle)
        sqlite3_busy_timeout(m_handle, 0);
}

DatabaseFileCheck::NoBusyWait::~NoBusyWait()
{
    DbTuning::waitForWriters(m_handle, m_restoreMillis);
}
