#include "pages/menu/models/orderbilloverview.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// The bill's receipts: "full" ones of an order of a shift, unpaid "pre_payment" ones of an order
// without a shift.
const QString selectBill = QStringLiteral(
    "WITH bill AS ("
    " SELECT r.uuid FROM receipt r LEFT JOIN \"order\" o ON o.uuid = r.order_uuid"
    " WHERE r.order_uuid = :order_uuid AND ("
    "  (o.shift_uuid IS NOT NULL AND o.shift_uuid != '' AND r.type = 'full')"
    "  OR ((o.shift_uuid IS NULL OR o.shift_uuid = '') AND r.type = 'pre_payment' AND r.is_paid = 0)))"
    " SELECT"
    " (SELECT SUM(ri.total) FROM receipt_item ri WHERE ri.receipt_uuid IN (SELECT uuid FROM bill)"
    "  AND ri.return_uuid IS NULL AND ri.deleted_at IS NULL) AS total_sum,"
    " (SELECT SUM(ri.discount_receipt) FROM receipt_item ri WHERE ri.receipt_uuid IN (SELECT uuid FROM bill)"
    "  AND ri.return_uuid IS NULL AND ri.deleted_at IS NULL) AS total_discount_receipt,"
    " (SELECT SUM(ri.service_fee_amount) FROM receipt_item ri WHERE ri.receipt_uuid IN (SELECT uuid FROM bill)"
    "  AND ri.return_uuid IS NULL AND ri.deleted_at IS NULL) AS total_service_fee,"
    " EXISTS (SELECT 1 FROM receipt_item ri JOIN menu m ON m.id = ri.menu_id"
    "  WHERE ri.receipt_uuid IN (SELECT uuid FROM bill) AND m.department_id != 0 AND NOT ri.in_work"
    "  AND (ri.deleted_at IS NULL OR COALESCE(ri.warehouse_writeoff_reason_uuid, '') != '')) AS in_work");

OrderBillOverviewInfo readBill(QSqlQuery &query)
{
    OrderBillOverviewInfo info;
    if (query.next()) {
        info.totalSum = query.value(QStringLiteral("total_sum")).toInt();
        info.totalDiscountReceipt = query.value(QStringLiteral("total_discount_receipt")).toInt();
        info.totalServiceFee = query.value(QStringLiteral("total_service_fee")).toInt();
        info.inWork = query.value(QStringLiteral("in_work")).toBool();
    }
    return info;
}

} // namespace

OrderBillOverview::OrderBillOverview(AppEnv *env, QObject *parent) : QObject(parent), m_env(env)
{
    if (m_env)
        connect(&m_env->order, &PrivateEnvVariable::changed, this, &OrderBillOverview::update);
}

void OrderBillOverview::activate()
{
    if (!m_env)
        return;
    disconnect(m_tables);
    m_tables = connect(m_env, &AppEnv::tablesChanged, this, [this](const TableSet &tables) {
        if (tables.contains(QStringLiteral("receipt_item")))
            update();
    });
    update();
}

void OrderBillOverview::deactivate()
{
    disconnect(m_tables);
    m_tables = {};
}

int OrderBillOverview::discountPercent() const
{
    const int discount = m_info.totalDiscountReceipt;
    if (discount == 0)
        return 0;
    const int base = discount + m_info.totalSum - m_info.totalServiceFee;
    if (base == 0)
        return 0;
    const double share = double(discount) * 100.0 / double(base);
    return int(share >= 0 ? share + 0.5 : share - 0.5);
}

void OrderBillOverview::update()
{
    const QString orderUuid = m_env ? m_env->order.get().uuid() : QString();
    if (orderUuid.isEmpty())
        return;
    if (m_loading) {
        m_reloadPending = true;
        return;
    }
    m_loading = true;
    // The one row is read where it is taken: a then() of its own on the statement's future, attached while
    // the statement ended on the pool, could be run twice.
    onFailedWhileAlive(onFailedWhileAlive(thenWhileAlive(AsyncSQLQuery::exec(selectBill, QVariantMap{{QStringLiteral(":order_uuid"), orderUuid}}), this,
              [this](QSqlQuery query) {
                  m_info = readBill(query);
                  completed();
              }), this,
                  [this](const AppException &error) {
                      writeLog(FailureRecord::labelled("[VMODEL][ORDERBILLOVERVIEW] op=load status=error ", error),
                               QStringLiteral(__FILE__), QStringLiteral("OrderBillOverview::update"), __LINE__,
                               LogLevel::Warning);
                      completed();
                  }), this, [this] { completed(); });
}

void OrderBillOverview::completed()
{
    const bool again = m_reloadPending;
    m_reloadPending = false;
    m_loading = false;
    if (again) {
        update();
        if (m_loading)
            return;
    }
    emit changed();
}
