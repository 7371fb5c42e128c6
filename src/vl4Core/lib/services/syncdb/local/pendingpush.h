#pragma once

#include "services/syncdb/local/change.h"

#include <QList>
#include <QString>

namespace LocalSync {

// One received push waiting for the journal.
struct PendingPush
{
    QString from;
    // In message order, each with the pushing peer as origin.
    QList<Change> changes;
};

} // namespace LocalSync
