#pragma once

#include <QString>

namespace LocalSync {

// How far this terminal has applied the hub's journal. Stored under the configuration key
// "local-sync-position" as {"epoch": ..., "seq": ...}.
struct JournalPosition
{
    // The hub journal's epoch; empty when no position is stored.
    QString epoch;
    // The hub's journal id applied up to; negative means "no position" (an apply does not store it).
    qint64 seq = 0;
};

} // namespace LocalSync
