#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

namespace LocalSync {

class ChannelTimer;

// The time source of the LAN channels: the current time and the timers that drive handshakes,
// pings, redials and the broker back-off.
class ChannelClock
{
public:
    virtual ~ChannelClock() = default;

    // Milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;
    // A new stopped timer owned by parent.
    virtual ChannelTimer *createTimer(QObject *parent) = 0;

    // Runs fn once after ms, unless context is destroyed first.
    void singleShot(int ms, QObject *context, std::function<void()> fn);

    // The wall clock with QTimer-driven timers; lives as long as the process.
    static ChannelClock *system();
};

} // namespace LocalSync
