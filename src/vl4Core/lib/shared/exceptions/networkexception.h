#pragma once

#include "shared/exceptions/appexception.h"

#include <QJsonObject>

// A failed request to the back end: the network error code (the platform's reply error codes, or
// 5001/5002 for an answer the client cannot decode), the HTTP status (0 without an answer, 1 for a
// failure the client raised itself) and the answer body.
class NetworkException : public AppException
{
    Q_DECLARE_TR_FUNCTIONS(NetworkException)
public:
    NetworkException(int code, int httpStatus, const QJsonObject &body);
    ~NetworkException() override;

    void raise() const override;
    NetworkException *clone() const override;

    QString message() const override;
    QString description() const override;

    int code() const;
    int httpStatus() const;
    QJsonObject body() const;

    // Failures worth a retry with a smaller batch: closed by the host, time-out, cancelled,
    // temporary network failure, network session failed, unknown network error.
    bool isTransient() const;

    // The title of a network error code; code 302 names the HTTP status.
    static QString messageForCode(int code, int httpStatus);

private:
    int m_code = 0;
    int m_httpStatus = 0;
    QJsonObject m_body;
};
