#pragma once

#include "models/entity/sync.h"
#include "models/entity/syncentity.h"
#include "models/entitymodel.h"
#include "models/loadreceiver.h"
#include "services/env/envvariable.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QThreadPool>
#include <QUuid>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class User;

// The change journal as the terminal writes it, and as a list model whose row count is the number of
// entries still to be delivered (shown on the sign-in page).
//
// Flows journal each record they write through insert(), on their worker thread and inside their own
// write transaction (TransactionGuard), so that a record and its journal row are committed or rolled
// back together. The pending count and the inserted() notice follow the commit.
class SyncModel : public EntityModel
{
    Q_OBJECT
public:
    SyncModel(EnvVariable<User> *user, QObject *parent = nullptr);
    ~SyncModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Support mode: from now on nothing is written to the journal. Writes then fail instead of
    // pretending success, so no change is committed without its journal row.
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }
    // The LAN sync role (0 off, 1 hub, 2 link) decides which rows count as undelivered.
    void setSyncRole(quint8 role);
    // Schedules a count of the undelivered entries on the model's own thread; calls made while one
    // is waiting to start are served by it.
    void recount();

    // Journals one record: only its changed properties with its identity and times.
    template<typename T>
    QFuture<void> insert(const T &entity)
    {
        return insertJournal<T>(entity, false);
    }

    // Journals a list of records of one type with one statement.
    template<typename T>
    QFuture<void> insert(const QList<T> &entities)
    {
        if (m_disabled)
            return refusedWrite();
        QList<Sync> rows;
        rows.reserve(entities.size());
        for (const T &entity : entities)
            rows << journalRow(entity.tableName(), entity.uuid(), entity.toChangedJson(), false);
        return writeRows(rows, true, true);
    }

    // Stores rows the caller built; no inserted() notice.
    QFuture<void> insert(const QList<Sync> &rows);
    QFuture<void> insertMqttSyncs(const QList<Sync> &rows);
    // Journals one record with all its properties.
    QFuture<void> insert(SyncEntity *entity, bool silent);

    // Queues one REST document, in its own transaction: a queue of the record that an upload error
    // has parked is replaced by the new document.
    QFuture<void> queueHttpSync(const Sync &row);
    // Gives the record's unsent documents the new content; false when there was none to replace.
    QFuture<bool> replaceUnsentHttpSync(const Sync &row);

    // Delivery reports of the uploaders.
    QFuture<void> synced(const QList<QString> &uuids);
    QFuture<void> httpSynced(const QList<QString> &uuids);

    // Undelivered rows in journal order.
    QFuture<QList<Sync>> unsyncEnities(int limit);
    QFuture<QList<Sync>> unsentHttpSyncs(int limit);
    // The unsent documents that may go now: none of a record that has a parked document.
    QFuture<QList<Sync>> sendableHttpSyncs(int limit);

    // The configuration key that holds the highest journal id the trim has deleted.
    static QString watermarkKey();
    // Counts what the terminal still has to deliver in the LAN sync role `role`: journal rows and
    // REST documents the back end has not accepted. Whoever weighs their loss counts with it, so that
    // the number asked about is the number shown.
    static QString undeliveredCountStatement(quint8 role);

signals:
    void inserted(QList<Sync> sync);

public slots:
    VoidFuture update(QString uuid = QString()) override;
    // Deletes delivered changes older than max(day, 7) days outside the newest 5000, raising the
    // watermark to the highest id deleted, and every accepted REST document.
    VoidFuture removeOldEntity(int day = 0) override;
    VoidFuture removeHttpEntity(const QString &entityUuid);

protected:
    // The number of undelivered entries, on the calling thread's connection.
    virtual int countPending();

private:
    template<typename T>
    QFuture<void> insertJournal(const T &entity, bool isSync)
    {
        if (m_disabled)
            return refusedWrite();
        const QList<Sync> rows{journalRow(entity.tableName(), entity.uuid(), entity.toChangedJson(), isSync)};
        return writeRows(rows, !isSync, true);
    }

    Sync journalRow(const QString &table, const QString &entityUuid, const QJsonObject &body, bool isSync) const;
    QFuture<void> writeRows(const QList<Sync> &rows, bool recountAfter, bool notify);
    QFuture<void> refusedWrite() const;
    void postCount(int count);

    int m_pendingCount = 0;
    EnvVariable<User> *m_currentUser = nullptr;
    std::atomic<bool> m_disabled{false};
    std::atomic<quint8> m_syncRole{0};
    std::atomic<bool> m_recountScheduled{false};
    // When the last count after a change began, and the end of the model, which lets a count waiting
    // for its turn go.
    QMutex m_recountMutex;
    QWaitCondition m_recountWake;
    QElapsedTimer m_lastRecount;
    bool m_closing = false;
    // What the continuations of journal writes reach of the model: nothing once the model is gone.
    std::shared_ptr<LoadReceiver<SyncModel>> m_receiver = std::make_shared<LoadReceiver<SyncModel>>(this);
    QThreadPool m_pool;
};
