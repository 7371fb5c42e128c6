#pragma once

#include "services/syncdb/isyncdbservice.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPromise>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class AppEnv;
class AppException;
class Sync;
class VLAPI;
class VLAPIException;
namespace LocalSync {
class SyncJournal;
}

// Lets one task of a kind run at a time: a caller that comes while one runs shares its end instead of
// starting another.
struct SingleFlightGate
{
    QMutex mutex;
    bool running = false;
    QList<QSharedPointer<QPromise<void>>> waiters;
    // Where run() starts the task: the global pool unless set.
    QThreadPool *pool = nullptr;

    QFuture<void> run(std::function<void()> task);
    // The same, but a task that may start now runs on the calling thread before this returns.
    QFuture<void> runHere(const std::function<void()> &task);
    bool isRunning();

private:
    // Adds a waiter with its future; true when no task runs, and the caller is to start one.
    bool enter(QFuture<void> *future);
    // Runs the task, then lets the gate go and ends every waiter's future as the task ended.
    void runTask(const std::function<void()> &task);
};

// Keeps the change journal and the queue of REST documents in step with the cloud back end. A cycle is
// one journal pass (changed tables down; on the hub the pending journal rows up, in merged batches with
// refused entities set aside) and one document pass (queued orders and warehouse documents to their
// resources). One of each kind runs at a time: the journal passes on a thread of the service's own, the
// document passes on the thread pool. The online flag starts and stops the cycles; a timer repeats them.
class BackSyncDBService : public ISyncDBService
{
    Q_OBJECT
    Q_PROPERTY(bool waitingFirstSync READ waitingFirstSync NOTIFY waitingFirstSyncChanged FINAL)
public:
    BackSyncDBService(VLAPI *api, AppEnv *env, LocalSync::SyncJournal *journal, QObject *parent = nullptr);
    ~BackSyncDBService() override;

    // A journal pass and then a document pass, now; the regular cycle goes on as before.
    QFuture<void> forciblySync();
    // A journal pass and then a document pass, waited for on the calling thread while events run. With a
    // limit (ms on the service's clock; negative for none), requests the passes still wait for when it
    // has run out are given up: the passes end at once and what they had not sent stays queued.
    QFuture<void> syncAndWait(qint64 limitMs = -1);

    // How long the final upload at quit, and stop(), wait for the back end. Whatever is not sent by then
    // stays queued for the next start: a healthy exchange answers well within it, and a closing
    // terminal must not hang on one that never answers.
    static constexpr qint64 quitWaitMs = 5000;

    bool isConnect() const override;
    QFuture<QJsonObject> httpRequestFuture(const QJsonObject &document) override;

    bool waitingFirstSync() const { return m_waitingFirstSync.load(); }

    // The monotonic clock, in ms, of the hourly release of server-failure quarantines; call it before
    // the first pass.
    void setClock(std::function<qint64()> monotonicMs);
    // How long, in ms of real time, the marks of accepted answers are gathered before they are written
    // together (200 unless set); negative to gather until enough answers are in or someone waits for
    // the marks.
    void setMarksGathering(qint64 ms);

    // One merged change of one entity of the journal: its rows' bodies as stored, oldest first, and
    // their merged fields where the entity's parents are looked up in them.
    struct BatchEntry
    {
        QString name;
        QString entity_uuid;
        QJsonObject fields;
        bool fieldsRead = false;
        QList<QByteArray> bodies;
        int updated_by = 0;
        QStringList uuids;
        QList<qint64> ids;
    };
    using Batch = QList<BatchEntry>;

signals:
    void syncError(QString error);
    void timeout(int sec);
    void httpSyncFinished();
    void waitingFirstSyncChanged();
    void uploaded(qlonglong upTo, QList<qint64> parked);

private slots:
    void update();
    void onlineChanged();

public slots:
    void run() override;
    void stop() override;
    void forceSync() override;

private:
    struct NextBatch;
    struct PassState
    {
        QSet<QString> held;
        QSet<QString> blocked;
        bool probed = false;
        QSet<QString> retried;
        bool stopped = false;
        int sentRows = 0;
        // Where the batch's read ended, and whether it passed over nothing but rows already accepted.
        qint64 readEnd = 0;
        bool readClean = false;
        // Set while the batch read may still go out whole: its acceptance then moves acceptedUpTo there.
        qint64 acceptsUpTo = 0;
        // Whether the next batch of the backlog is read while this pass's batch is on its way; what was
        // read goes to m_next once the back end accepted this batch.
        bool readsAhead = false;
        std::unique_ptr<NextBatch> ahead;
        // The request body of the batch, written while the batch before it was on its way.
        std::unique_ptr<NextBatch> written;
        // The keys and ids of the whole batch's rows, listed while the batch before it was on its way:
        // what its acceptance marks.
        bool rowsListed = false;
        QList<QString> rowUuids;
        QList<qint64> rowIds;
    };
    // What a read of the pending rows went over.
    struct RowsRead
    {
        QList<qint64> stepped; // the ids of every pending row the read passed, set aside or not, in order
        bool passedUnmarked = false;
        int rows = 0;
    };

    // Where the point database stands for the pass thread's connection: equal versions, nothing was
    // written to it in between, by any connection. A version that could not be read equals none.
    struct JournalVersion
    {
        void *handle = nullptr;
        qint64 committed = -1;
        qint64 written = -1;
        bool operator==(const JournalVersion &other) const
        {
            return committed >= 0 && handle == other.handle && committed == other.committed && written == other.written;
        }
        bool operator!=(const JournalVersion &other) const { return !(*this == other); }
    };
    static JournalVersion journalVersion();

    // Waits for requests to the back end that a pass or an immediate write makes; they can be given up.
    struct RequestWaits;
    // The uploaded marks of accepted batches and the stored "last_update", written on a thread of their
    // own while the next batch is on its way.
    struct UploadMarks;

    QFuture<void> terminalSync(bool withJournal);
    // Here: a pass that may start now runs on the calling thread, which is no GUI thread.
    QFuture<void> httpSync(bool withDocuments, bool here = false);
    void releaseFirstSync();

    // The answer of a request, waited for on a pool thread; a cancelled request once the waits are given up.
    QJsonObject answerOf(QFuture<QJsonObject> request);
    void giveUpRequests(qint64 waitedMs);
    bool requestsGivenUp() const;
    // Lets events run until done() holds; after limitMs (negative for none) from startMs the waits for
    // the back end are given up.
    void waitTurningEvents(const std::function<bool()> &done, qint64 startMs, qint64 limitMs);

    // Journal.
    void terminalExchange(bool withJournal);
    void exchange(const Batch &list, quint8 role, qint64 acceptsUpTo = 0, PassState *whole = nullptr);
    qint64 nextTimestamp();
    void applyTables(const QJsonObject &tables, const QStringList &requested, int source);
    void reportSyncError(const AppException &failure);
    static QJsonObject mergedFields(const BatchEntry &entry);
    static QByteArray changesText(const Batch &list, const QString &stamp);

    // Batches and quarantine (hub).
    int effectiveBatchSize(int size, int cap) const;
    void growBatch(int sent, int cap);
    void shrinkBatch(int rows);
    void heldEntities(PassState &state);
    QList<QPair<QString, QString>> quarantinedEntities();
    bool wasUploaded(const QString &table, const QString &uuid);
    QStringList parentKeys(const QString &table, const QJsonObject &body) const;
    Batch readBatch(int limit, PassState &state);
    Batch readRows(int limit, PassState &state, qint64 from, const QSet<qint64> &unmarked, RowsRead *read);
    // While a full batch of the backlog is on its way: reads the batch after it, from where its read
    // ended, and writes that batch's request body.
    std::unique_ptr<NextBatch> readAhead(int limit, qint64 from);
    // The batch read ahead, when the journal still reads the same as it did then: the same rows pending
    // past the same start, the same entities set aside, nothing accepted left unmarked.
    bool takeNext(std::unique_ptr<NextBatch> next, int limit, PassState &state, Batch &batch);
    void orderParentsFirst(Batch &batch) const;
    void sendBatch(const Batch &batch, quint8 role, PassState &state);
    void splitBatch(const Batch &list, quint8 role, PassState &state);
    void handleServerFailure(const Batch &list, quint8 role, PassState &state, const VLAPIException &failure);
    void quarantine(const BatchEntry &entry, const VLAPIException &failure, PassState &state);
    void retryServerFailures();
    void reportUploaded();

    // Accepted rows and the back end's time go to the writer of the marks, in the order of the answers;
    // answerQueued with the last of an answer's calls.
    void queueMarks(const QList<QString> &uuids, const QList<qint64> &ids, const QString &lastUpdate,
                    bool answerQueued);
    // Has a gathering writer take what is queued at once; under the marks' mutex.
    void hurryMarks();
    // Waits until every queued mark is on disk; a mark that could not be written is raised here.
    void waitForMarks();
    // Before a batch is read: raises a mark that could not be written, and waits while several
    // batches' marks are still queued.
    void waitForMarkRoom();
    // Whether every queued mark is on disk; then a count they made due is asked for.
    bool marksWritten();
    // Has the journal model count the pending rows again; under the marks' mutex.
    void countMarked();
    // The accepted rows whose marks are not on disk yet; with whether a mark failed and was not raised,
    // its rows pending again.
    QSet<qint64> unmarkedRows(bool *marksFailed = nullptr) const;
    // Where a pass starts reading the pending rows: past those known to be accepted while that holds.
    qint64 readFrom(bool marksFailed);

    // Documents.
    void httpExchange(bool withDocuments);
    bool documentsPending() const;
    void sendHttpSync(const Sync &row);
    bool isRejection(const VLAPIException &failure) const;
    void park(const Sync &row, const VLAPIException &failure);

    VLAPI *m_api;
    LocalSync::SyncJournal *m_journal;
    QTimer m_timer;
    std::atomic<bool> m_waitingFirstSync{true};
    std::atomic<bool> m_firstAttempt{true};
    std::atomic<bool> m_stopRequested{false};
    SingleFlightGate m_journalGate;
    SingleFlightGate m_documentGate;
    std::atomic<bool> m_morePending{false};
    int m_failureCount = 0;
    int m_httpFailureCount = 0;
    int m_batchSize = 0;
    int m_fullBatches = 0;
    qint64 m_lastStamp = 0;
    std::function<qint64()> m_nowMs;
    qint64 m_releasedAtMs = -1; // the last release of server-failure quarantines; -1 before the first
    // What the passes know of the journal, kept from one to the next. A journal row is set aside only by
    // quarantine() and never pending again once uploaded; so a pass reads only the rows added since the
    // last one for quarantined entities, checks the entities it knows, and starts its reads at the oldest
    // pending row, instead of reading the whole journal twice per batch: a hub's backlog is uploaded at
    // the pace of its requests.
    struct KnownJournal
    {
        bool read = false;
        int generation = 0;
        // The highest id read for quarantined entities, and those entities (table, uuid).
        qint64 readUpTo = 0;
        QList<QPair<QString, QString>> quarantined;
        // No pending row has a smaller id.
        qint64 pendingFrom = 0;
        // Every pending row with a smaller id that is not set aside was accepted by the back end, its
        // mark written or queued; 0 when that is not known. A backlog's reads and reports start here
        // instead of walking again over the batches whose marks are still being written.
        qint64 acceptedUpTo = 0;
    };
    KnownJournal m_known;
    // Raised by stop(): the next pass reads the journal anew (the database may be another by then).
    std::atomic<int> m_knownGeneration{0};
    QMap<QString, QString> m_resourcePaths;
    // Immediate writes still running; stop() waits for them too.
    std::atomic<int> m_immediateWrites{0};
    // Forced synchronisations that have not yet taken their document step; stop() waits for them too.
    std::atomic<int> m_forcedChains{0};
    // Shared with the requests' continuations, which may end after the service.
    std::shared_ptr<RequestWaits> m_requestWaits;
    std::unique_ptr<UploadMarks> m_marks;
    // The backlog's next batch, read while the last accepted one was on its way; taken by the next pass.
    std::unique_ptr<NextBatch> m_next;
    // The batch a backlog's last pass sent, let go by the next pass while its batch is on its way.
    Batch m_spent;
    // The thread of the journal passes. A backlog goes out pass after pass, each right after the last:
    // on the shared pool every pass woke the thread idle the longest, with its own connection to the
    // point database and caches gone cold, and waited while the pool's threads were all busy. Declared
    // last: it is let go first, after the pass that may still be ending on it.
    std::unique_ptr<QThreadPool> m_passThread;
};
