#pragma once

#include <QJSValue>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

class QmlAppCore;

class RecordedLog;

namespace TestSupport {
class HeldPool;
}

namespace LocalSync {
class SyncJournal;
}

// What the application's QML tests may reach besides the QML itself: where the terminal under test
// keeps its data, flows dispatched through the real core and waited for, and the point database
// read or written on a connection of the test's own. Registered as the singleton TestCore of
// module vl4AppTest.
class AppTestCore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dataHome READ dataHome CONSTANT)
    Q_PROPERTY(QString pointDbPath READ pointDbPath CONSTANT)

public:
    AppTestCore(QmlAppCore *core, const QString &dataHome, QObject *parent = nullptr);
    ~AppTestCore() override;

    QString dataHome() const { return m_dataHome; }
    QString pointDbPath() const;

    // Runs the flow through the core and waits for its answer (at most timeoutMs). Returns
    // {"ok": bool, "message": string, "description": string, "result": [the flow's values]};
    // "ok" is false with message "timeout" when no answer came in time.
    Q_INVOKABLE QJSValue dispatch(const QString &name, const QJsonObject &args = {}, int timeoutMs = 30000);

    // Executes one SQL statement on the point database through a connection of the test's own and
    // returns the rows as objects keyed by column name; an error is returned as [{"error": text}].
    // Rows written this way bypass the core's records in memory: write fixtures before the core
    // loads them, or reload what shows them.
    Q_INVOKABLE QVariantList sql(const QString &statement, const QVariantList &values = {});

    // Applies one row change to a table as a change of the hub's feed reaches this terminal: through
    // a change journal over the core's environment, which writes it and announces it as the core's
    // own journal does (each table's list refreshed, the changed tables told). Waits for the apply
    // (at most timeoutMs); returns {"ok": bool, "tables": [the tables it changed]}.
    Q_INVOKABLE QJSValue applyFromHub(const QString &table, const QJsonObject &body, int timeoutMs = 20000);

    // Lets the event loop run until the predicate (a JS function) returns true or timeoutMs passes;
    // returns the predicate's last answer. For waits that TestCase.tryCompare cannot express.
    Q_INVOKABLE bool waitFor(const QJSValue &predicate, int timeoutMs = 10000);

    // Lets the event loop run until the worker pool has nothing left to do and stays so over a
    // turn of the loop (the core's loads of its records in memory end there); false after timeoutMs.
    Q_INVOKABLE bool settle(int timeoutMs = 10000);

    // True once the core has loaded all its records in memory after the first synchronisation. Until
    // then it takes no reload of a single table: rows a test writes before that are read only if that
    // first load had not yet reached their table.
    Q_INVOKABLE bool recordsLoaded();

    // How long the core lets a view's request to the hub go unanswered (AppCore::setRemoteDeadline);
    // the default once the test sets it back.
    Q_INVOKABLE void setRemoteDeadline(int ms);
    Q_INVOKABLE int defaultRemoteDeadline() const;

    // The test program's environment variable of that name; empty when it is not set. For a road
    // that CTest runs in several shares, each named by a variable.
    Q_INVOKABLE QString environment(const QString &name) const;

    // Holds the pool on which the edits of an order check the waiter's rights and the order's rules
    // to one busy thread, so that an edit tapped meanwhile waits there until releaseEditChecks();
    // released, the checks go on without being waited for (they may wait for the waiter).
    Q_INVOKABLE void holdEditChecks();
    Q_INVOKABLE void releaseEditChecks();
    // Lets the event loop run until the edits' checks have all ended; false after timeoutMs (a check
    // waiting for the waiter's answer ends only with it).
    Q_INVOKABLE bool settleEditChecks(int timeoutMs = 10000);

    // Holds the application's worker pool, where the GUI thread's statements run (a dish's menu row read as it is
    // added, for one), to one busy thread, so that work started meanwhile waits there until releaseWorkers();
    // released, it goes on without being waited for. The edits' checks keep their own pool.
    Q_INVOKABLE void holdWorkers();
    Q_INVOKABLE void releaseWorkers();

    // Records the log from now on, the records before dropped; logged() counts the records that hold the fragment
    // ("[ACTION] name=\"x\"" for each action started, "[ACTION_RESULT] name=\"x\"" for each one ended and released).
    Q_INVOKABLE void recordLog();
    Q_INVOKABLE int logged(const QString &fragment) const;

private:
    QmlAppCore *m_core;
    QString m_dataHome;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<TestSupport::HeldPool> m_heldEditChecks;
    std::unique_ptr<TestSupport::HeldPool> m_heldWorkers;
    std::unique_ptr<RecordedLog> m_log;
};
