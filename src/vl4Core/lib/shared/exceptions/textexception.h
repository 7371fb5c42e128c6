#pragma once

#include "shared/exceptions/appexception.h"

// A failure that carries its two user texts as they are given.
class TextException : public AppException
{
public:
    TextException(const QString &message, const QString &description);
    ~TextException() override;

    void raise() const override;
    TextException *clone() const override;

    QString message() const override;
    QString description() const override;

private:
    QString m_message;
    QString m_description;
};
