#pragma once

#include <QList>

#include <functional>

// The value that the share p of the measurements does not exceed, from the sorted values: p 0.5
// gives the median, 0.99 the 99th percentile. The list must not be empty.
double percentile(QList<double> values, double p);

// The milliseconds that one run of `work` takes.
double millis(const std::function<void()> &work);
