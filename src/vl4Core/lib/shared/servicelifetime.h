#pragma once

#include <QMutex>
#include <QWaitCondition>

// How long the services the core owns may still be reached by work that runs on a pool thread. The
// services are members of the core and go with it, while a page's work queued on the pool when the
// program quits may still run afterwards. Such work holds the lifetime (by shared pointer) instead of
// trusting its raw service pointers, and takes a use for as long as it calls the services:
//
//     const ServiceLifetime::Use use = lifetime->use();
//     if (!use)
//         return {};            // the core is going: the result has nobody left to go to
//     return math->promotionUsageData(orderUuid, clientUuid);
//
// The core ends the lifetime first thing in its teardown. end() waits for the uses under way (they run
// statements on their own thread's connection and never wait for the GUI thread); after it no use is
// granted. A lifetime that is never ended, such as the one a page gets without a core, grants every use.
class ServiceLifetime
{
public:
    // The services stay for as long as a granted use lives; an empty use grants nothing.
    class Use
    {
    public:
        Use() = default;
        Use(Use &&other) noexcept;
        Use &operator=(Use &&other) noexcept;
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
        ~Use();

        explicit operator bool() const { return m_lifetime != nullptr; }

    private:
        friend class ServiceLifetime;
        explicit Use(ServiceLifetime *lifetime) : m_lifetime(lifetime) {}
        void release();

        ServiceLifetime *m_lifetime = nullptr;
    };

    ServiceLifetime() = default;
    ServiceLifetime(const ServiceLifetime &) = delete;
    ServiceLifetime &operator=(const ServiceLifetime &) = delete;

    // Granted while the lifetime lasts; safe from any thread, also from within another use.
    Use use();
    // Refuses every further use and returns once the uses under way have ended. Idempotent.
    void end();
    bool ended() const;

private:
    void release();

    mutable QMutex m_mutex;
    QWaitCondition m_lastUseEnded;
    int m_uses = 0;
    bool m_ended = false;
};
