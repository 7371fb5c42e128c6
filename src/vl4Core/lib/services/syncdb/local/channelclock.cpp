#include "services/syncdb/local/channelclock.h"

#include "services/syncdb/local/channeltimer.h"

#include <QDateTime>
#include <QTimer>

namespace LocalSync {

namespace {

class SystemTimer final : public ChannelTimer
{
public:
    explicit SystemTimer(QObject *parent)
        : ChannelTimer(parent)
        , m_timer(this)
    {
        connect(&m_timer, &QTimer::timeout, this, &ChannelTimer::timeout);
    }

    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    bool isSingleShot() const override { return m_timer.isSingleShot(); }
    void setInterval(int ms) override { m_timer.setInterval(ms); }
    int interval() const override { return m_timer.interval(); }
    bool isActive() const override { return m_timer.isActive(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemClock final : public ChannelClock
{
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    ChannelTimer *createTimer(QObject *parent) override { return new SystemTimer(parent); }
};

} // namespace

void ChannelClock::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    ChannelTimer *timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ChannelTimer::timeout, context, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    });
    timer->start(ms);
}

ChannelClock *ChannelClock::system()
{
    static SystemClock clock;
    return &clock;
}

} // namespace LocalSync
