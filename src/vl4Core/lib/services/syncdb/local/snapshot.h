#pragma once

#include <QByteArray>

namespace LocalSync {

// One part of the hub's snapshot for a terminal starting from scratch, as the hub's journal hands it over.
struct SnapshotPartText
{
    // The newest id of the hub's journal when the rows were read; 0 for an empty journal.
    qint64 seq = 0;
    // The part's place among the snapshot's parts, and how many there are.
    qsizetype index = 0;
    qsizetype total = 1;
    // The part's rows as the text of its message's "tables": {"<table>":[row,...]}, each row as its
    // compact JSON text; {} for a snapshot without rows.
    QByteArray tables;
};

} // namespace LocalSync
