#pragma once

#include "services/env/privateenvvariable.h"

// A value fixed when the environment is built (version strings and the like);
// it never changes, so it is read without a lock.
template<typename T>
class ConstEnvVariable : public PrivateEnvVariable
{
public:
    explicit ConstEnvVariable(const T& value, QObject* parent = nullptr)
        : PrivateEnvVariable(parent), m_value(value) {}

    T get() const { return m_value; }

private:
    const T m_value;
};
