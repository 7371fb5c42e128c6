#include "logic/shiftlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"


namespace {

QFuture<int> nextNumber(const QString &sql, const QVariantList &values)
{
    return thenOnce(AsyncSQLQuery::exec(sql, values), [](QSqlQuery query) {
        // MAX over no rows is one NULL row, which reads as 0.
        return query.first() ? query.value(QStringLiteral("number")).toInt() + 1 : 1;
    });
}

QFuture<QList<QString>> numbers(const QString &sql, const QVariantList &values)
{
    return thenOnce(AsyncSQLQuery::exec(sql, values), [](QSqlQuery query) {
        QList<QString> result;
        while (query.next())
            result.append(query.value(QStringLiteral("number")).toString());
        return result;
    });
}

} // namespace

ShiftLogic::ShiftLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QString ShiftLogic::lastShiftQuery(const QString &condition)
{
    return QStringLiteral(" SELECT * FROM 'shift' WHERE %1 ORDER BY (closed_at IS NULL AND (id IS NULL OR id > ( "
                          "  SELECT IFNULL(MAX(id), 0) FROM 'shift' WHERE %1 AND closed_at IS NOT NULL))) DESC, "
                          "number DESC, id IS NULL DESC, id DESC, created_at DESC LIMIT 1")
        .arg(condition);
}

QFuture<Shift> ShiftLogic::shift()
{
    return LogicQuery::first<Shift>(QStringLiteral("SELECT * from `shift` WHERE uuid = ?"), {sqlText(m_uuid)});
}

QFuture<Shift> ShiftLogic::lastGeneral()
{
    static const QString sql = lastShiftQuery(QStringLiteral("type = 'general'"));
    return LogicQuery::first<Shift>(sql, {});
}

QFuture<Shift> ShiftLogic::personalByUserId(int userId)
{
    static const QString sql = lastShiftQuery(QStringLiteral("type = 'personal' AND user_id = ? AND parent_uuid = ?"));
    const QVariantList condition{userId, sqlText(m_uuid)};
    return LogicQuery::first<Shift>(sql, condition + condition);
}

QFuture<QList<Shift>> ShiftLogic::personalShifts()
{
    return LogicQuery::list<Shift>(
        QStringLiteral(" SELECT s.*  FROM shift s  WHERE s.parent_uuid = ? AND s.closed_at IS NULL"), {sqlText(m_uuid)});
}

QFuture<QList<Order>> ShiftLogic::orders()
{
    return LogicQuery::list<Order>(
        QStringLiteral(" SELECT o.*  FROM 'order' o  WHERE o.shift_uuid = ? AND o.deleted_at IS NULL"), {sqlText(m_uuid)});
}

QFuture<QList<Receipt>> ShiftLogic::receipts()
{
    return LogicQuery::list<Receipt>(
        QStringLiteral(" SELECT r.*  FROM 'receipt' r  WHERE r.shift_uuid = ? AND r.deleted_at IS NULL"),
        {sqlText(m_uuid)});
}

QFuture<int> ShiftLogic::nextGeneralShiftNumber()
{
    return nextNumber(QStringLiteral(" SELECT MAX(s.number) AS number FROM 'shift' s WHERE s.type = 'general'"), {});
}

QFuture<int> ShiftLogic::nextPersonalShiftNumber(int userId)
{
    return nextNumber(
        QStringLiteral(" SELECT MAX(s.number) AS number FROM 'shift' s WHERE s.user_id = ?  AND s.type = 'personal'"),
        {userId});
}

QFuture<QString> ShiftLogic::maxOrderNumber(bool withDeleted, bool inShift)
{
    QVariantList values;
    QString shiftCondition;
    if (inShift) {
        shiftCondition = QStringLiteral(" AND shift_uuid = ? ");
        values.append(sqlText(m_uuid));
    }
    const QString deletedCondition = withDeleted ? QString() : QStringLiteral("AND deleted_at IS NULL");
    const QString sql =
        QStringLiteral(" SELECT number FROM `order`  WHERE number IS NOT NULL  %1 %2  ORDER BY created_at DESC LIMIT 1")
            .arg(shiftCondition, deletedCondition);
    return thenOnce(AsyncSQLQuery::exec(sql, values), [](QSqlQuery query) {
        return query.first() ? query.value(QStringLiteral("number")).toString() : QStringLiteral("0");
    });
}

QFuture<int> ShiftLogic::numberReceipt(const QString &receiptUuid)
{
    static const QString sql = QStringLiteral(
        " WITH ranked AS ( SELECT ROW_NUMBER() OVER (ORDER BY created_at ASC) AS row_num, * FROM receipt "
        "WHERE shift_uuid = ? AND deleted_at IS NULL) SELECT row_num FROM ranked WHERE uuid = ?;");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid), sqlText(receiptUuid)}), [](QSqlQuery query) {
        return query.first() ? query.value(QStringLiteral("row_num")).toInt() : 1;
    });
}

QFuture<QList<QString>> ShiftLogic::numberUnpaidOrders()
{
    return numbers(QStringLiteral(" SELECT o.number  FROM 'order' o "
                                  " WHERE o.shift_uuid = ? AND o.deleted_at IS NULL AND o.is_paid = 0"),
                   {sqlText(m_uuid)});
}

QFuture<QList<QString>> ShiftLogic::numberOrdersWithUnpaidReceipt()
{
    return numbers(QStringLiteral(" SELECT o.number  FROM `receipt` r  JOIN `order` o ON r.order_uuid = o.uuid "
                                  " WHERE r.is_paid = 0 AND r.deleted_at IS NULL AND r.shift_uuid = ? "
                                  "GROUP BY r.order_uuid ORDER BY o.number ASC"),
                   {sqlText(m_uuid)});
}

QFuture<Order> ShiftLogic::previosOrder(const QString &orderUuid)
{
    // Numbers are text: the smallest is found by text comparison, and the neighbour by arithmetic.
    static const QString sql = QStringLiteral(
        " SELECT * FROM 'order'  WHERE number = (   SELECT CASE "
        "   WHEN o1.number = (SELECT MIN(number) FROM 'order' WHERE deleted_at IS NULL ) "
        "   THEN o1.number + 1   ELSE o1.number - 1        END        FROM 'order' o1 "
        "  WHERE o1.uuid = ?    AND o1.deleted_at IS NULL   )  AND deleted_at IS NULL AND shift_uuid = ?;");
    return LogicQuery::first<Order>(sql, {sqlText(orderUuid), sqlText(m_uuid)});
}
