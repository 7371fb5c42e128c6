#pragma once

#include "models/entity/kkttask.h"
#include "models/entity/order.h"
#include "models/entity/printertask.h"
#include "models/entity/sync.h"
#include "services/syncdb/local/applyresult.h"
#include "services/syncdb/local/change.h"
#include "services/syncdb/local/itaskarbiter.h"
#include "services/syncdb/local/journalposition.h"
#include "services/syncdb/local/snapshot.h"
#include "services/syncdb/local/snapshotpart.h"

#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <type_traits>

class AppEnv;

namespace LocalSync {

class IncomingChanges;
class JournalStatements;

// The one object through which LAN synchronisation reads and writes the change journal (table sync):
// it applies the changes that come from other terminals and from the cloud column by column, serves
// this terminal's outbox and keeps the delivery state of its own changes, reads the journal and whole
// tables for the hub's feed and snapshots, and arbitrates fiscal and print tasks.
//
// All its SQL runs on a pool of exactly one thread with one connection of its own, one task at a time
// in submission order; the results pass through the hooks on the journal object's thread, which tell
// the environment and the services what changed.
class SyncJournal : public QObject, public ITaskArbiter
{
    Q_OBJECT
public:
    explicit SyncJournal(AppEnv *env, QObject *parent = nullptr);
    // Waits for every queued operation to run.
    ~SyncJournal() override;

    // The time source of the journal (milliseconds since the epoch): when an incoming change was made
    // by this terminal's clock, how old a task is. The wall clock unless replaced; set it before use.
    void setClock(std::function<qint64()> nowMs);

    // Applies a batch in one transaction. afterSeq >= 0: the batch continues the stored position after
    // that hub sequence, or comes back stale. position.seq >= 0: stored with the batch.
    QFuture<ApplyResult> apply(const QList<Change> &changes, Source source, const JournalPosition &position,
                               qint64 afterSeq);
    // Applies a terminal's pushed changes as apply() does. Where the batch recorded rows and
    // followingAfter >= 0, the journal after that id is read right after the commit, as readAfter()
    // reads it (JournalBatchRows rows at most), and handed to beforeHooks on the journal's thread
    // before the hooks announce the batch: the hub feeds its peers from it without a read of its own.
    QFuture<ApplyResult> applyPush(const QList<Change> &changes, qint64 followingAfter,
                                   std::function<void(const QList<Sync> &following)> beforeHooks);
    // The same without positions, blocking the caller (not the journal's thread) until it is done.
    ApplyResult applyAndWait(const QList<Change> &changes, Source source);
    // Applies a hub's whole snapshot in one transaction, its rows read from the text they came in, and
    // stores the position with it.
    QFuture<ApplyResult> applySnapshot(const QList<SnapshotPart> &parts, const JournalPosition &position);

    QFuture<TaskDecision> takeTask(const QString &table, const QJsonObject &change) override;

    // The stored position, read on the calling thread.
    JournalPosition position() const;
    // Waits until every operation queued so far has run (their outcomes are not delivered any more).
    void waitForIdle();

    // The newest id of the journal and the highest id its trim removed ("local-sync-watermark").
    QFuture<QPair<qint64, qint64>> journalRange();
    // Whether the journal holds a change with this uuid.
    QFuture<bool> holds(const QString &uuid);

    // The newest own change's id; 0 when there is none.
    QFuture<qint64> lastOwnId();
    // The uuid of the newest undelivered own change with an id up to limit (any task change counts);
    // no limit when negative; empty when there is none.
    QFuture<QString> lastUnconfirmed(qint64 limit);
    // The outbox: own changes that the hub has not received, oldest first.
    QFuture<QList<Sync>> unconfirmed(int limit);
    // Settles the own changes the hub refused; returns the table and entity of each.
    QFuture<QList<Change>> markRejected(const QList<QString> &uuids);
    // Settles the confirmed own changes that the hub uploaded to the cloud up to upToSeq, except the
    // ones the upload set aside.
    QFuture<void> markUploaded(qint64 upToSeq, const QList<qint64> &parked);
    // After the hub's journal started a new epoch: every confirmed, unsettled own change goes out again.
    QFuture<void> resetConfirmations();
    // The journal after an id, own and applied rows alike.
    QFuture<QList<Sync>> readAfter(qint64 afterId, int limit);
    // One row of a table by its key; empty when there is none.
    QFuture<QJsonObject> row(const QString &table, const QJsonValue &key);
    // Reads every row of the tables (those served to other terminals) in one read transaction and hands
    // them over part by part on the journal's thread, each as soon as it is written, in order; how many
    // parts there are is known before the first, as each part's message tells it. A part holds rows of
    // one table, JournalBatchRows of them at most, cut further where they would pass MessageByteBudget
    // bytes. Ends, after the last part, with the snapshot's seq and its number of parts.
    QFuture<QPair<qint64, qsizetype>> snapshot(const QStringList &tables,
                                               std::function<void(const SnapshotPartText &)> part);

signals:
    void appended();
    void kktTasksAssigned(QList<KktTask> tasks);
    void printerTasksAssigned(QList<PrinterTask> tasks);
    void generalShiftOpen();
    void generealShiftClose();
    void updateEnvEntity(QString table);
    void ordersNumbered(QList<Order> orders);

private:
    // Runs the work on the journal's thread pool and hands its outcome over on the journal's own thread.
    template<typename Work>
    auto onPool(Work work) -> QFuture<std::invoke_result_t<Work>>;

    ApplyResult applyNow(const IncomingChanges &changes, Source source, const JournalPosition &position,
                         qint64 afterSeq);
    ApplyContext applyContext() const;
    bool followsStoredPosition(const JournalPosition &position, qint64 afterSeq) const;
    static void storePosition(JournalStatements &statements, const JournalPosition &position, bool changeFailed);
    void runHooks(const ApplyResult &result);
    void refreshPersonalShift();
    qint64 nowMs() const;

    AppEnv *env = nullptr;
    QThreadPool pool;
    std::function<qint64()> m_nowMs;
    // No own change below this id is in the outbox; used on the journal's thread pool only.
    qint64 m_outboxFloor = 0;
};

} // namespace LocalSync
