#include "shared/sql/transactionguard.h"

#include "services/logs/writelog.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// The guarded transaction open on this thread; its connection belongs to this thread alone.
thread_local TransactionGuard *t_current = nullptr;
} // namespace

TransactionGuard::TransactionGuard()
    : m_db(DbConnections::database())
{
    begin();
}

TransactionGuard::TransactionGuard(const QSqlDatabase &db)
    : m_db(db)
{
    begin();
}

TransactionGuard::~TransactionGuard()
{
    if (m_open)
        rollback();
}

void TransactionGuard::begin()
{
    const QSqlError error = DbTuning::beginImmediate(m_db);
    if (error.type() != QSqlError::NoError)
        throw DBException(error);
    m_open = true;
    m_outer = t_current;
    t_current = this;
}

void TransactionGuard::finish()
{
    m_open = false;
    if (t_current == this)
        t_current = m_outer;
}

void TransactionGuard::commit()
{
    if (!m_open)
        return;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        rollback();
        throw DBException(error);
    }
    finish();
    auto work = std::move(m_afterCommit);
    m_afterCommit.clear();
    for (const auto &step : work)
        step();
}

void TransactionGuard::rollback()
{
    if (!m_open)
        return;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("ROLLBACK"))) {
        writeLog(QStringLiteral("[DB] op=rollback status=error conn=%1 err=%2")
                     .arg(m_db.connectionName(), query.lastError().text().trimmed()),
                 QStringLiteral(__FILE__), QStringLiteral("TransactionGuard::rollback"), __LINE__,
                 LogLevel::Warning);
    }
    finish();
    m_afterCommit.clear();
}

void TransactionGuard::afterCommit(std::function<void()> work)
{
    if (t_current && t_current->m_open)
        t_current->m_afterCommit.push_back(std::move(work));
    else
        work();
}
