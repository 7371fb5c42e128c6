#include "orderviewmodel.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/epochseconds.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QSqlQuery>

namespace {

// The totals are summed once per order in the common table expression; returns count apart, and
// the ready and item counts look at sale receipts ("full") only.
const QString selectOrders = QStringLiteral(R"(
WITH order_totals AS (
    SELECT r.order_uuid,
        SUM(CASE WHEN r.is_paid = 1 AND r.type != 'return' THEN (ri.total + ri.expense_bonus) ELSE 0 END) AS total_amount_is_paid,
        SUM(CASE WHEN r.type != 'return' THEN (ri.total + ri.expense_bonus) ELSE 0 END) AS total_amount,
        SUM(CASE WHEN r.type = 'return' THEN (ri.total + ri.expense_bonus) ELSE 0 END) AS total_amount_return,
        SUM(CASE WHEN ri.status = 'ready' AND (SELECT receipt.type FROM receipt WHERE uuid = ri.receipt_uuid) = 'full' THEN 1 ELSE 0 END) AS count_ready_items,
        COUNT(CASE WHEN (SELECT receipt.type FROM receipt WHERE uuid = ri.receipt_uuid) = 'full' THEN ri.uuid ELSE NULL END) AS total_receipt_count
    FROM receipt r
    JOIN receipt_item ri ON ri.receipt_uuid = r.uuid AND ri.deleted_at IS NULL
    GROUP BY r.order_uuid
)
SELECT o.id, o.uuid AS order_uuid, o.table_uuid, o.is_paid, o.closed_at, o.shift_uuid, o.created_at,
    t.name AS table_name, t.hall_uuid, h.name AS hall_name, o.client_uuid,
    c.firstname AS client_firstname, c.lastname AS client_lastname, c.patronymic AS client_patronymic,
    c.phone_number AS client_phone, o.status, os.title AS status_title, os.color AS status_color, o.number,
    o.is_closed, o.is_shipped, o.is_delivery, o.deleted_at, o.created_by, o.number_guests, o.comment, o.source,
    u.firstname AS user_firstname, u.lastname AS user_lastname, u.patronymic AS user_patronymic,
    COALESCE(ot.total_amount_is_paid, 0) AS total_amount_is_paid,
    COALESCE(ot.total_amount, 0) AS total_amount,
    COALESCE(ot.total_amount_return, 0) AS total_amount_return,
    COALESCE(ot.count_ready_items, 0) AS count_ready_items,
    COALESCE(ot.total_receipt_count, 0) AS total_receipt_count
FROM 'order' o
LEFT JOIN client c ON o.client_uuid = c.uuid
LEFT JOIN order_status os ON o.status = os.name
LEFT JOIN 'table' t ON o.table_uuid = t.uuid
LEFT JOIN hall h ON t.hall_uuid = h.uuid
LEFT JOIN user_general u ON u.id = o.created_by
LEFT JOIN order_totals ot ON ot.order_uuid = o.uuid
WHERE o.deleted_at IS NULL AND o.shift_uuid = ? AND (? = 0 OR o.created_by = ?)
ORDER BY CAST(o.number AS INTEGER) DESC, o.created_at DESC, o.uuid DESC
)");

QString text(const QSqlQuery &query, const char *column)
{
    return query.value(QLatin1String(column)).toString();
}

int number(const QSqlQuery &query, const char *column)
{
    return query.value(QLatin1String(column)).toInt();
}

bool flag(const QSqlQuery &query, const char *column)
{
    return query.value(QLatin1String(column)).toBool();
}

qint64 seconds(const QSqlQuery &query, const char *column)
{
    return variantToEpochSeconds(query.value(QLatin1String(column)));
}

QList<OrderRow> readOrders(QSqlQuery &query)
{
    QList<OrderRow> rows;
    while (query.next()) {
        OrderRow row;
        row.id = number(query, "id");
        row.order_uuid = text(query, "order_uuid");
        row.number = number(query, "number");
        row.shift_uuid = text(query, "shift_uuid");
        row.created_at = seconds(query, "created_at");
        row.closed_at = seconds(query, "closed_at");
        row.created_by = number(query, "created_by");
        row.client_uuid = text(query, "client_uuid");
        row.status = text(query, "status");
        row.comment = text(query, "comment");
        row.table_uuid = text(query, "table_uuid");
        row.number_guests = number(query, "number_guests");
        row.is_paid = flag(query, "is_paid");
        row.is_closed = flag(query, "is_closed");
        row.is_shipped = flag(query, "is_shipped");
        row.is_delivery = flag(query, "is_delivery");
        row.deleted_at = seconds(query, "deleted_at");
        row.hall_uuid = text(query, "hall_uuid");
        row.hall_name = text(query, "hall_name");
        row.table_name = text(query, "table_name");
        row.client_firstname = text(query, "client_firstname");
        row.client_lastname = text(query, "client_lastname");
        row.client_patronymic = text(query, "client_patronymic");
        row.client_phone = text(query, "client_phone");
        row.status_title = text(query, "status_title");
        row.status_color = text(query, "status_color");
        row.user_firstname = text(query, "user_firstname");
        row.user_lastname = text(query, "user_lastname");
        row.user_patronymic = text(query, "user_patronymic");
        row.total_amount_is_paid = number(query, "total_amount_is_paid");
        row.total_amount = number(query, "total_amount");
        row.total_amount_return = number(query, "total_amount_return");
        row.count_ready_items = number(query, "count_ready_items");
        row.total_receipt_count = number(query, "total_receipt_count");
        row.source = text(query, "source");
        rows.append(row);
    }
    return rows;
}

} // namespace

QString OrderViewModel::selectStatement()
{
    return selectOrders;
}

OrderViewModel::OrderViewModel(AppEnv *env) : AbstractViewModelV2<OrderRow>(Start::Inactive), m_env(env)
{
    static const TableSet watched{QStringLiteral("order"), QStringLiteral("receipt_item"), QStringLiteral("order_status")};
    connect(&env->order, &PrivateEnvVariable::changed, this, &OrderViewModel::orderChanged);
    reloadOnTables(env, watched);
}

QFuture<void> OrderViewModel::templateUpdate()
{
    const QString shiftUuid = m_env->generalShift.get().uuid();
    // Without a general shift the list keeps what it shows.
    if (shiftUuid.isEmpty())
        return finishedVoidFuture();

    // The rows are read on the pool thread that ran the statement.
    const auto rows = std::make_shared<QList<OrderRow>>();
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(selectOrders, QVariantList{shiftUuid, m_userId, m_userId},
                                                  [rows](QSqlQuery query) { *rows = readOrders(query); }),
                          this, [this, rows]() { applyOrders(std::move(*rows)); }), [](const AppException &error) {
            writeLog(FailureRecord::plain(error), QStringLiteral(__FILE__),
                     QStringLiteral("OrderViewModel::templateUpdate::onFailed"), __LINE__, LogLevel::Warning);
            error.raise();
        });
}

void OrderViewModel::applyOrders(QList<OrderRow> rows)
{
    m_currentIndex = rowOfSelectedOrder(rows);
    setRows(std::move(rows));
    emit currentIndexChanged();
}

int OrderViewModel::rowOfSelectedOrder(const QList<OrderRow> &rows) const
{
    const QString selected = m_env->order.get().uuid();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).order_uuid == selected)
            return i;
    }
    return -1;
}

QString OrderViewModel::statusNameOf(const QString &orderUuid) const
{
    for (const OrderRow &row : m_rows) {
        if (row.order_uuid == orderUuid)
            return row.status;
    }
    return {};
}

void OrderViewModel::orderChanged()
{
    m_currentIndex = rowOfSelectedOrder(m_rows);
    emit currentIndexChanged();
}

void OrderViewModel::filterByUserId(int id)
{
    if (id == m_userId)
        return;
    m_userId = id;
    update();
}

QVariant OrderViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const OrderRow &row = m_rows.at(index.row());
    switch (role) {
    case OrderIdRole:
        return row.id;
    case OrderUuidRole:
        return row.order_uuid;
    case OrderNumberRole:
        return row.number;
    case ShiftUuidRole:
        return row.shift_uuid;
    case OpenDateRole:
        return row.created_at;
    case CloseDateRole:
        return row.closed_at;
    case UserIdRole:
        return row.created_by;
    case ClientUuidRole:
        return row.client_uuid;
    case StatusNameRole:
        return row.status;
    case CommentRole:
        return row.comment;
    case TableUuidRole:
        return row.table_uuid;
    case GuestsRole:
        return row.number_guests;
    case IsPaidRole:
        return row.is_paid;
    case IsClosedRole:
        return row.is_closed;
    case IsShippedRole:
        return row.is_shipped;
    case IsDeliveryRole:
        return row.is_delivery;
    case DeleteAtRole:
        return row.deleted_at;
    case HallIdRole:
        return row.hall_uuid;
    case HallNameRole:
        return row.hall_name;
    case TableNameRole:
        return row.table_name;
    case ClientFirstnameRole:
        return row.client_firstname;
    case ClientLastnameRole:
        return row.client_lastname;
    case ClientPatronymicRole:
        return row.client_patronymic;
    case ClientPhoneRole:
        return row.client_phone;
    case UserFirstnameRole:
        return row.user_firstname;
    case UserLastnameRole:
        return row.user_lastname;
    case UserPatronymicRole:
        return row.user_patronymic;
    case StatusTitleRole:
        return row.status_title;
    case StatusColorRole:
        return row.status_color;
    case TotalAmountRole:
        return row.total_amount;
    case BaseAmountRole:
        return row.base_amount;
    case TotalAmountReturnRole:
        return row.total_amount_return;
    case TotalAmountIsPaidRole:
        return row.total_amount_is_paid;
    case CountReadyItemsRole:
        return row.count_ready_items;
    case TotalReceiptCountRole:
        return row.total_receipt_count;
    case SourceRole:
        return row.source;
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderViewModel::roleNames() const
{
    return {
        {OrderIdRole, "orderId"},
        {OrderUuidRole, "orderUuid"},
        {OrderNumberRole, "orderNumber"},
        {ShiftUuidRole, "shiftUuid"},
        {OpenDateRole, "openDate"},
        {CloseDateRole, "closeDate"},
        {UserIdRole, "userId"},
        {ClientUuidRole, "clientUuid"},
        {StatusNameRole, "statusName"},
        {CommentRole, "comment"},
        {TableUuidRole, "tableUuid"},
        {GuestsRole, "guests"},
        {IsPaidRole, "isPaid"},
        {IsDeliveryRole, "isDelivery"},
        {DeleteAtRole, "deleteAt"},
        {HallIdRole, "hallId"},
        {HallNameRole, "hallName"},
        {TableNameRole, "tableName"},
        {ClientFirstnameRole, "clientFirstname"},
        {ClientLastnameRole, "clientLastname"},
        {ClientPatronymicRole, "clientPatronymic"},
        {ClientPhoneRole, "clientPhone"},
        {UserFirstnameRole, "userFirstname"},
        {UserLastnameRole, "userLastname"},
        {UserPatronymicRole, "userPatronymic"},
        {StatusTitleRole, "statusTitle"},
        {StatusColorRole, "statusColor"},
        {TotalAmountRole, "totalAmount"},
        {BaseAmountRole, "baseAmount"},
        {TotalAmountReturnRole, "totalAmountReturn"},
        {TotalAmountIsPaidRole, "totalAmountIsPaid"},
        {CountReadyItemsRole, "countReadyItems"},
        {TotalReceiptCountRole, "totalReceiptCount"},
        {SourceRole, "source"},
    };
}
