#pragma once

#include <QList>
#include <QString>

#include <functional>

// The value that the share p of the measurements does not exceed, from the sorted values: p 0.5
// gives the median, 0.99 the 99th percentile. The list must not be empty.
double percentile(QList<double> values, double p);

// The milliseconds that one run of `work` takes.
double millis(const std::function<void()> &work);

// Prints one line of the closing table that bench/run.sh gathers from every benchmark:
// "RATIO|<what>|<ratio>|<goal>", the goal as a comparison such as "<= 5" or ">= 0.2".
// The measured figures themselves are printed by the benchmark beside it.
void printRatio(const QString &what, double ratio, const QString &goal);
