#include "shared/servicelifetime.h"

#include <utility>

ServiceLifetime::Use::Use(Use &&other) noexcept : m_lifetime(std::exchange(other.m_lifetime, nullptr)) {}

ServiceLifetime::Use &ServiceLifetime::Use::operator=(Use &&other) noexcept
{
    if (this != &other) {
        release();
        m_lifetime = std::exchange(other.m_lifetime, nullptr);
    }
    return *this;
}

ServiceLifetime::Use::~Use()
{
    release();
}

void ServiceLifetime::Use::release()
{
    if (ServiceLifetime *lifetime = std::exchange(m_lifetime, nullptr))
        lifetime->release();
}

ServiceLifetime::Use ServiceLifetime::use()
{
    QMutexLocker locker(&m_mutex);
    if (m_ended)
        return Use();
    ++m_uses;
    return Use(this);
}

void ServiceLifetime::end()
{
    QMutexLocker locker(&m_mutex);
    m_ended = true;
    while (m_uses > 0)
        m_lastUseEnded.wait(&m_mutex);
}

bool ServiceLifetime::ended() const
{
    QMutexLocker locker(&m_mutex);
    return m_ended;
}

void ServiceLifetime::release()
{
    QMutexLocker locker(&m_mutex);
    if (--m_uses == 0)
        m_lastUseEnded.wakeAll();
}
