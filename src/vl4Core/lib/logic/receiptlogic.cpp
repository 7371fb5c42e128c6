/*
 * Answers questions about one stored receipt by running SQL keyed by the uuid given at
 * construction. Plain lookups hand their statement to LogicQuery, which delivers entities, while
 * sums, counts and maps run the query directly and reduce its rows in a thenOnce continuation. The
 * object holds nothing but the uuid and caches no result, so calls can come in any order and each
 * one reads the database again. Amounts are worked out from the item and payment rows at the time
 * of the call, not from a total kept on the receipt.
 */
#include "logic/receiptlogic.h"

#include "logic/logicquery.h"
#include "logic/receiptitemviewlogic.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// Values as they are stored in the database: the first four are receipt types, kBlocked is an
// item's egais_status and kStrongAlcohol a nomenclature's sale_specification. They are bound as
// parameters, so a changed spelling makes the conditions match nothing instead of raising an
// error.
const QString kFull = QStringLiteral("full");
const QString kAdvance = QStringLiteral("advance");
const QString kPrePayment = QStringLiteral("pre_payment");
const QString kReturn = QStringLiteral("return");
const QString kBlocked = QStringLiteral("blocked");
const QString kStrongAlcohol = QStringLiteral("strong_alcohol");

// Reads a single number from an aggregate. The callers use SUM or COUNT without GROUP BY, which
// gives one row even when nothing matches, and toInt() turns the NULL of an empty SUM into 0.
int intColumn(QSqlQuery &query, const QString &column)
{
    return LogicQuery::firstValue(query, column).toInt();
}

} // namespace

ReceiptLogic::ReceiptLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QFuture<Receipt> ReceiptLogic::receipt() const
{
    return LogicQuery::first<Receipt>(QStringLiteral("SELECT r.* FROM receipt r WHERE r.uuid = ?"), {m_uuid});
}

QFuture<Order> ReceiptLogic::order() const
{
    // Both tables have a uuid column. The order's columns are selected first, so a lookup by name
    // that takes the first match finds the order's value and not the receipt's. The inner join
    // gives no row when the receipt has no matching order.
    return LogicQuery::first<Order>(QStringLiteral("SELECT o.*, r.* FROM \"order\" o"
                                                   " INNER JOIN receipt r ON r.order_uuid = o.uuid WHERE r.uuid = ?"),
                                    {m_uuid});
}

QFuture<LegalEntity> ReceiptLogic::legalEntity() const
{
    // Selects the legal entity's columns ahead of the receipt's for the same reason as order(). A
    // receipt stored without a legal entity yields no row.
    return LogicQuery::first<LegalEntity>(
        QStringLiteral("SELECT le.*, r.* FROM legal_entity le"
                       " INNER JOIN receipt r ON r.legal_entity_uuid = le.uuid WHERE r.uuid = ?"),
        {m_uuid});
}

QFuture<ReceiptFiscal> ReceiptLogic::receiptFiscal() const
{
    // The condition on r.uuid rejects rows for which the join found no receipt, so this LEFT JOIN
    // works as an inner one. The same holds in items() and listPayment().
    return LogicQuery::first<ReceiptFiscal>(
        QStringLiteral("SELECT rf.* FROM receipt_fiscal rf LEFT JOIN receipt r ON r.uuid = rf.receipt_uuid"
                       " WHERE r.uuid = ? ORDER BY rf.created_at DESC LIMIT 1"),
        {m_uuid});
}

QFuture<QList<ReceiptItem>> ReceiptLogic::items() const
{
    return LogicQuery::list<ReceiptItem>(
        QStringLiteral("SELECT ri.* FROM receipt_item ri LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid"
                       " WHERE ri.deleted_at IS NULL AND r.uuid = ?"),
        {m_uuid});
}

QFuture<QList<Menu>> ReceiptLogic::menus() const
{
    // One row comes back per item, so a position sold on three items appears three times. An item
    // whose menu_id matches no menu row is left out by the inner join.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT m.* FROM receipt_item ri INNER JOIN menu m ON m.id = ri.menu_id"
                                              " WHERE ri.receipt_uuid = ?"),
                               {m_uuid}), [](QSqlQuery query) {
            QList<Menu> menus = LogicQuery::allRecords<Menu>(query);
            // Records that do not report themselves valid are dropped here, so the list may be
            // shorter than the receipt's items and must not be paired with them by index.
            menus.removeIf([](const Menu &menu) { return !menu.isValid(); });
            return menus;
        });
}

QFuture<QList<ReceiptPayment>> ReceiptLogic::listPayment() const
{
    return LogicQuery::list<ReceiptPayment>(
        QStringLiteral("SELECT rp.* FROM receipt_payment rp LEFT JOIN receipt r ON r.uuid = rp.receipt_uuid"
                       " WHERE rp.deleted_at IS NULL AND r.uuid = ?"),
        {m_uuid});
}

QFuture<Receipt> ReceiptLogic::search(const QString &orderUuid, const QString &legalEntityUuid,
                                      const QString &taxation) const
{
    // A receipt stored without a legal entity holds NULL, so an empty legal entity must match it
    // as well; otherwise every position without one would open a receipt of its own.
    const SqlCondition legalEntity = sqlEqualsOrEmpty(QStringLiteral("r.legal_entity_uuid"), legalEntityUuid);
    const SqlCondition taxationCondition = sqlEqualsOrEmpty(QStringLiteral("r.taxation"), taxation);
    // With an empty value this condition asks whether the order has no shift. The CASE below then
    // looks for a "pre_payment" receipt, and for a "full" one when the order does have a shift.
    const SqlCondition noShift = sqlEqualsOrEmpty(QStringLiteral("o.shift_uuid"), QString());
    // The first sort key is 1 for a live receipt and 0 for a deleted one, so it outranks age: with
    // a live rowid 4 and a deleted rowid 9, row 4 is returned. The rowid decides only between
    // receipts of equal state.
    const QString statement =
        QStringLiteral("SELECT r.* FROM receipt r LEFT JOIN \"order\" o ON o.uuid = r.order_uuid"
                       " WHERE r.order_uuid = ? AND %1 AND %2 AND r.is_paid = 0"
                       " AND r.type = CASE WHEN %3 THEN ? ELSE ? END"
                       " ORDER BY (r.deleted_at IS NULL) DESC, r.rowid DESC LIMIT 1")
            .arg(legalEntity.text, taxationCondition.text, noShift.text);
    // Values are bound by position, so they must follow the placeholders from left to right:
    // order, legal entity, taxation, shift, then the THEN type and the ELSE type. Each condition
    // brings its own values, so moving one in the text means moving its values here too.
    QVariantList values{orderUuid};
    values << legalEntity.values << taxationCondition.values << noShift.values << kPrePayment << kFull;
    return LogicQuery::first<Receipt>(statement, values);
}

// What another receipt took of the advance is not stored but inferred: its live items less its own
// live payments, never below 0. A paid "full" receipt with items of 1000 and payments of 700 has
// thus used 300. IFNULL puts NULL and empty text in the same legal entity or taxation, and the
// receipt asked about is excluded from the receipts that took a share.
QFuture<int> ReceiptLogic::prepaidAmount() const
{
    // The advance of the order, less what paid "full" receipts of the same order, legal entity and
    // taxation have already taken of it, so one advance is never offset twice.
    const QString statement = QStringLiteral(
        "SELECT r.type AS type,"
        " IFNULL((SELECT SUM(ri.total) FROM receipt_item ri"
        "  WHERE ri.receipt_uuid = r.uuid AND ri.deleted_at IS NULL), 0) AS items_total,"
        " IFNULL((SELECT SUM(rp.amount) FROM receipt_payment rp"
        "  WHERE rp.receipt_uuid = r.uuid AND rp.deleted_at IS NULL), 0) AS paid,"
        " IFNULL((SELECT SUM(ap.amount) FROM receipt_payment ap INNER JOIN receipt ar ON ar.uuid = ap.receipt_uuid"
        "  WHERE ap.deleted_at IS NULL AND ar.order_uuid = r.order_uuid AND ar.type IN (?, ?)"
        "  AND ar.is_paid = 1 AND ar.deleted_at IS NULL"
        "  AND IFNULL(ar.legal_entity_uuid, '') = IFNULL(r.legal_entity_uuid, '')"
        "  AND IFNULL(ar.taxation, '') = IFNULL(r.taxation, '')), 0) AS advance,"
        " IFNULL((SELECT SUM(MAX(0,"
        "   IFNULL((SELECT SUM(fi.total) FROM receipt_item fi WHERE fi.receipt_uuid = fr.uuid AND fi.deleted_at IS NULL), 0)"
        "   - IFNULL((SELECT SUM(fp.amount) FROM receipt_payment fp WHERE fp.receipt_uuid = fr.uuid AND fp.deleted_at IS NULL), 0)))"
        "  FROM receipt fr WHERE fr.order_uuid = r.order_uuid AND fr.uuid <> r.uuid AND fr.type = ?"
        "  AND fr.is_paid = 1 AND fr.deleted_at IS NULL"
        "  AND IFNULL(fr.legal_entity_uuid, '') = IFNULL(r.legal_entity_uuid, '')"
        "  AND IFNULL(fr.taxation, '') = IFNULL(r.taxation, '')), 0) AS offset_elsewhere"
        " FROM receipt r WHERE r.uuid = ?");
    // The first two values fill the list of advance types, the third is the type of the receipts
    // that consume the advance, and the last picks the receipt itself.
    return thenOnce(AsyncSQLQuery::exec(statement, {kAdvance, kPrePayment, kFull, m_uuid}), [](QSqlQuery query) {
        // A missing receipt, or one of another type, has no advance to set against it.
        if (!query.first() || query.value(QStringLiteral("type")).toString() != kFull)
            return 0;
        const int itemsTotal = query.value(QStringLiteral("items_total")).toInt();
        const int paid = query.value(QStringLiteral("paid")).toInt();
        const int advance = query.value(QStringLiteral("advance")).toInt()
            - query.value(QStringLiteral("offset_elsewhere")).toInt();
        // The result is limited both by the advance left and by what this receipt still owes. With
        // an advance of 900, 300 of it used elsewhere, items of 1000 and 200 already paid,
        // min(600, 800) gives 600; with 700 paid it gives 300. The outer max keeps an overpaid
        // receipt or an exhausted advance at 0.
        return std::max(0, std::min(advance, itemsTotal - paid));
    });
}

QFuture<int> ReceiptLogic::returnedAmount() const
{
    // The bound uuid is the original receipt's: return receipts point back to it through
    // return_uuid, and it is their payments that are summed, over several partial returns if there
    // are any.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT IFNULL(SUM(rp.amount), 0) AS amount FROM receipt r"
                                              " INNER JOIN receipt_payment rp ON rp.receipt_uuid = r.uuid"
                                              " AND rp.deleted_at IS NULL"
                                              " WHERE r.return_uuid = ? AND r.type = ? AND r.deleted_at IS NULL"),
                               {m_uuid, kReturn}), [](QSqlQuery query) { return intColumn(query, QStringLiteral("amount")); });
}

QFuture<QHash<int, int>> ReceiptLogic::returnedByPaymentType() const
{
    // The same selection as returnedAmount(), split by payment type. A type without returned
    // payments has no entry, so read the hash with value(), which answers 0 for it.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT rp.payment_type_id AS payment_type_id, SUM(rp.amount) AS amount"
                                              " FROM receipt r INNER JOIN receipt_payment rp ON rp.receipt_uuid = r.uuid"
                                              " AND rp.deleted_at IS NULL"
                                              " WHERE r.return_uuid = ? AND r.type = ? AND r.deleted_at IS NULL"
                                              " GROUP BY rp.payment_type_id"),
                               {m_uuid, kReturn}), [](QSqlQuery query) {
            QHash<int, int> amounts;
            while (query.next())
                amounts.insert(query.value(QStringLiteral("payment_type_id")).toInt(),
                               query.value(QStringLiteral("amount")).toInt());
            return amounts;
        });
}

QFuture<int> ReceiptLogic::totalItems() const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT SUM(ri.total) AS total FROM receipt_item ri"
                                              " WHERE ri.receipt_uuid = ? AND ri.deleted_at IS NULL"),
                               {m_uuid}), [](QSqlQuery query) { return intColumn(query, QStringLiteral("total")); });
}

QFuture<int> ReceiptLogic::countInWork(int menuId) const
{
    // Counts item rows, not the quantity held in each of them.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT COUNT(*) AS count_in_work FROM receipt_item ri"
                                              " WHERE ri.receipt_uuid = ? AND ri.menu_id = ?"
                                              " AND ri.deleted_at IS NULL AND ri.in_work = 1"),
                               {m_uuid, menuId}), [](QSqlQuery query) { return intColumn(query, QStringLiteral("count_in_work")); });
}

// True when the receipt has a live item that the list does not name. An empty list therefore gives
// true as soon as one live item has a uuid, and a receipt without live items gives false.
QFuture<bool> ReceiptLogic::existItem(const QList<QString> &uuids) const
{
    // The receipt's items are stepped until one is found that the list does not name, each looked up in
    // a hash of the list: a list of thousands of uuids handed to SQLite as a subquery is first sorted into
    // an index of its own, which takes longer per uuid the longer the list. An item without a uuid is never
    // outside the list, as with NOT IN.
    auto outside = std::make_shared<bool>(false);
    // The reader passes its answer to the continuation through the shared flag. Both lambdas hold
    // the pointer, because they can run after this function has returned and its locals are gone.
    return thenOnce(AsyncSQLQuery::execRead(QStringLiteral("SELECT ri.uuid FROM receipt_item ri"
                                                  " WHERE ri.receipt_uuid = ? AND ri.deleted_at IS NULL"),
                                   {m_uuid},
                                   [uuids, outside](QSqlQuery &query) {
                                       const QSet<QString> listed(uuids.cbegin(), uuids.cend());
                                       while (query.next()) {
                                           const QVariant uuid = query.value(0);
                                           if (!uuid.isNull() && !listed.contains(uuid.toString())) {
                                               *outside = true;
                                               // One item outside the list settles the answer, so
                                               // the remaining rows are not stepped.
                                               return;
                                           }
                                       }
                                   }), [outside] { return *outside; });
}

QFuture<QList<ReceiptItem>> ReceiptLogic::groupsItems(int menuId, int recipeId) const
{
    QString statement = QStringLiteral("SELECT ri.* FROM receipt_item ri"
                                       " WHERE ri.receipt_uuid = ? AND ri.menu_id = ? AND ri.deleted_at IS NULL");
    QVariantList values{m_uuid, menuId};
    // The condition and its value are added together, which keeps placeholders and values equal in
    // number. ORDER BY has to be appended after this optional part.
    if (recipeId != 0) {
        statement += QStringLiteral(" AND ri.recipe_id = ?");
        values << recipeId;
    }
    statement += QStringLiteral(" ORDER BY ri.created_at DESC");
    return LogicQuery::list<ReceiptItem>(statement, values);
}

QFuture<bool> ReceiptLogic::hasBlockItems() const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT COUNT(ri.uuid) AS count FROM receipt r"
                                              " INNER JOIN receipt_item ri ON ri.receipt_uuid = r.uuid"
                                              " WHERE r.uuid = ? AND ri.egais_status = ? AND ri.deleted_at IS NULL"),
                               {m_uuid, kBlocked}), [](QSqlQuery query) { return intColumn(query, QStringLiteral("count")) > 0; });
}

QFuture<bool> ReceiptLogic::needEgais() const
{
    // The sale specification belongs to the nomenclature, reached from the item through its menu
    // position. An item without either has NULL there, which never equals the bound value and so
    // is not counted.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT COUNT(*) AS count FROM receipt_item ri"
                                              " LEFT JOIN menu m ON m.id = ri.menu_id"
                                              " LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
                                              " WHERE ri.receipt_uuid = ? AND n.sale_specification = ?"),
                               {m_uuid, kStrongAlcohol}), [](QSqlQuery query) { return intColumn(query, QStringLiteral("count")) > 0; });
}

// Maps each live item to its line, so joined items are found by equal values: two like items give
// two entries with the same group_id. The aliases ri, m, n and kpo are required by the inserted
// expression, and the left joins keep items that have no menu position.
QFuture<QHash<QString, QString>> ReceiptLogic::kktLines(bool grouped) const
{
    // One line per item or joined lines, by the same rule the receipt item views group by.
    const QString statement = QStringLiteral("SELECT ri.uuid AS uuid, %1 FROM receipt_item ri"
                                             " LEFT JOIN menu m ON m.id = ri.menu_id"
                                             " LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
                                             " LEFT JOIN kkt_payment_object kpo ON kpo.id = m.kkt_payment_object_id"
                                             " WHERE ri.receipt_uuid = ? AND ri.deleted_at IS NULL")
                                  .arg(ReceiptItemViewLogic::groupIdColumn(grouped));
    return thenOnce(AsyncSQLQuery::exec(statement, {m_uuid}), [](QSqlQuery query) {
        QHash<QString, QString> lines;
        while (query.next())
            lines.insert(query.value(QStringLiteral("uuid")).toString(),
                         query.value(QStringLiteral("group_id")).toString());
        return lines;
    });
}
