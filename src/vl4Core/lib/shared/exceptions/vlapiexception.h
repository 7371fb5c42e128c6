#pragma once

#include "shared/exceptions/networkexception.h"

// A refusal or failure answered by the cloud API: the body's "code" and "message" decide the texts.
class VLAPIException : public NetworkException
{
    Q_DECLARE_TR_FUNCTIONS(VLAPIException)
public:
    VLAPIException(int code, const QJsonObject &body, int httpStatus);
    ~VLAPIException() override;

    void raise() const override;
    VLAPIException *clone() const override;

    QString message() const override;
    QString description() const override;

    // 500 when the body's "code" is null; else the code, 0 when absent or not a number.
    int apiCode() const;
    // The body's "code" is a number above 1000.
    bool isApiError() const;
    // The back end refused this terminal: an API error, or HTTP 401, 403 or 422.
    bool isRejected() const;

private:
    QJsonObject m_body;
};
