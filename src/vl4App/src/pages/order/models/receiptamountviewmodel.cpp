/*
 * Sums up one shift's receipts with a single aggregate query and keeps the result as one row.
 * update() hands the statement, the row reader and an apply step to the load object, which
 * select() has told which shift to use. The getters give 0 until a row has been stored, and
 * changed() follows each stored row.
 */
#include "receiptamountviewmodel.h"

#include <QSqlQuery>

namespace {

// A receipt joins its sale items or, for a return, its return items, never both.
const QString selectTotals = QStringLiteral(R"(
SELECT COUNT(DISTINCT r.order_uuid) AS order_count,
       COUNT(DISTINCT r.uuid) AS count,
       COALESCE(SUM(CASE WHEN r.is_paid = 1 THEN sale.total END), 0) AS total_amount,
       COALESCE(SUM(ret.total), 0) AS total_return_amount
FROM receipt r
LEFT JOIN receipt_item sale
       ON sale.receipt_uuid = r.uuid AND sale.deleted_at IS NULL AND IFNULL(r.type, '') <> 'return'
LEFT JOIN receipt_item ret
       ON ret.receipt_uuid = r.uuid AND ret.deleted_at IS NULL AND r.type = 'return'
WHERE r.shift_uuid = ? AND r.deleted_at IS NULL
)");

ReceiptAmountRow readTotals(QSqlQuery &query)
{
    ReceiptAmountRow row;
    // An aggregate without GROUP BY yields exactly one row, even for a shift with no receipts, so
    // valid becomes true there with zero totals.
    while (query.next()) {
        row.count = query.value(QStringLiteral("count")).toInt();
        row.total_amount = query.value(QStringLiteral("total_amount")).toInt();
        row.total_return_amount = query.value(QStringLiteral("total_return_amount")).toInt();
        row.order_count = query.value(QStringLiteral("order_count")).toInt();
        row.valid = true;
    }
    return row;
}

} // namespace

ReceiptAmountViewModel::ReceiptAmountViewModel(AppEnv *env, QObject *parent) : QObject(parent), m_load(env) {}

void ReceiptAmountViewModel::update(const QString &shiftUuid)
{
    m_load.select(shiftUuid);
    update();
}

void ReceiptAmountViewModel::update()
{
    m_load.start<ReceiptAmountRow>(
        this, selectTotals, readTotals,
        [this](const ReceiptAmountRow &row) {
            // The row is stored before the signal, so a slot that calls receiptCount() reads the
            // new totals.
            m_row = row;
            emit changed();
        },
        QStringLiteral(__FILE__), QStringLiteral("ReceiptAmountViewModel::update::onFailed"), __LINE__);
}
