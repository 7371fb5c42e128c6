#pragma once

#include "appcore/iservice.h"
#include "services/db/migrations/cumulativemigration.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IMigration;
class QDir;

// Opens the point database "point.db" on Qt's default connection and brings it to the current schema:
// a database without any table of ours receives the whole schema at once, any other database the
// steps it has not recorded yet, in list order. Each step runs in a transaction of its own together
// with the recording of its name, so a step that fails leaves the database as it was before it.
class DBService : public IService
{
    Q_OBJECT
public:
    // Shows why the start ends to the user: the stored name of a step that failed, or the text of
    // what is wrong with the database file (unopenable, damaged, not writable).
    using FailureReporter = std::function<void(const QString &migrationName)>;

    // How long a connection to the point database waits for another connection's write lock.
    static constexpr int busyTimeoutMillis = 5000;

    // The point database in the application's local data folder.
    explicit DBService(QObject *parent = nullptr);
    // The database "<name>.db" in the application's local data folder, opened and brought to the
    // schema as the point database is.
    DBService(QString name, QObject *parent);
    // The point database in `dataDir`, which is created when missing.
    explicit DBService(const QDir &dataDir, QObject *parent = nullptr);
    ~DBService() override;

    // Replaces the critical message box (for headless runs and tests); an empty reporter restores it.
    // Answers the reporter it replaces.
    static FailureReporter setFailureReporter(FailureReporter reporter);

    QString path() const { return m_path; }
    QSqlDatabase database() const { return m_db; }
    // The steps in the order an existing database is upgraded.
    const QList<IMigration *> &migrations() const { return m_migrations; }

    // Drops every table of the schema; run() afterwards rebuilds it empty.
    void dropSchema();

public slots:
    // Raises AppException after a failure has been shown; its message is the text shown and its
    // description what SQLite said, so the log of a refused start names the reason.
    void run() override;
    void stop() override;

private:
    void addSteps();
    void open(const QString &path);
    // The file opens, takes a write and passes a quick integrity check; otherwise the failure is
    // shown and the start ends at once, the file left as it was.
    void requireUsableDatabase();
    [[noreturn]] void failStart(const QString &text, const QString &detail);
    // What SQLite said of the last statement on the connection.
    QString connectionError() const;
    bool readRecordedNames(QStringList *names);
    bool holdsTablesOfOurs(bool *holds);
    void runFresh();
    void runUpgrade(const QStringList &recorded);
    bool insertNames(const QStringList &names);
    [[noreturn]] void fail(const QString &migrationName, const QString &detail);

    std::vector<std::unique_ptr<IMigration>> m_steps;
    QList<IMigration *> m_migrations;
    CumulativeMigration m_cumulative;
    QSqlDatabase m_db;
    QString m_path;
    bool m_fileChecked = false;
};
