/*
 * Writes the SQL for the business rules, runs it through AsyncSQLQuery and turns the rows into
 * entity objects by their fromSqlQuery. Text values enter a statement through quoted and
 * quotedList, except in receipts, which binds them. Nothing is kept here between calls. A read
 * that finds no row is not an error: it gives an empty list, a zero or a default-constructed
 * record, so callers have to test what they get.
 */
#include "services/useraccess/businessrulequeries.h"

#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/sqlvalues.h"

#include <QSqlQuery>

#include <algorithm>

namespace BusinessRuleQueries {
namespace {

// Asking for the result at once turns the asynchronous call into a waiting one. No values are
// bound here, so text must already be quoted in the statement.
QSqlQuery run(const QString& sql)
{
    return AsyncSQLQuery::exec(sql).result();
}

// A statement that takes its values bound stays prepared on the thread's connection between runs.
QSqlQuery run(const QString& sql, const QVariantList& values)
{
    return AsyncSQLQuery::exec(sql, values).result();
}

// Reading starts at the row after the query's current position, so a query that was already
// stepped loses that row. A fresh Record for each row keeps values of one row from leaking into
// the next.
template<typename Record>
QList<Record> rowsOf(QSqlQuery& query)
{
    QList<Record> records;
    while (query.next()) {
        Record record;
        record.fromSqlQuery(query);
        records.append(record);
    }
    return records;
}

template<typename Record>
QList<Record> recordsOf(const QString& sql)
{
    QSqlQuery query = run(sql);
    return rowsOf<Record>(query);
}

template<typename Record>
QList<Record> recordsOf(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = run(sql, values);
    return rowsOf<Record>(query);
}

template<typename Record>
Record firstRecordOf(const QString& sql)
{
    QSqlQuery query = run(sql);
    Record record;
    if (query.next())
        record.fromSqlQuery(query);
    return record;
}

QString quoted(const QString& text)
{
    return QStringLiteral("'%1'").arg(sqlEscape(text));
}

// The texts a and b become 'a','b', ready to stand inside IN (...).
QString quotedList(const QStringList& texts)
{
    QStringList literals;
    for (const QString& text : texts)
        literals.append(quoted(text));
    return literals.join(QLatin1Char(','));
}

} // namespace

Order order(const QString& uuid)
{
    return firstRecordOf<Order>(QStringLiteral("SELECT * FROM `order` WHERE uuid = %1 LIMIT 1;").arg(quoted(uuid)));
}

QList<Receipt> receipts(const QString& orderUuid, const QStringList& types)
{
    // Asked before every change of an order. A null text is bound as the empty text, which the text
    // written into the statement would have been.
    QVariantList values{orderUuid.isNull() ? QStringLiteral("") : orderUuid};
    // One mark is written per type, so two types give IN (?,?) with three bound values. The order
    // uuid has to stay first in the list because its mark comes first in the statement.
    QStringList marks;
    for (const QString& type : types) {
        values.append(type.isNull() ? QStringLiteral("") : type);
        marks.append(QStringLiteral("?"));
    }
    return recordsOf<Receipt>(
        QStringLiteral("SELECT * FROM receipt WHERE order_uuid = ? AND type IN (%1) AND deleted_at IS NULL;")
            .arg(marks.join(QLatin1Char(','))),
        values);
}

QList<ReceiptItem> items(const QString& orderUuid, const QStringList& types)
{
    // Both values go through a single arg call, which fills the markers in one pass; with chained
    // calls, a %2 inside the first value would be replaced too.
    return recordsOf<ReceiptItem>(
        QStringLiteral("SELECT ri.* FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                       "WHERE r.order_uuid = %1 AND r.type IN (%2) AND ri.deleted_at IS NULL;")
            .arg(quoted(orderUuid), quotedList(types)));
}

QList<Receipt> receiptsForPayment(const Order& order)
{
    // A null is_paid counts as unpaid. An order without a shift goes through receipts instead,
    // where is_paid is not looked at.
    if (!order.shift_uuid().isEmpty())
        return recordsOf<Receipt>(QStringLiteral("SELECT * FROM receipt WHERE order_uuid = %1 AND type = 'full' "
                                                 "AND IFNULL(is_paid, 0) = 0 AND deleted_at IS NULL;")
                                      .arg(quoted(order.uuid())));
    return receipts(order.uuid(), {QStringLiteral("advance"), QStringLiteral("pre_payment")});
}

QList<ReceiptItem> itemsToDivide(const QString& orderUuid, const QString& shiftUuid)
{
    // IFNULL makes a null and an empty shift_uuid or return_uuid mean the same. With shift S1
    // asked for, an item on a receipt of S2 is left out, while one on a receipt without a shift is
    // kept.
    return recordsOf<ReceiptItem>(
        QStringLiteral("SELECT ri.* FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                       "WHERE r.order_uuid = %1 AND r.type = 'full' AND IFNULL(r.is_paid, 0) = 0 "
                       "AND r.deleted_at IS NULL AND (r.shift_uuid = %2 OR IFNULL(r.shift_uuid, '') = '') "
                       "AND ri.deleted_at IS NULL AND IFNULL(ri.return_uuid, '') = '';")
            .arg(quoted(orderUuid), quoted(shiftUuid)));
}

QList<ReceiptItem> itemsWithEmptyMarkcode(const QString& orderUuid, const QStringList& receiptUuids)
{
    // The order is checked as well as the receipt list, so a receipt uuid that belongs to another
    // order adds nothing.
    return recordsOf<ReceiptItem>(
        QStringLiteral("SELECT ri.* FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                       "WHERE r.order_uuid = %1 AND ri.receipt_uuid IN (%2) AND ri.deleted_at IS NULL "
                       "AND IFNULL(ri.return_uuid, '') = '' AND IFNULL(ri.markcode, '') = '';")
            .arg(quoted(orderUuid), quotedList(receiptUuids)));
}

int paymentCount(const QString& orderUuid, const QStringList& types)
{
    QSqlQuery query = run(QStringLiteral("SELECT COUNT(*) FROM receipt_payment rp JOIN receipt r ON r.uuid = rp.receipt_uuid "
                                         "WHERE r.order_uuid = %1 AND r.type IN (%2) AND rp.deleted_at IS NULL;")
                              .arg(quoted(orderUuid), quotedList(types)));
    return query.next() ? query.value(0).toInt() : 0;
}

QStringList numberOrdersWithUnpaidReceipt(const QString& shiftUuid)
{
    // DISTINCT names an order once however many unpaid receipts it has. The cast sorts by value,
    // so 9 comes before 10, which plain text order would reverse; the text itself then settles
    // numbers of equal value, such as 07 and 7.
    QSqlQuery query = run(
        QStringLiteral("SELECT DISTINCT o.number FROM `order` o JOIN receipt r ON r.order_uuid = o.uuid "
                       "WHERE r.shift_uuid = %1 AND IFNULL(r.is_paid, 0) = 0 AND r.deleted_at IS NULL "
                       "ORDER BY CAST(o.number AS INTEGER), o.number;")
            .arg(quoted(shiftUuid)));
    QStringList numbers;
    while (query.next())
        numbers.append(query.value(0).toString());
    return numbers;
}

QStringList numberUnpaidOrders(const QString& shiftUuid)
{
    // Here the order's own shift and paid mark decide, not those of its receipts.
    QSqlQuery query = run(QStringLiteral("SELECT number FROM `order` WHERE shift_uuid = %1 AND deleted_at IS NULL "
                                         "AND IFNULL(is_paid, 0) = 0 ORDER BY CAST(number AS INTEGER), number;")
                              .arg(quoted(shiftUuid)));
    QStringList numbers;
    while (query.next())
        numbers.append(query.value(0).toString());
    return numbers;
}

Shift personalShiftOfUser(const QString& generalShiftUuid, int userId)
{
    QList<Shift> shifts = recordsOf<Shift>(
        QStringLiteral("SELECT * FROM shift WHERE type = 'personal' AND parent_uuid = %1 AND user_id = %2;")
            .arg(quoted(generalShiftUuid), QString::number(userId)));
    // Must come before the sort and first(), which needs a list that is not empty.
    if (shifts.isEmpty())
        return Shift();

    // Stays 0 when no shift was closed, so an open shift with any positive id then counts as
    // current.
    int newestClosedId = 0;
    for (const Shift& shift : shifts)
        if (shift.closed_at().isValid())
            newestClosedId = std::max(newestClosedId, shift.id());
    // An open shift counts as current unless a later one was closed after it.
    auto current = [newestClosedId](const Shift& shift) {
        return shift.isOpen() && (shift.id() == 0 || shift.id() > newestClosedId);
    };
    // Current shifts come first, then the higher number, then id 0 ahead of other ids, then the
    // higher id and the later creation time. With shift 8 closed, open shift 5 is not current and
    // competes by number, while open shift 9 goes to the front. Each key is compared only when the
    // earlier ones tie, which keeps the ordering consistent as the sort requires.
    std::stable_sort(shifts.begin(), shifts.end(), [&](const Shift& a, const Shift& b) {
        if (current(a) != current(b))
            return current(a);
        if (a.number() != b.number())
            return a.number() > b.number();
        if ((a.id() == 0) != (b.id() == 0))
            return a.id() == 0;
        if (a.id() != b.id())
            return a.id() > b.id();
        return a.created_at() > b.created_at();
    });
    return shifts.first();
}

QList<Client> clients()
{
    return recordsOf<Client>(QStringLiteral("SELECT * FROM client WHERE deleted_at IS NULL;"));
}

Menu menu(int id)
{
    return firstRecordOf<Menu>(QStringLiteral("SELECT * FROM menu WHERE id = %1 LIMIT 1;").arg(id));
}

Nomenclature nomenclatureOfMenu(int menuId)
{
    // The inner join finds nothing when the menu row is absent or refers to no existing
    // nomenclature; both cases give a default record.
    return firstRecordOf<Nomenclature>(
        QStringLiteral("SELECT n.* FROM nomenclature n JOIN menu m ON m.nomenclature_id = n.id WHERE m.id = %1 LIMIT 1;")
            .arg(menuId));
}

} // namespace BusinessRuleQueries
