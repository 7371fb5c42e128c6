#pragma once

#include <QCoreApplication>
#include <QException>
#include <QString>

// The root of every failure: a short user title (message) and the detail under it (description).
// Each class of the family overrides raise() and clone(), so a failure thrown on a worker thread
// comes out of a QFuture as its own class with its own texts.
class AppException : public QException
{
    Q_DECLARE_TR_FUNCTIONS(AppException)
public:
    AppException() = default;
    ~AppException() override;

    void raise() const override;
    AppException *clone() const override;

    virtual QString message() const;
    virtual QString description() const;
};
