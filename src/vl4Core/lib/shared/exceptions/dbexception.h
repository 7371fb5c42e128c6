#pragma once

#include "shared/exceptions/appexception.h"

#include <QSqlError>

// A failed statement or connection; the title is chosen by the kind of database error, the
// description is the error's full text.
class DBException : public AppException
{
    Q_DECLARE_TR_FUNCTIONS(DBException)
public:
    explicit DBException(const QSqlError &error);
    ~DBException() override;

    void raise() const override;
    DBException *clone() const override;

    QString message() const override;
    QString description() const override;

    QSqlError error() const;

private:
    QSqlError m_error;
};
