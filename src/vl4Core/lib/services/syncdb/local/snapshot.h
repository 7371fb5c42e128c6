#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace LocalSync {

// The hub's tables as one terminal receives them when it starts from scratch.
struct Snapshot
{
    // The newest id of the hub's journal when the rows were read; 0 for an empty journal.
    qint64 seq = 0;
    // Every row of each requested table that exists, each as its compact JSON text.
    QHash<QString, QList<QByteArray>> tables;
};

} // namespace LocalSync
