#include "shared/sql/dbconnections.h"

#include "shared/sql/dbtuning.h"
#include "shared/sql/preparedstatements.h"

#include <QCoreApplication>
#include <QSqlResult>
#include <QThread>
#include <QThreadStorage>

#include <sqlite3.h>

#include <memory>
#include <unordered_map>

namespace {

QString threadNumber()
{
    return QString::number(quintptr(QThread::currentThread()));
}

// The connections a thread opened. When a worker thread ends they are closed and unregistered:
// pool threads come and go all day, and a connection left open per ended thread would hold the
// database files open until the process runs out of them. The GUI thread's connections live as long
// as the process.
struct ThreadConnections
{
    // A statement kept prepared on `main`: whether a caller is reading it now, the heap SQLite holds
    // for it, when it was last handed out, and whether it goes once its run ends (too large to keep).
    struct Prepared
    {
        std::unique_ptr<QSqlQuery> query;
        bool inUse = false;
        std::size_t bytes = 0;
        quint64 lastUse = 0;
        bool once = false;
    };

    bool onGuiThread = DbConnections::isGuiThread();
    QString mainName;
    QSqlDatabase main;
    QString logName;
    QSqlDatabase log;
    // Emptied before `main` closes: a statement must not outlive its connection.
    std::unordered_map<QString, Prepared> prepared;
    // What the kept statements hold together, and the count of hand-outs that orders them by use.
    std::size_t preparedBytes = 0;
    quint64 handedOut = 0;

    void dropPrepared(std::unordered_map<QString, Prepared>::iterator it)
    {
        preparedBytes -= it->second.bytes;
        prepared.erase(it);
    }

    void dropAllPrepared()
    {
        prepared.clear();
        preparedBytes = 0;
    }

    ~ThreadConnections()
    {
        if (onGuiThread)
            return;
        dropAllPrepared();
        release(main, mainName);
        release(log, logName);
    }

    static void release(QSqlDatabase &db, const QString &name)
    {
        if (name.isEmpty())
            return;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

QThreadStorage<ThreadConnections *> &threadConnections()
{
    static QThreadStorage<ThreadConnections *> storage;
    return storage;
}

ThreadConnections &currentThreadConnections()
{
    QThreadStorage<ThreadConnections *> &storage = threadConnections();
    if (!storage.hasLocalData())
        storage.setLocalData(new ThreadConnections);
    return *storage.localData();
}

void tuneThreadConnection(const QSqlDatabase &db, const QString &connectOptions)
{
    DbTuning::limitWal(db);
    DbTuning::limitCache(db);
    DbTuning::waitForWriters(DbTuning::handle(db), DbTuning::busyTimeoutOf(connectOptions));
}

} // namespace

DbConnections &DbConnections::instance()
{
    static DbConnections connections;
    return connections;
}

DbConnections::Settings DbConnections::settingsOf(const QSqlDatabase &configured)
{
    Settings settings;
    settings.hostName = configured.hostName();
    settings.port = configured.port();
    settings.databaseName = configured.databaseName();
    settings.userName = configured.userName();
    settings.password = configured.password();
    settings.connectOptions = configured.connectOptions();
    return settings;
}

void DbConnections::setMainSettings(const QSqlDatabase &configured)
{
    DbConnections &self = instance();
    QWriteLocker locker(&self.m_lock);
    self.m_main = settingsOf(configured);
}

void DbConnections::setLogSettings(const QSqlDatabase &configured)
{
    DbConnections &self = instance();
    QWriteLocker locker(&self.m_lock);
    self.m_log = settingsOf(configured);
}

DbConnections::Settings DbConnections::mainSettings() const
{
    QReadLocker locker(&m_lock);
    return m_main;
}

DbConnections::Settings DbConnections::logSettings() const
{
    QReadLocker locker(&m_lock);
    return m_log;
}

bool DbConnections::isGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QSqlDatabase DbConnections::openThreadConnection(const QString &name, const Settings &settings)
{
    // A connection of an ended thread whose thread object had the same address may still be
    // registered under this name.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setHostName(settings.hostName);
    db.setDatabaseName(settings.databaseName);
    db.setConnectOptions(settings.connectOptions);
    // A failed open is reported by the first statement that uses the connection.
    if (db.open())
        tuneThreadConnection(db, settings.connectOptions);
    return db;
}

QSqlDatabase DbConnections::database()
{
    if (isGuiThread())
        return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), true);

    const Settings settings = instance().mainSettings();
    ThreadConnections &mine = currentThreadConnections();
    if (!mine.mainName.isEmpty()) {
        if (mine.main.databaseName() == settings.databaseName && mine.main.hostName() == settings.hostName)
            return mine.main;
        mine.dropAllPrepared();
        mine.main.close();
        mine.main.setHostName(settings.hostName);
        mine.main.setDatabaseName(settings.databaseName);
        mine.main.setConnectOptions(settings.connectOptions);
        if (mine.main.open())
            tuneThreadConnection(mine.main, settings.connectOptions);
        return mine.main;
    }
    mine.mainName = threadNumber();
    mine.main = openThreadConnection(mine.mainName, settings);
    return mine.main;
}

QSqlDatabase DbConnections::logDatabase()
{
    ThreadConnections &mine = currentThreadConnections();
    if (mine.logName.isEmpty()) {
        mine.logName = QStringLiteral("log-%1").arg(threadNumber());
        mine.log = openThreadConnection(mine.logName, instance().logSettings());
    }
    return mine.log;
}

namespace {

// How many texts a thread keeps prepared; past it the kept ones not in use are dropped, so that
// statements that write their values into the text do not pile up.
constexpr std::size_t maxPrepared = 128;

// The heap a thread's kept statements may hold together. Every pool thread keeps its own, and a
// read of the catalogue's or the bill's views compiles to a program of about 100 KB: kept on each of
// the pool's threads, they held megabytes that a waiter's day never gave back. The statements run
// again and again (a transaction's begin and commit, the journal's rows, an order's lines) are a few
// KB each and stay; the least lately used go first.
constexpr std::size_t maxPreparedBytes = 64 * 1024;
// A statement larger than this runs from its own preparation and is dropped after its run: it is a
// page's read, run once for a page shown or an order changed, where parsing is a small part of the run.
constexpr std::size_t maxKeptStatementBytes = maxPreparedBytes / 4;

sqlite3_stmt *statementOf(QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

// Whether the query's statement is still prepared: closing the connection (by whoever) finalizes
// the statements of its queries.
bool stillPrepared(QSqlQuery &query)
{
    return statementOf(query) != nullptr;
}

std::size_t statementBytes(QSqlQuery &query)
{
    sqlite3_stmt *statement = statementOf(query);
    return statement ? std::size_t(sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_MEMUSED, 0)) : 0;
}

// The values of a kept statement's last run would stay with it until its next run on this thread: an
// order's numbers or a journal body, on every thread that ran it. They are let go by the names SQLite
// knows its parameters by (the driver names the positional ones too), as the next run binds them:
// binding by position a text written with names would add names of its own to the statement.
void forgetBoundValues(QSqlQuery &query)
{
    sqlite3_stmt *statement = statementOf(query);
    if (!statement)
        return;
    const int parameters = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= parameters; ++i) {
        if (const char *name = sqlite3_bind_parameter_name(statement, i))
            query.bindValue(QString::fromUtf8(name), QVariant());
        else
            query.bindValue(i - 1, QVariant());
    }
}

// Drops the least lately used statements not in use until `bytes` more fit in the thread's share;
// false when the ones in use leave no room.
bool makeRoom(ThreadConnections &mine, std::size_t bytes)
{
    while (mine.preparedBytes + bytes > maxPreparedBytes) {
        auto oldest = mine.prepared.end();
        for (auto it = mine.prepared.begin(); it != mine.prepared.end(); ++it) {
            if (!it->second.inUse && (oldest == mine.prepared.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (oldest == mine.prepared.end())
            return false;
        mine.dropPrepared(oldest);
    }
    return true;
}

} // namespace

QSqlQuery *PreparedStatements::acquire(const QString &sql)
{
    if (DbConnections::isGuiThread())
        return nullptr;
    const QSqlDatabase db = DbConnections::database();
    if (!db.isOpen())
        return nullptr;
    ThreadConnections &mine = currentThreadConnections();
    auto found = mine.prepared.find(sql);
    if (found != mine.prepared.end()) {
        if (found->second.inUse)
            return nullptr;
        if (stillPrepared(*found->second.query)) {
            found->second.inUse = true;
            found->second.lastUse = ++mine.handedOut;
            return found->second.query.get();
        }
        mine.dropPrepared(found);
    }
    if (mine.prepared.size() >= maxPrepared) {
        for (auto it = mine.prepared.begin(); it != mine.prepared.end();) {
            if (it->second.inUse)
                ++it;
            else
                mine.dropPrepared(it++);
        }
    }
    auto query = std::make_unique<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        return nullptr;
    const std::size_t bytes = statementBytes(*query);
    ThreadConnections::Prepared &entry = mine.prepared[sql];
    entry.query = std::move(query);
    entry.inUse = true;
    entry.lastUse = ++mine.handedOut;
    entry.once = bytes > maxKeptStatementBytes || !makeRoom(mine, bytes);
    if (!entry.once) {
        entry.bytes = bytes;
        mine.preparedBytes += bytes;
    }
    return entry.query.get();
}

void PreparedStatements::release(QSqlQuery *query, bool succeeded)
{
    if (!query)
        return;
    ThreadConnections &mine = currentThreadConnections();
    for (auto it = mine.prepared.begin(); it != mine.prepared.end(); ++it) {
        if (it->second.query.get() != query)
            continue;
        query->finish();
        forgetBoundValues(*query);
        if (succeeded && !it->second.once)
            it->second.inUse = false;
        else
            mine.dropPrepared(it);
        return;
    }
}
