#include "orderstatusview.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QSqlQuery>

namespace {

// Every order condition sits in the join, so a status without orders still has its row.
const QString selectStatusCounts = QStringLiteral(
    "SELECT os.color, os.title, os.name, os.is_active,"
    " COUNT(CASE WHEN o.is_delivery = 0 THEN o.uuid END) AS order_count"
    " FROM order_status os"
    " LEFT JOIN 'order' o ON o.status = os.name AND o.deleted_at IS NULL AND o.shift_uuid = ?"
    " AND (? = 0 OR o.created_by = ?)"
    " WHERE os.is_active = 1"
    " GROUP BY os.id"
    " ORDER BY os.id;");

QList<OrderStatusRow> readStatuses(QSqlQuery &query)
{
    QList<OrderStatusRow> rows;
    while (query.next()) {
        OrderStatusRow row;
        row.orderCount = query.value(QStringLiteral("order_count")).toInt();
        row.name = query.value(QStringLiteral("name")).toString();
        row.title = query.value(QStringLiteral("title")).toString();
        row.color = query.value(QStringLiteral("color")).toString();
        row.isActive = query.value(QStringLiteral("is_active")).toBool();
        rows.append(row);
    }
    return rows;
}

} // namespace

OrderStatusView::OrderStatusView(AppEnv *env) : AbstractViewModelV2<OrderStatusRow>(Start::Inactive), m_env(env)
{
    connect(&env->orderStatusModel, &QAbstractItemModel::modelReset, this, &ViewModelBase::update);
    static const TableSet watched{QStringLiteral("order")};
    reloadOnTables(env, watched);
}

QFuture<void> OrderStatusView::templateUpdate()
{
    const QString shiftUuid = m_env->generalShift.get().uuid();
    if (shiftUuid.isEmpty())
        return finishedVoidFuture();

    // The rows are read on the pool thread that ran the statement.
    const auto rows = std::make_shared<QList<OrderStatusRow>>();
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(selectStatusCounts, QVariantList{shiftUuid, m_filterUserId, m_filterUserId},
                                                  [rows](QSqlQuery query) { *rows = readStatuses(query); }),
                          this, [this, rows]() { applyStatuses(std::move(*rows)); }), [](const AppException &error) {
            writeLog(FailureRecord::plain(error), QStringLiteral(__FILE__),
                     QStringLiteral("OrderStatusView::templateUpdate::onFailed"), __LINE__, LogLevel::Warning);
            error.raise();
        });
}

void OrderStatusView::applyStatuses(QList<OrderStatusRow> rows)
{
    m_allOrderCount = 0;
    for (const OrderStatusRow &row : rows)
        m_allOrderCount += row.orderCount;
    setRows(std::move(rows));
    emit allOrderCountChanged();
}

void OrderStatusView::filterByUserId(int userId)
{
    m_filterUserId = userId;
    update();
}

void OrderStatusView::filterByUserId()
{
    filterByUserId(0);
}

QVariant OrderStatusView::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const OrderStatusRow &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case TextRole:
        return row.title;
    case ColorRole:
        return row.color;
    case ActiveRole:
        return row.isActive;
    case OrderCountRole:
        return row.orderCount;
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderStatusView::roleNames() const
{
    return {{NameRole, "nameRole"},
            {TextRole, "textRole"},
            {ColorRole, "colorRole"},
            {ActiveRole, "activeRole"},
            {OrderCountRole, "orderCountRole"}};
}
