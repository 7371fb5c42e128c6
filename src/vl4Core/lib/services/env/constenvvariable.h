#pragma once

#include "services/env/privateenvvariable.h"

#include <functional>
#include <mutex>

// A value fixed when the environment is built (version strings and the like);
// it never changes, so it is read without a lock. One that is costly to learn
// and seldom read is given as the way to learn it instead, and is learnt once,
// on its first read.
template<typename T>
class ConstEnvVariable : public PrivateEnvVariable
{
public:
    explicit ConstEnvVariable(const T& value, QObject* parent = nullptr)
        : PrivateEnvVariable(parent), m_value(value) {}

    explicit ConstEnvVariable(std::function<T()> learn, QObject* parent = nullptr)
        : PrivateEnvVariable(parent), m_learn(std::move(learn)) {}

    T get() const
    {
        if (m_learn)
            std::call_once(m_learnt, [this] { m_value = m_learn(); });
        return m_value;
    }

private:
    const std::function<T()> m_learn;
    mutable std::once_flag m_learnt;
    mutable T m_value{};
};
