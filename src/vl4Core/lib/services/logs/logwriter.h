#pragma once

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <vector>

class IMigration;
class QThread;

// The log store "logs.db" beside the point database. start() opens and migrates it; from then on
// records given to write() are stored by one thread of the writer's own, which takes whatever has
// queued and inserts it in one transaction, so the caller only pays for a copy and records keep
// the order in which they were written. Reads and delivery marks run on the same thread, after the
// records queued before them. The writer reports and logs nothing: every record passes through it.
//
//     writer.start();                              // once, at start-up
//     writer.write(text, "file.cpp", "Class::method", 12, LogLevel::Warning);
//     writer.read(100, 2).then(...);               // unsent rows of level 2 and above, and traces
class LogWriter : public QObject
{
    Q_OBJECT
public:
    explicit LogWriter(QObject *parent = nullptr);
    // Stores what is still queued, then ends the thread.
    ~LogWriter() override;

    // Records held in memory while the store cannot keep up (the file locked for long, or start()
    // not yet called); further records are dropped until the queue shrinks.
    static constexpr int maxQueuedRecords = 50000;

    // Blocks until everything queued before the call has been handled, or the time is up.
    // For the quit and for tests; never needed for ordering.
    bool flush(int timeoutMs = 30000);

    // True on the writer's own thread: what is logged there is printed, never stored again.
    static bool isStoringThread();

public slots:
    void start();
    void clear();
    QFuture<QSqlQuery> read(int limit = 100, int minLevel = 0);
    void write(const QString &str, const QString &className, const QString &functionName, int lineNumber, int lvl,
               const QString &category = QString());
    QFuture<void> synced(const QList<int> &ids);

private:
    struct Record
    {
        qint64 timestamp = 0;
        int level = 0;
        QString message;
        QString file;
        QString function;
        int line = 0;
        QString category;
    };
    using Job = std::function<void(const QSqlDatabase &)>;
    // One queued item: a record, or a job that runs after the records queued before it.
    struct Item
    {
        Record record;
        Job job;
    };
    enum class StoreOutcome { Stored, Busy, Failed };

    void migrate(const QSqlDatabase &db);
    void enqueueJob(Job job);
    void runThread();
    void handle(const QList<Item> &items);
    void storeWithRetry(const QList<Record> &batch);
    static StoreOutcome store(const QSqlDatabase &db, const QList<Record> &batch);

    std::vector<std::unique_ptr<IMigration>> m_migrations;

    QMutex m_lock;
    QWaitCondition m_wake;
    QWaitCondition m_handled;
    QList<Item> m_queue;
    int m_queuedRecords = 0;
    quint64 m_enqueued = 0;
    quint64 m_done = 0;
    bool m_stopping = false;
    QThread *m_thread = nullptr;
};
