#include "shared/exceptions/dbexception.h"

#include "shared/sql/dbtuning.h"

DBException::DBException(const QSqlError &error) : m_error(error) {}

DBException::~DBException() = default;

void DBException::raise() const
{
    throw *this;
}

DBException *DBException::clone() const
{
    return new DBException(*this);
}

QString DBException::message() const
{
    // The driver reports a full disk as a failed fetch; the waiter must learn what it really is.
    if (DbTuning::isDiskFull(m_error))
        return tr("Недостаточно места для базы данных");
    switch (m_error.type()) {
    case QSqlError::ConnectionError:
    case QSqlError::UnknownError:
        return tr("Ошибка подключения к базе данных");
    case QSqlError::StatementError:
        return tr("Синтаксическая ошибка SQL");
    case QSqlError::TransactionError:
        return tr("Ошибка транзакции");
    default:
        return tr("Неизвестная ошибка базы данных");
    }
}

QString DBException::description() const
{
    return m_error.text();
}

QSqlError DBException::error() const
{
    return m_error;
}
