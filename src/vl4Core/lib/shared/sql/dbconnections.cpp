#include "shared/sql/dbconnections.h"

#include "shared/sql/dbtuning.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadStorage>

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
    bool onGuiThread = DbConnections::isGuiThread();
    QString mainName;
    QSqlDatabase main;
    QString logName;
    QSqlDatabase log;

    ~ThreadConnections()
    {
        if (onGuiThread)
            return;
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
        DbTuning::limitWal(db);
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
        mine.main.close();
        mine.main.setHostName(settings.hostName);
        mine.main.setDatabaseName(settings.databaseName);
        mine.main.setConnectOptions(settings.connectOptions);
        if (mine.main.open())
            DbTuning::limitWal(mine.main);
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
