#pragma once

#include <QReadWriteLock>
#include <QSqlDatabase>
#include <QString>

// Hands every thread its own connections to the point database and the log database. An SQLite
// connection may only be used by the thread that opened it, so the GUI thread keeps the default
// connection that the database service opened, and every other thread opens its own, named after
// the thread, from the settings recorded here at start-up.
class DbConnections
{
public:
    static DbConnections &instance();

    // Record how the point / log database is opened (host name, port, file, user, password and
    // connection options of a configured connection); called before that connection is opened.
    static void setMainSettings(const QSqlDatabase &configured);
    static void setLogSettings(const QSqlDatabase &configured);

    // The calling thread's connection to the point database: the default connection on the GUI
    // thread; elsewhere the thread's own, reopened when the recorded file or host name changed.
    static QSqlDatabase database();
    // The calling thread's connection to the log database ("log-<thread>"), on every thread.
    static QSqlDatabase logDatabase();

    // Whether the calling thread is the GUI thread (the thread of the application object).
    static bool isGuiThread();

private:
    struct Settings
    {
        QString hostName;
        int port = -1;
        QString databaseName;
        QString userName;
        QString password;
        QString connectOptions;
    };

    DbConnections() = default;
    static Settings settingsOf(const QSqlDatabase &configured);
    Settings mainSettings() const;
    Settings logSettings() const;
    static QSqlDatabase openThreadConnection(const QString &name, const Settings &settings);

    mutable QReadWriteLock m_lock;
    Settings m_main;
    Settings m_log;
};
