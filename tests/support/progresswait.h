#pragma once

#include <QDeadlineTimer>

#include <functional>

namespace TestSupport {

// Waits for bulk work (a burst of orders written, a journal spread to the terminals) by its progress
// rather than by a fixed time: on a loaded machine the same work takes several times as long. `done` is
// asked between turns of the event loop until it holds. The wait gives up when `progress` (the count of
// rows written so far, of lines seen...) has not grown for `stallMs`, so a real hang still fails, or at
// the latest after `boundMs` in all.
struct ProgressWait
{
    int stallMs = 30000;
    int boundMs = 240000;

    bool until(const std::function<bool()> &done, const std::function<qint64()> &progress) const;
};

} // namespace TestSupport
