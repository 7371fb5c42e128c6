#pragma once

#include "shared/exceptions/appexception.h"

// The waiter backed out of a step of an order edit's check: dismissed a request for another user's
// PIN code or declined a confirmation. Actions end silently on it, so their handlers for it stand
// before those for AppException.
class OrderDangerousOperationException : public AppException
{
public:
    explicit OrderDangerousOperationException(const QString &description = QString());
    ~OrderDangerousOperationException() override;

    void raise() const override;
    OrderDangerousOperationException *clone() const override;

    QString message() const override;
    QString description() const override;

private:
    QString m_description;
};
