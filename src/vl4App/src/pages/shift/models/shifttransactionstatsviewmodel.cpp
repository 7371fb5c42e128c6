#include "shifttransactionstatsviewmodel.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

namespace {

const QString selectMovements = QStringLiteral(R"(
SELECT SUM(CASE WHEN type = 'replenishment' THEN amount ELSE 0 END) AS total_replenishment,
       SUM(CASE WHEN type = 'expense' THEN amount ELSE 0 END) AS total_expense
FROM shift_transaction
WHERE shift_uuid = ? AND deleted_at IS NULL
)");

ShiftTransactionStatsView readMovements(QSqlQuery &query)
{
    ShiftTransactionStatsView row;
    while (query.next()) {
        row.total_replenishment = query.value(QStringLiteral("total_replenishment")).toInt();
        row.total_expense = query.value(QStringLiteral("total_expense")).toInt();
        row.valid = true;
    }
    return row;
}

} // namespace

ShiftTransactionStatsViewModel::ShiftTransactionStatsViewModel(AppEnv *env, QObject *parent)
    : QObject(parent), m_env(env)
{
}

void ShiftTransactionStatsViewModel::update(const QString &shiftUuid)
{
    if (!shiftUuid.isEmpty())
        m_selectedShiftUuid = shiftUuid;
    update();
}

void ShiftTransactionStatsViewModel::update()
{
    const QString generalUuid = m_env->generalShift.get().uuid();
    if (generalUuid.isEmpty() || m_loading)
        return;
    const QString shiftUuid = m_selectedShiftUuid.isEmpty() ? generalUuid : m_selectedShiftUuid;
    m_loading = true;
    thenWhileAlive(AsyncSQLQuery::exec(selectMovements, QVariantList{shiftUuid})
        .then([](QSqlQuery query) { return readMovements(query); }), this,
              [this](ShiftTransactionStatsView row) {
                  m_row = row;
                  m_selectedShiftUuid = QString();
                  m_loading = false;
                  emit changed();
              })
        .onFailed(this, [this](const AppException &error) {
            // A failed load must not leave the totals frozen for the rest of the run.
            m_loading = false;
            writeLog(FailureRecord::plain(error), QStringLiteral(__FILE__),
                     QStringLiteral("ShiftTransactionStatsViewModel::update::onFailed"), __LINE__,
                     LogLevel::Warning);
        })
        .onFailed(this, [this] { m_loading = false; });
}
