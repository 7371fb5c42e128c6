/*
 * Answers questions about one order by querying its receipts and what hangs on them: items,
 * payments, advances and kegs. The query methods compose a statement around the uuid kept at
 * construction, run it asynchronously and turn the rows into records or a single value; the class
 * caches nothing, so two calls may see different data. Bound values are positional, so a values
 * list has to be filled in the order in which the question marks stand in the finished text.
 * Whether the order has a shift decides which receipt types several of the methods look at.
 */
#include "logic/orderlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "logic/receiptitemviewlogic.h"
#include "shared/alivecontinuation.h"
#include "shared/datetimeutils.h"

#include <QDateTime>


namespace {

// The items of the order on receipts that pass `receiptCondition`, reached through the order row.
const QString orderItemsSql = QStringLiteral(
    " SELECT ri.*  FROM receipt_item ri  LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid "
    " LEFT JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? AND ri.deleted_at IS NULL AND ");

// The moment as a bound value: its stored form for a positive number of seconds, else NULL, before
// which no row was created.
QVariant sqlTimestampOrNull(long long seconds)
{
    if (seconds <= 0)
        return QVariant();
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    // A moment that QDateTime cannot represent is bound as NULL too.
    return moment.isValid() ? QVariant(dateTimeToIsoText(moment)) : QVariant();
}

// Appends a condition's bound values to a statement's.
void append(QVariantList &values, const SqlCondition &condition)
{
    // Conditions have to be appended in the order their texts take in the statement, since nothing
    // but position ties a value to its question mark.
    values += condition.values;
}

} // namespace

OrderLogic::OrderLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QFuture<Order> OrderLogic::order()
{
    return LogicQuery::first<Order>(QStringLiteral("SELECT * from `order` WHERE uuid = ?"), {sqlText(m_uuid)});
}

// Closed means that no live full receipt is marked unpaid, so an order without any full receipt
// counts as closed as well. If the count row cannot be read, the answer is false.
QFuture<bool> OrderLogic::isClosedOrder()
{
    static const QString sql = QStringLiteral(
        " SELECT COUNT(*) AS count FROM receipt r  WHERE r.order_uuid = ?  AND r.deleted_at IS NULL "
        " AND r.type = 'full'  AND r.is_paid = false");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid)}), [](QSqlQuery query) {
        return query.first() && query.value(QStringLiteral("count")).toInt() == 0;
    });
}

QFuture<OrderDelivery> OrderLogic::delivery()
{
    return LogicQuery::first<OrderDelivery>(QStringLiteral("SELECT * FROM order_delivery WHERE order_uuid = ?"),
                                           {sqlText(m_uuid)});
}

QFuture<TableBooking> OrderLogic::tableBooking()
{
    return LogicQuery::first<TableBooking>(
        QStringLiteral(" SELECT * from `table_booking` WHERE  order_uuid = ? AND deleted_at IS NULL"), {sqlText(m_uuid)});
}

// Picks the newest live item of the position. The receipt's type is not tested, so the item may
// stand on an advance or a return as well as on a full receipt.
QFuture<QString> OrderLogic::anyItemUuid(int menuId)
{
    static const QString sql = QStringLiteral(
        " SELECT ri.uuid  FROM receipt_item ri  LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid "
        "WHERE ri.deleted_at IS NULL  AND r.order_uuid = ? AND ri.menu_id = ? ORDER BY ri.created_at DESC LIMIT 1");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid), menuId}), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("uuid")).toString();
    });
}

// There is no ORDER BY here, unlike in anyItemUuid: when the position stands on several receipts,
// which of them is returned is not defined, and it need not be the receipt of the item that
// anyItemUuid picks.
QFuture<QString> OrderLogic::anyReceiptUuid(int menuId)
{
    static const QString sql = QStringLiteral(
        " SELECT ri.receipt_uuid FROM receipt_item ri  LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid "
        "WHERE ri.menu_id = ? AND ri.deleted_at IS NULL AND r.order_uuid = ? LIMIT 1;");
    // The menu id is bound first because its question mark comes first in this statement, the
    // reverse of anyItemUuid.
    return thenOnce(AsyncSQLQuery::exec(sql, {menuId, sqlText(m_uuid)}), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("receipt_uuid")).toString();
    });
}

QFuture<QList<Receipt>> OrderLogic::receipts(const QList<QString> &types)
{
    // The order's uuid has to be in the list before sqlInList is called, because its question mark
    // stands ahead of the type list. The condition on o.uuid makes the LEFT JOIN act as an inner
    // one, so a receipt whose order row is missing is not found.
    QVariantList values{sqlText(m_uuid)};
    const QString sql = QStringLiteral(" SELECT r.*  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid "
                                       " WHERE o.uuid = ? AND r.deleted_at IS NULL AND r.type in (%1) ")
                            .arg(sqlInList(types, values));
    return LogicQuery::list<Receipt>(sql, values);
}

QFuture<QList<Receipt>> OrderLogic::receipts(const QString &type)
{
    static const QString sql = QStringLiteral(
        " SELECT r.*  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid "
        " WHERE o.uuid = ? AND r.deleted_at IS NULL AND r.type = ? ");
    return LogicQuery::list<Receipt>(sql, {sqlText(m_uuid), sqlText(type)});
}

// Both flags are exact filters: false selects the receipts that are not printed or not paid, it
// does not mean "either".
QFuture<QList<Receipt>> OrderLogic::currentReceipts(const QString &type, bool isPrinted, bool isPaid)
{
    static const QString sql = QStringLiteral(
        " SELECT r.*  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? "
        " AND r.deleted_at IS NULL  AND r.type == ?  AND r.is_printed = ?  AND r.is_paid = ? ");
    return LogicQuery::list<Receipt>(sql, {sqlText(m_uuid), sqlText(type), int(isPrinted), int(isPaid)});
}

QFuture<Receipt> OrderLogic::lastReceipt(const QString &type, const QString &legalEntityUuid, const QString &taxation)
{
    // Each condition is a piece of SQL text together with the values it needs; the text goes into
    // the statement and the values into the list, both with the legal entity first.
    const SqlCondition legalEntity = sqlEqualsOrEmpty(QStringLiteral("r.legal_entity_uuid"), legalEntityUuid);
    const SqlCondition taxationCondition = sqlEqualsOrEmpty(QStringLiteral("r.taxation"), taxation);
    QVariantList values{sqlText(m_uuid), sqlText(type)};
    append(values, legalEntity);
    append(values, taxationCondition);
    // Receipts with an equal created_at are told apart by rowid, so the choice among them stays
    // the same from call to call.
    const QString sql = QStringLiteral(" SELECT r.*  FROM receipt r  WHERE r.order_uuid = ?    AND r.type = ? "
                                       "   AND %1    AND %2    AND r.deleted_at IS NULL "
                                       " ORDER BY r.created_at DESC, r.rowid DESC LIMIT 1")
                            .arg(legalEntity.text, taxationCondition.text);
    return LogicQuery::first<Receipt>(sql, values);
}

QFuture<QList<ReceiptFiscal>> OrderLogic::receiptsFiscal(const QString &type)
{
    static const QString sql = QStringLiteral(
        " SELECT rf.*  FROM receipt_fiscal rf  LEFT JOIN receipt r ON r.uuid = rf.receipt_uuid "
        " LEFT JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? AND r.type = ?  AND r.deleted_at IS NULL; ");
    return LogicQuery::list<ReceiptFiscal>(sql, {sqlText(m_uuid), sqlText(type)});
}

// Gives the part of the money paid on paid advance and pre_payment receipts that lies on fiscal
// ones. Payments of 300 on a fiscal receipt and 100 on another give 300 / 400 = 0.75.
QFuture<double> OrderLogic::advanceFiscalShare(const QString &legalEntityUuid, const QString &taxation)
{
    const SqlCondition legalEntity = sqlEqualsOrEmpty(QStringLiteral("r.legal_entity_uuid"), legalEntityUuid);
    const SqlCondition taxationCondition = sqlEqualsOrEmpty(QStringLiteral("r.taxation"), taxation);
    QVariantList values{sqlText(m_uuid)};
    append(values, legalEntity);
    append(values, taxationCondition);
    const QString sql =
        QStringLiteral(" SELECT COALESCE(SUM(CASE WHEN r.is_fiscal = 1 THEN rp.amount ELSE 0 END), 0)   AS fiscal, "
                       "COALESCE(SUM(rp.amount), 0) AS total FROM receipt r JOIN receipt_payment rp "
                       "ON rp.receipt_uuid = r.uuid AND rp.deleted_at IS NULL WHERE r.order_uuid = ? "
                       "AND r.type IN ('advance', 'pre_payment') AND r.is_paid = 1   AND r.deleted_at IS NULL "
                       "AND %1 AND %2")
            .arg(legalEntity.text, taxationCondition.text);
    return thenOnce(AsyncSQLQuery::exec(sql, values), [](QSqlQuery query) {
        if (!query.first())
            return 1.0;
        const double total = query.value(QStringLiteral("total")).toDouble();
        // With nothing paid there is nothing to divide by, and the share is taken as 1.0.
        // isAdvanceFiscal is therefore true for an order without advances.
        return total <= 0 ? 1.0 : query.value(QStringLiteral("fiscal")).toDouble() / total;
    });
}

QFuture<bool> OrderLogic::isAdvanceFiscal(const QString &legalEntityUuid, const QString &taxation)
{
    return thenOnce(advanceFiscalShare(legalEntityUuid, taxation), [](double share) { return share > 0.0; });
}

// Computes how much advance money is left for the receipt receiptUuid. Paid advances add their
// payments; another paid full receipt takes off what its own payments did not cover; a return tied
// to no full receipt takes off what it paid out; a return of another full receipt gives back what
// it did not pay out. Advances of 1000, a full receipt with items 700 and payments 300, and its
// return of 200 with 50 paid out give 1000 - 400 + 150 = 750.
QFuture<int> OrderLogic::advanceOffsetAmount(const QString &legalEntityUuid, const QString &taxation,
                                             const QString &receiptUuid)
{
    const SqlCondition legalEntity = sqlEqualsOrEmpty(QStringLiteral("r.legal_entity_uuid"), legalEntityUuid);
    const SqlCondition taxationCondition = sqlEqualsOrEmpty(QStringLiteral("r.taxation"), taxation);
    // receiptUuid is bound twice, and ahead of the order, because its question marks stand in the
    // select list: once to leave out the receipt itself, once to leave out its returns.
    QVariantList values{sqlText(receiptUuid), sqlText(receiptUuid), sqlText(m_uuid)};
    append(values, legalEntity);
    append(values, taxationCondition);
    // The branch for a NULL full_uuid has to stay ahead of the last return branch: NULL IS NOT a
    // uuid is true as well, so a refunded advance would otherwise be added instead of subtracted.
    // full_uuid is found through the items: a return's line names the sold line in return_uuid,
    // and that line leads to its receipt. MAX with two arguments is SQLite's scalar function, here
    // a floor at zero, not an aggregate.
    const QString sql =
        QStringLiteral(" SELECT MAX(0, COALESCE(SUM(CASE "
                       "  WHEN r.type IN ('advance', 'pre_payment') AND r.is_paid = 1 THEN r.paid "
                       "  WHEN r.type = 'full' AND r.is_paid = 1 AND r.uuid IS NOT ? "
                       "    THEN -MAX(0, r.items - r.paid) "
                       "  WHEN r.type = 'return' AND r.full_uuid IS NULL THEN -r.paid "
                       "  WHEN r.type = 'return' AND r.full_uuid IS NOT ? "
                       "    THEN MAX(0, r.total_amount - r.paid)   ELSE 0 END), 0)) AS amount "
                       "FROM (SELECT r.uuid, r.type, r.is_paid, r.total_amount, "
                       "  (SELECT COALESCE(SUM(rp.amount), 0) FROM receipt_payment rp "
                       "   WHERE rp.receipt_uuid = r.uuid AND rp.deleted_at IS NULL) AS paid, "
                       "  (SELECT COALESCE(SUM(ri.total), 0) FROM receipt_item ri "
                       "   WHERE ri.receipt_uuid = r.uuid AND ri.deleted_at IS NULL) AS items, "
                       "  (SELECT sr.uuid FROM receipt_item ri "
                       "   JOIN receipt_item src ON src.uuid = ri.return_uuid "
                       "   JOIN receipt sr ON sr.uuid = src.receipt_uuid "
                       "   WHERE ri.receipt_uuid = r.uuid AND ri.deleted_at IS NULL "
                       "     AND sr.type = 'full' LIMIT 1) AS full_uuid "
                       "  FROM receipt r "
                       "  WHERE r.order_uuid = ? AND r.deleted_at IS NULL AND %1 AND %2) r")
            .arg(legalEntity.text, taxationCondition.text);
    return thenOnce(AsyncSQLQuery::exec(sql, values), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("amount")).toInt();
    });
}

// Lists the paid advance and pre_payment receipts that are not used up by refunds, oldest first.
// An advance stays while its running total exceeds the refunds that name no receipt and its own
// payments exceed the refunds that name it. Advances of 500, 300 and 200 have running totals 500,
// 800 and 1000; an unnamed refund of 600 removes the first and keeps the other two, whole. A
// pre_payment stays if it has no live items or at least one that was not returned before asOf.
QFuture<QList<Receipt>> OrderLogic::advanceReceipts(const QString &legalEntityUuid, const QString &taxation,
                                                    long long asOf)
{
    const SqlCondition legalEntity = sqlEqualsOrEmpty(QStringLiteral("r.legal_entity_uuid"), legalEntityUuid);
    const SqlCondition taxationCondition = sqlEqualsOrEmpty(QStringLiteral("r.taxation"), taxation);
    // The same two filters are built again for the alias rr, so that only refunds of the same
    // legal entity and taxation reduce these advances.
    const SqlCondition refundLegalEntity = sqlEqualsOrEmpty(QStringLiteral("rr.legal_entity_uuid"), legalEntityUuid);
    const SqlCondition refundTaxation = sqlEqualsOrEmpty(QStringLiteral("rr.taxation"), taxation);
    // When this is NULL, created_at < NULL is never true: the sum of unnamed refunds is then 0 and
    // no prepaid item counts as returned.
    const QVariant moment = sqlTimestampOrNull(asOf);
    QVariantList values{sqlText(m_uuid)};
    append(values, legalEntity);
    append(values, taxationCondition);
    // From here on the values belong to the part named returned: the order once more, then the
    // moment, then the refund filters.
    values << sqlText(m_uuid) << moment;
    append(values, refundLegalEntity);
    append(values, refundTaxation);
    // The moment is bound a second time for the last question mark, in the check of returned
    // pre_payment items.
    values << moment;
    // Refunds that name no receipt use up the oldest advances first (the running total per type).
    const QString sql =
        QStringLiteral(
            " WITH adv AS (   SELECT r.*, r.rowid AS rid, "
            "    SUM((SELECT COALESCE(SUM(rp.amount), 0) FROM receipt_payment rp "
            "         WHERE rp.receipt_uuid = r.uuid AND rp.deleted_at IS NULL)) "
            "      OVER (PARTITION BY r.type ORDER BY r.created_at, r.rowid) AS paid_to_date "
            "  FROM receipt r "
            "  WHERE r.order_uuid = ? AND r.type IN ('advance', 'pre_payment') AND r.is_paid = 1 "
            "    AND %1 AND %2 AND r.deleted_at IS NULL ), "
            "returned AS (   SELECT COALESCE(SUM(rp.amount), 0) AS amount   FROM receipt rr "
            "  JOIN receipt_payment rp ON rp.receipt_uuid = rr.uuid AND rp.deleted_at IS NULL "
            "  WHERE rr.order_uuid = ? AND rr.type = 'return' AND rr.deleted_at IS NULL "
            "    AND rr.created_at < ? AND %3 AND %4 AND COALESCE(rr.return_uuid, '') = '' "
            "    AND NOT EXISTS (SELECT 1 FROM receipt_item ri "
            "                    WHERE ri.receipt_uuid = rr.uuid AND ri.deleted_at IS NULL) ) "
            "SELECT adv.* FROM adv, returned "
            "WHERE (adv.type = 'advance' AND adv.paid_to_date > returned.amount "
            "       AND (SELECT COALESCE(SUM(rp.amount), 0) FROM receipt_payment rp "
            "            WHERE rp.receipt_uuid = adv.uuid AND rp.deleted_at IS NULL) "
            "         > (SELECT COALESCE(SUM(rp.amount), 0) FROM receipt rr "
            "            JOIN receipt_payment rp ON rp.receipt_uuid = rr.uuid AND rp.deleted_at IS NULL "
            "            WHERE rr.return_uuid = adv.uuid AND rr.type = 'return' AND rr.deleted_at IS NULL)) "
            "   OR (adv.type = 'pre_payment' AND ( "
            "       NOT EXISTS (SELECT 1 FROM receipt_item pi "
            "                   WHERE pi.receipt_uuid = adv.uuid AND pi.deleted_at IS NULL) "
            "       OR EXISTS (SELECT 1 FROM receipt_item pi "
            "                  WHERE pi.receipt_uuid = adv.uuid AND pi.deleted_at IS NULL "
            "                    AND NOT EXISTS (SELECT 1 FROM receipt_item ri "
            "                      JOIN receipt rr ON rr.uuid = ri.receipt_uuid "
            "                      WHERE ri.return_uuid = pi.uuid AND ri.deleted_at IS NULL "
            "                        AND rr.deleted_at IS NULL AND rr.created_at < ?)))) "
            "ORDER BY adv.created_at ASC, adv.rid ASC")
            .arg(legalEntity.text, taxationCondition.text, refundLegalEntity.text, refundTaxation.text);
    // The part named returned is an aggregate without GROUP BY and so has exactly one row; joining
    // it without a condition neither drops nor repeats an advance. The rowid in the window's ORDER
    // BY matters too: without it, advances created at the same moment would share one running
    // total that includes them all.
    return LogicQuery::list<Receipt>(sql, values);
}

// The rule for which receipts take an order's payment: advance and pre_payment while the order has
// no shift, full once it has one. The returned reference stays valid, as both lists are function
// statics.
const QList<QString> &OrderLogic::paymentReceiptTypes(bool withoutShift)
{
    // Function statics: built once, safely when several threads ask first.
    static const QList<QString> withoutShiftTypes{QStringLiteral("advance"), QStringLiteral("pre_payment")};
    static const QList<QString> withShiftTypes{QStringLiteral("full")};
    return withoutShift ? withoutShiftTypes : withShiftTypes;
}

QFuture<QList<Receipt>> OrderLogic::receiptsForPayment()
{
    QVariantList values{sqlText(m_uuid)};
    // The two calls have to stay in this order, because the question marks of the first list
    // precede those of the second in the condition.
    const QString withoutShift = sqlInList(paymentReceiptTypes(true), values);
    const QString withShift = sqlInList(paymentReceiptTypes(false), values);
    // A shift counts as absent when it is NULL or an empty string. Only the branch without a shift
    // asks for unpaid receipts; once the order has a shift, its full receipts are listed whether
    // paid or not.
    const QString condition =
        QStringLiteral(" (( (o.shift_uuid IS NULL OR o.shift_uuid = '')  AND r.type IN (%1) AND r.is_paid = 0) "
                       "OR ( (o.shift_uuid IS NOT NULL AND o.shift_uuid != '')  AND r.type IN (%2))) ")
            .arg(withoutShift, withShift);
    const QString sql = QStringLiteral(" SELECT r.*  FROM receipt r  JOIN `order` o ON o.uuid = r.order_uuid "
                                       " WHERE o.uuid = ? AND r.deleted_at IS NULL AND %1 ")
                            .arg(condition);
    return LogicQuery::list<Receipt>(sql, values);
}

// The shift tested here is the receipt's own, not the order's as in receiptsForPayment, and the
// receipt's type does not matter.
QFuture<QList<Receipt>> OrderLogic::receiptsWithoutShift()
{
    static const QString sql = QStringLiteral(
        " SELECT r.*  FROM receipt r  WHERE r.order_uuid = ?  AND r.deleted_at IS NULL  AND r.is_paid = 0 "
        " AND  (r.shift_uuid IS NULL OR r.shift_uuid = '')  ");
    return LogicQuery::list<Receipt>(sql, {sqlText(m_uuid)});
}

QFuture<QList<ReceiptPayment>> OrderLogic::listPayment(const QList<QString> &types)
{
    QVariantList values{sqlText(m_uuid)};
    // ORDER is an SQL keyword, so the table name has to be quoted; SQLite also accepts single
    // quotes where a table name is expected.
    const QString sql = QStringLiteral(
                            " SELECT rp.*  FROM receipt_payment rp  LEFT JOIN receipt r ON r.uuid = rp.receipt_uuid "
                            " LEFT JOIN 'order' o ON o.uuid = r.order_uuid WHERE o.uuid = ? AND rp.deleted_at IS NULL "
                            "AND r.type in (%1)")
                            .arg(sqlInList(types, values));
    return LogicQuery::list<ReceiptPayment>(sql, values);
}

QFuture<QList<ReceiptPayment>> OrderLogic::listPayment(const QString &type)
{
    return listPayment(QList<QString>{type});
}

QFuture<QList<ReceiptItem>> OrderLogic::items(const QList<QString> &types)
{
    QVariantList values{sqlText(m_uuid)};
    // orderItemsSql ends in AND, so a condition has to follow it. arg is applied to the added
    // piece alone, before the two texts are joined.
    const QString sql = orderItemsSql + QStringLiteral("r.type in (%1)").arg(sqlInList(types, values));
    return LogicQuery::list<ReceiptItem>(sql, values);
}

QFuture<QList<ReceiptItem>> OrderLogic::items(const QString &type)
{
    static const QString sql = orderItemsSql + QStringLiteral("r.type = ?");
    return LogicQuery::list<ReceiptItem>(sql, {sqlText(m_uuid), sqlText(type)});
}

QFuture<QList<ReceiptItem>> OrderLogic::items(const QString &type, bool isPaid)
{
    static const QString sql = orderItemsSql + QStringLiteral("r.type = ? AND r.is_paid = ?");
    return LogicQuery::list<ReceiptItem>(sql, {sqlText(m_uuid), sqlText(type), int(isPaid)});
}

// Reads the receipts alone, with the type and payment conditions of items(type, isPaid), so the
// set also holds receipts that have no live item.
QFuture<QSet<QString>> OrderLogic::itemReceiptUuids(const QString &type, bool isPaid)
{
    static const QString sql = QStringLiteral(" SELECT r.uuid  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid "
                                              " WHERE o.uuid = ? AND r.type = ? AND r.is_paid = ?");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid), sqlText(type), int(isPaid)}), [](QSqlQuery query) {
        QSet<QString> uuids;
        while (query.next())
            uuids.insert(query.value(0).toString());
        return uuids;
    });
}

// A recipeId of 0 stands for any recipe: the value is bound twice, and 0 = ? then makes the
// bracket true for each row. With recipeId 7 only lines with recipe 7 pass.
QFuture<QList<ReceiptItem>> OrderLogic::itemsByMenuId(int menuId, int recipeId)
{
    static const QString sql = orderItemsSql + QStringLiteral("ri.menu_id = ? AND (ri.recipe_id = ? OR 0 = ?)");
    return LogicQuery::list<ReceiptItem>(sql, {sqlText(m_uuid), menuId, recipeId, recipeId});
}

// Joins each item to the live lines that return it and keeps those for which none was found. The
// test of ri2.deleted_at has to stay in the ON part: in WHERE it would lose an item whose only
// return line was deleted. Quantities are not compared, so one live return line is enough to leave
// an item out.
QFuture<QList<ReceiptItem>> OrderLogic::notReturnItems(const QList<QString> &types)
{
    QVariantList values{sqlText(m_uuid)};
    const QString sql =
        QStringLiteral(" SELECT ri.*  FROM receipt_item ri  LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid "
                       " LEFT JOIN `order` o ON o.uuid = r.order_uuid "
                       " LEFT JOIN receipt_item ri2 ON ri2.return_uuid = ri.uuid AND ri2.deleted_at IS NULL "
                       "WHERE o.uuid = ? AND ri.deleted_at IS NULL AND r.type in (%1) AND ri2.uuid IS NULL")
            .arg(sqlInList(types, values));
    return LogicQuery::list<ReceiptItem>(sql, values);
}

// Both the order and the receipt list have to match, so a uuid of another order's receipt yields
// nothing. Lines that return another line are left out by return_uuid.
QFuture<QList<ReceiptItem>> OrderLogic::itemsWithEmptyMarkcode(const QList<QString> &receiptUuids)
{
    QVariantList values{sqlText(m_uuid)};
    const QString sql = QStringLiteral(" SELECT ri.* FROM receipt_item ri  JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                       " WHERE r.order_uuid = ? AND r.uuid IN (%1) "
                                       " AND ri.deleted_at IS NULL AND ri.return_uuid IS NULL "
                                       " AND  (ri.markcode IS NULL OR ri.markcode = '')  ")
                            .arg(sqlValueList(receiptUuids, values));
    return LogicQuery::list<ReceiptItem>(sql, values);
}

// Takes the items of unpaid full receipts, and those of paid ones as well while the order has no
// client. Once a client is set, items on paid receipts drop out.
QFuture<QList<ReceiptItem>> OrderLogic::promoItems()
{
    static const QString sql =
        orderItemsSql + QStringLiteral("r.type = 'full' AND (r.is_paid = 0 OR COALESCE(o.client_uuid, '') = '')");
    return LogicQuery::list<ReceiptItem>(sql, {sqlText(m_uuid)});
}

QFuture<QList<ReceiptItemRecipeChange>> OrderLogic::receiptItemRecipeChange()
{
    // Only the recipe change's own columns: the table holds every property of its record, and the
    // columns of the two joined tables, which its record never read, cost their names and types on
    // every run, which each change of an order's lines makes.
    static const QString sql = QStringLiteral(
        " SELECT rirc.* FROM receipt_item_recipe_change rirc LEFT JOIN receipt_item ri ON ri.uuid = rirc.receipt_item_uuid "
        " LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid   WHERE ri.deleted_at IS NULL "
        " AND rirc.deleted_at IS NULL AND r.order_uuid = ? ");
    // The conditions need both the change and its item to be live, so deleting an item also hides
    // its recipe changes here.
    return LogicQuery::list<ReceiptItemRecipeChange>(sql, {sqlText(m_uuid)});
}

// Merges the lines that share a group_id within one receipt into a single item with summed
// quantity and money. Two lines of quantity 1 and 2 with totals 100 and 200 become one of quantity
// 3 and total 300. Lines on different receipts are not merged, because the receipt is part of the
// GROUP BY.
QFuture<QList<ReceiptItem>> OrderLogic::groupedItems(const QList<QString> &types, bool grouping)
{
    QVariantList values{sqlText(m_uuid)};
    const QString typeList = sqlInList(types, values);
    // Both fragments are composed here from constants; one pass, so neither is searched again.
    const QString sql =
        QStringLiteral(" SELECT ri.*, %1,  SUM(ri.quantity) AS group_quantity,  SUM(ri.total) AS group_total, "
                       " SUM(ri.discount_amount) AS group_discount_amount, "
                       " SUM(ri.discount_receipt) AS group_discount_receipt, "
                       " SUM(ri.service_fee_amount) AS group_service_fee_amount  FROM receipt_item ri "
                       " LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid  LEFT JOIN `order` o ON o.uuid = r.order_uuid "
                       " LEFT JOIN menu m ON m.id = ri.menu_id  LEFT JOIN nomenclature n ON n.id = m.nomenclature_id "
                       " LEFT JOIN kkt_payment_object kpo ON kpo.id = m.kkt_payment_object_id "
                       " WHERE o.uuid = ? AND ri.deleted_at IS NULL AND r.type in (%2) "
                       "GROUP BY ri.receipt_uuid, group_id ORDER BY ri.created_at ASC")
            .arg(ReceiptItemViewLogic::groupIdColumn(grouping), typeList);
    return thenOnce(AsyncSQLQuery::exec(sql, values), [](QSqlQuery query) {
        QList<ReceiptItem> items;
        while (query.next()) {
            ReceiptItem item;
            item.fromSqlQuery(query);
            // The sums have to be set after fromSqlQuery, which loads the record from the row's
            // plain columns; in the other order the single line's quantity and totals could
            // replace them.
            item.setQuantity(query.value(QStringLiteral("group_quantity")).toDouble());
            item.setTotal(query.value(QStringLiteral("group_total")).toInt());
            item.setDiscountAmount(query.value(QStringLiteral("group_discount_amount")).toInt());
            item.setDiscountReceipt(query.value(QStringLiteral("group_discount_receipt")).toInt());
            item.setServiceFeeAmount(query.value(QStringLiteral("group_service_fee_amount")).toInt());
            items.append(item);
        }
        return items;
    });
}

// Only items of unpaid full receipts that return nothing can be divided, and only in an order with
// a shift; without one the list is empty.
QFuture<QList<ReceiptItem>> OrderLogic::itemsToDivide()
{
    static const QString sql = QStringLiteral(
        " SELECT ri.*  FROM receipt_item ri  JOIN receipt r ON r.uuid = ri.receipt_uuid "
        " JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? AND "
        " (ri.deleted_at IS NULL AND  (ri.return_uuid IS NULL OR ri.return_uuid = '')  AND r.deleted_at IS NULL "
        "AND r.is_paid = 0   AND r.type = 'full' AND  (o.shift_uuid IS NOT NULL AND o.shift_uuid != '') )  ");
    return LogicQuery::list<ReceiptItem>(sql, {sqlText(m_uuid)});
}

// Counts lines, not quantities. The split by shift resembles that of receiptsForPayment, but
// without a shift only unpaid pre_payment receipts count, since advance is not among the types
// here.
QFuture<int> OrderLogic::receiptItemCount()
{
    // count(ri.uuid) skips NULL, and that is needed: a receipt without items still gives one
    // joined row, whose missing ri.deleted_at passes IS NULL, so count(*) would report 1.
    static const QString sql = QStringLiteral(
        "SELECT  count(ri.uuid) AS count  FROM  'order' o  LEFT JOIN receipt r ON r.order_uuid = o.uuid "
        " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid  WHERE ri.deleted_at IS NULL AND o.uuid = ? "
        " AND (( (o.shift_uuid IS NULL OR o.shift_uuid = '')  AND r.type = 'pre_payment' AND r.is_paid = 0) "
        "      OR ( (o.shift_uuid IS NOT NULL AND o.shift_uuid != '')  AND r.type = 'full')) ");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid)}), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("count")).toInt();
    });
}

QFuture<bool> OrderLogic::haveItemsInWork()
{
    static const QString sql = QStringLiteral(
        " SELECT  count(ri.uuid) AS count  FROM  'order' o  LEFT JOIN receipt r ON r.order_uuid = o.uuid "
        " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid "
        " WHERE ri.deleted_at IS NULL AND ri.in_work = 1 AND o.uuid = ?");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid)}), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("count")).toInt() > 0;
    });
}

// Looks for lines whose menu position has a department and which are not in work yet. A deleted
// line still counts when it carries a write-off reason. IS NOT 'pre_payment', unlike !=, also lets
// a NULL type through.
QFuture<bool> OrderLogic::haveItemsForWork()
{
    static const QString sql = QStringLiteral(
        " SELECT count(ri.uuid) AS count  FROM 'order' o  LEFT JOIN receipt r ON r.order_uuid = o.uuid "
        " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid  LEFT JOIN menu m ON ri.menu_id = m.id "
        " WHERE (ri.deleted_at IS NULL "
        "    OR (ri.deleted_at IS NOT NULL AND ri.warehouse_writeoff_reason_uuid IS NOT NULL)) "
        "  AND m.department_id IS NOT NULL   AND ri.in_work = 0 AND o.uuid = ? AND r.type IS NOT 'pre_payment'");
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid)}), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("count")).toInt() > 0;
    });
}

QFuture<bool> OrderLogic::haveIsAgeRestrictedMenus()
{
    static const QString sql = QStringLiteral(
        " SELECT m.* FROM `menu` m  JOIN receipt_item ri ON m.id = ri.menu_id "
        " JOIN receipt r ON r.uuid = ri.receipt_uuid  JOIN `order` o ON o.uuid = r.order_uuid "
        " WHERE o.uuid = ? AND m.is_age_restricted = 1  AND ri.deleted_at IS NULL; ");
    // Only the existence of a row matters, so the first one settles the answer and no record is
    // read.
    return thenOnce(AsyncSQLQuery::exec(sql, {sqlText(m_uuid)}), [](QSqlQuery query) { return query.first(); });
}

// The condition on o.uuid drops keg actions that have no receipt item, in spite of the LEFT JOINs.
QFuture<QList<KegAction>> OrderLogic::kegActions()
{
    static const QString sql = QStringLiteral(
        " SELECT ka.*  FROM keg_action ka  LEFT JOIN receipt_item ri ON ka.receipt_item_uuid = ri.uuid "
        " LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid  LEFT JOIN `order` o ON r.order_uuid = o.uuid "
        " WHERE ri.deleted_at IS NULL AND o.uuid = ?; ");
    return LogicQuery::list<KegAction>(sql, {sqlText(m_uuid)});
}

QFuture<QList<Keg>> OrderLogic::kegs()
{
    // The join gives one row per keg action, so DISTINCT is needed: a keg with three actions in
    // the order would otherwise be listed three times.
    static const QString sql = QStringLiteral(
        " SELECT DISTINCT k.*  FROM keg k  LEFT JOIN keg_action ka ON ka.keg_uuid = k.uuid "
        " LEFT JOIN receipt_item ri ON ka.receipt_item_uuid = ri.uuid "
        " LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid  LEFT JOIN `order` o ON r.order_uuid = o.uuid "
        " WHERE ri.deleted_at IS NULL AND o.uuid = ?; ");
    return LogicQuery::list<Keg>(sql, {sqlText(m_uuid)});
}
