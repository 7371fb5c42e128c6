#pragma once

#include "models/entity/sync.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

// The statements that write the change journal: table sync (changes for the hub and the cloud) and
// table http_sync (REST documents for the back end). Values go into the statements quote-doubled in a
// single pass, so a body holding quotes or "%1" is stored as it is.
class SyncRepo : public QObject
{
    Q_OBJECT
public:
    explicit SyncRepo(QObject *parent = nullptr);

    // One INSERT for the whole list; an empty list runs nothing.
    static QFuture<void> insert(QList<Sync> rows);
    static QFuture<void> insertHttpSync(const QList<Sync> &rows);

    // Marks the rows with these uuids delivered; an empty list runs nothing.
    static QFuture<void> synced(const QList<QString> &uuids);
    // The same for the rows of the given ids, each run of consecutive ids as one range.
    static QFuture<void> syncedIds(const QList<qint64> &ids);
    static QFuture<void> httpSynced(const QList<QString> &uuids);

    // Gives every unsent document of the row's record the row's body, author and time and clears its
    // upload error; true when at least one row changed.
    static QFuture<bool> replaceUnsentHttpSync(const Sync &row);

    // Deletes the record's unsent documents when one of them is parked with an upload error.
    static QFuture<void> removeParkedHttpSyncs(const QString &entityUuid);

    // Deletes the undelivered changes of an order and of its receipts, items, recipe changes and item
    // tags; must run before the order's rows are deleted, inside the same transaction.
    static QFuture<void> deleteOrderWithContentSyncs(const QString &orderUuid);
};
