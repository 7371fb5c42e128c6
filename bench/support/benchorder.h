#pragma once

#include "logic/recalculationrequest.h"

#include <functional>

// An open order of `lines` items on one receipt, as the recomputation benchmarks send it to the
// money service: positions 1..menuSize, unit prices and quantities drawn from a fixed seed (so that
// every run recomputes the same order), the items created one millisecond apart.
RecalculationRequest benchOrder(int lines, int menuSize);

// Warms up with 20 recomputations, then recomputes for two seconds; answers how many it did and
// the seconds they took.
struct RecomputeRate
{
    int runs = 0;
    double seconds = 0;
};
RecomputeRate measureRecompute(const std::function<void()> &recompute);
