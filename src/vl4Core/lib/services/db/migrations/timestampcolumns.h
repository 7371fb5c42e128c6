#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The time columns of one table of the point database.
struct TimestampColumns
{
    QString table;
    QStringList requiredColumns; // always hold a time
    QStringList optionalColumns; // zero or less stands for "no time"
    int unitsPerSecond;          // 1 where the epoch form counted seconds, 1000 for milliseconds
};

// Every time column of the point database, in the order the time conversion walks them.
const QList<TimestampColumns> &timestampColumns();
