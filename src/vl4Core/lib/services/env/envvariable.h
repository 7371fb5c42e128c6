#pragma once

#include "services/env/config/iconfig.h"
#include "services/env/privateenvvariable.h"

#include <QMutex>
#include <QMutexLocker>
#include <type_traits>

// Whether a new environment value differs from the stored one. Configuration
// records compare by their JSON form; other types by their own equality. Types
// with a rule of their own (the signed-in user, the server clock) add an
// overload of envValueEqual next to their declaration.
template<typename T>
bool envValueEqual(const T& stored, const T& incoming)
{
    if constexpr (std::is_base_of_v<IConfig, T>)
        return stored.toJson() == incoming.toJson();
    else
        return stored == incoming;
}

// One typed value of the run-time environment. Readers take a copy under the
// value's own mutex; a change is announced after the mutex is released, on the
// writer's thread, so a receiver may read or set the same variable again.
template<typename T>
class EnvVariable : public PrivateEnvVariable
{
public:
    EnvVariable() : m_value() {}
    explicit EnvVariable(const T& value) : m_value(value) {}

    T get() const
    {
        QMutexLocker locker(&m_mutex);
        return m_value;
    }

    virtual void set(const T& value)
    {
        {
            QMutexLocker locker(&m_mutex);
            if (envValueEqual(m_value, value))
                return;
            m_value = value;
        }
        emit changed();
    }

private:
    mutable QMutex m_mutex;
    T m_value;
};
