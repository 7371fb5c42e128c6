#pragma once

#include "models/entity/kkttask.h"
#include "models/entity/order.h"
#include "models/entity/printertask.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace LocalSync {

// Where a batch of incoming changes comes from. The values are compared as numbers.
enum class Source : int {
    PeerPush = 0,     // a terminal's own changes pushed to the hub
    HubFeed = 1,      // the hub's journal after this terminal's position
    HubSnapshot = 2,  // whole rows: the hub's snapshot, a row fetched from the hub, a cloud download
    CloudUpdate = 3,  // rows changed in the cloud, for a terminal that downloaded before
    CloudInitial = 4, // rows from the cloud for a terminal that never downloaded
};

// What one apply (or one task take) wrote, for the caller and for the hooks that announce it.
struct ApplyResult
{
    // Ids of the rows added to table sync.
    QList<qint64> recordedIds;
    // Pushed changes that the pushing terminal must fetch back from the hub: refused ones, and those
    // applied without the status that the hub kept.
    QStringList rejected;
    // This terminal's own changes that came back in the hub's feed.
    QStringList confirmed;
    // The batch does not follow the stored position; nothing was applied.
    bool stale = false;
    // A change of the hub's feed or snapshot could not be applied here: the stored position was
    // dropped, so only a whole snapshot brings this terminal up to date again.
    bool changeFailed = false;
    QSet<QString> changedTables;
    bool shiftChanged = false;
    bool orderChanged = false;
    bool generalShiftOpened = false;
    bool generalShiftClosed = false;
    bool itemInWork = false;
    // New tasks in status "new" addressed to this terminal.
    QList<KktTask> kktTasks;
    QList<PrinterTask> printerTasks;
    // Orders that received a number.
    QList<Order> numberedOrders;
};

// What an apply needs to know about this terminal; read once per batch.
struct ApplyContext
{
    // The terminal's user id; -1 when unset.
    int ownUserId = -1;
    // A kitchen terminal, which announces items put in work.
    bool kitchen = false;
};

} // namespace LocalSync
