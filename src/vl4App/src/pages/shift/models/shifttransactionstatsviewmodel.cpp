#include "shifttransactionstatsviewmodel.h"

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
    : QObject(parent), m_load(env)
{
}

void ShiftTransactionStatsViewModel::update(const QString &shiftUuid)
{
    m_load.select(shiftUuid);
    update();
}

void ShiftTransactionStatsViewModel::update()
{
    m_load.start<ShiftTransactionStatsView>(
        this, selectMovements, readMovements,
        [this](const ShiftTransactionStatsView &row) {
            m_row = row;
            emit changed();
        },
        QStringLiteral(__FILE__), QStringLiteral("ShiftTransactionStatsViewModel::update::onFailed"), __LINE__);
}
