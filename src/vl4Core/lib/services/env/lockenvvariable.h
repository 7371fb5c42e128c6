#pragma once

#include "services/env/privateenvvariable.h"

#include <QMutex>
#include <QMutexLocker>

// An environment value that a sign-in can pin: while locked, later writes are
// silently ignored; while unlocked, every write stores and announces, even an
// equal value.
template<typename T>
class LockEnvVariable : public PrivateEnvVariable
{
public:
    LockEnvVariable() : m_value() {}

    T get() const
    {
        QMutexLocker locker(&m_mutex);
        return m_value;
    }

    virtual void set(const T& value)
    {
        {
            QMutexLocker locker(&m_mutex);
            if (m_locked)
                return;
            m_value = value;
        }
        emit changed();
    }

    void lock()
    {
        QMutexLocker locker(&m_mutex);
        m_locked = true;
    }

    void unlock()
    {
        QMutexLocker locker(&m_mutex);
        m_locked = false;
    }

    bool isLocked() const
    {
        QMutexLocker locker(&m_mutex);
        return m_locked;
    }

private:
    mutable QMutex m_mutex;
    T m_value;
    bool m_locked = false;
};
