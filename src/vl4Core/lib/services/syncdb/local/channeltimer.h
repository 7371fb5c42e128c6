#pragma once

#include <QObject>

namespace LocalSync {

// A timer of the LAN channels. The channels never own a QTimer directly: they ask their clock for one,
// so that the handshake, ping, redial and broker back-off delays can be run on a clock other than
// the wall clock.
class ChannelTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setSingleShot(bool singleShot) = 0;
    virtual bool isSingleShot() const = 0;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual bool isActive() const = 0;
    // Starts (or restarts) the timer with its interval.
    virtual void start() = 0;
    virtual void stop() = 0;

    void start(int ms)
    {
        setInterval(ms);
        start();
    }

signals:
    void timeout();
};

} // namespace LocalSync
