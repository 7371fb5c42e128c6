#include "shared/sql/transactionguard.h"

#include "services/logs/writelog.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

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
    if (const QSqlError error = DbTuning::commit(m_db); error.isValid()) {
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
    sqlite3 *handle = DbTuning::handle(m_db);
    // A write that ran out of space leaves its mark on the connection; SQLite may have rolled the
    // transaction back by itself then, and a second ROLLBACK would only fail.
    const bool diskFull = handle && sqlite3_errcode(handle) == SQLITE_FULL;
    const bool stillOpen = !handle || sqlite3_get_autocommit(handle) == 0;
    QSqlQuery query(m_db);
    if (stillOpen && !query.exec(QStringLiteral("ROLLBACK"))) {
        writeLog(QStringLiteral("[DB] op=rollback status=error conn=%1 err=%2")
                     .arg(m_db.connectionName(), query.lastError().text().trimmed()),
                 QStringLiteral(__FILE__), QStringLiteral("TransactionGuard::rollback"), __LINE__,
                 LogLevel::Warning);
    }
    finish();
    m_afterCommit.clear();
    if (diskFull)
        DbTuning::checkpointAfterFullDisk(m_db);
}

void TransactionGuard::afterCommit(std::function<void()> work)
{
    if (t_current && t_current->m_open)
        t_current->m_afterCommit.push_back(std::move(work));
    else
        work();
}
