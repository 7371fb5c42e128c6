/*
 * Times a piece of work, picks percentiles and prints ratio lines for the benchmarks.
 */
#include "benchfigures.h"

#include <QElapsedTimer>

#include <cstdio>

#include <algorithm>

double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Five values at p 0.5 give index 2; p 1 would give 5, so it is held to 4.
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * values.size())));
}

double millis(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void printRatio(const QString &what, double ratio, const QString &goal)
{
    std::printf("RATIO|%s|%.3f|%s\n", qPrintable(what), ratio, qPrintable(goal));
    std::fflush(stdout);
}
