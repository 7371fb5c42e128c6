#pragma once

#include "shared/exceptions/appexception.h"

// A business failure of fiscal-register work, identified by its code.
class VLException : public AppException
{
    Q_DECLARE_TR_FUNCTIONS(VLException)
public:
    explicit VLException(int code);
    ~VLException() override;

    void raise() const override;
    VLException *clone() const override;

    QString message() const override;
    QString description() const override;

    int code() const;

private:
    int m_code = 0;
};
