#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// The point's main cash desk for the LAN road: the test hub's own process (e2e_lanhub) over a data
// folder of its own, started and asked through its standard input and output. Also reads a point
// database of either side, on a read-only connection of its own.
class E2eHub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString host READ host NOTIFY started)
    Q_PROPERTY(int port READ port NOTIFY started)
    Q_PROPERTY(QString databasePath READ databasePath NOTIFY started)

public:
    explicit E2eHub(QObject *parent = nullptr);
    ~E2eHub() override;

    // Starts the cash desk and waits until it listens; false (with its output in output()) when it
    // did not come up.
    Q_INVOKABLE bool start();
    Q_INVOKABLE QString output() const { return QString::fromUtf8(m_errors); }

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString databasePath() const { return m_databasePath; }

    // A fresh pairing code for the demonstration's waiter, as the cash desk's QR window shows it.
    Q_INVOKABLE QString pairingCode();
    // The cash desk's order list as it holds it now: one map a row, keyed by the list's role names.
    Q_INVOKABLE QVariantList orders();
    // A row of the point changed as a change from the cloud reaches the cash desk (its columns by
    // name, the uuid among them); the terminals have it with the cash desk's next change of its own.
    // The tables it changed.
    Q_INVOKABLE QStringList changeFromCloud(const QString &table, const QVariantMap &row);
    // The cash desk's waiter opens an order on the table; its uuid, empty on a failure.
    Q_INVOKABLE QString openOrder(const QString &tableUuid);

    // Rows of one statement on the SQLite file, each a map of column to value; [{"error": text}] on
    // a failure.
    Q_INVOKABLE QVariantList rows(const QString &databasePath, const QString &statement) const;

    // The first point.db under the folder (a terminal's data home), empty when there is none.
    Q_INVOKABLE QString findDatabase(const QString &folder) const;

    // Asks the cash desk to end and waits for it; true when it ended by itself.
    Q_INVOKABLE bool quit();

signals:
    void started();

private:
    QVariantMap ask(const QByteArray &command);
    QByteArray readLine(int timeoutMs);

    QProcess m_process;
    std::unique_ptr<QTemporaryDir> m_folder;
    QByteArray m_errors;
    QString m_host;
    int m_port = 0;
    QString m_databasePath;
};
