#include "logic/orderlogic.h"

#include "logic/queryrows.h"
#include "logic/receiptitemviewlogic.h"

using QueryRows::text;

namespace {

// The items of the order on receipts that pass `receiptCondition`, reached through the order row.
const QString orderItemsSql = QStringLiteral(
    " SELECT ri.*  FROM receipt_item ri  LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid "
    " LEFT JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? AND ri.deleted_at IS NULL AND ");

} // namespace

OrderLogic::OrderLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QFuture<Order> OrderLogic::order()
{
    return QueryRows::first<Order>(QStringLiteral("SELECT * from `order` WHERE uuid = ?"), {text(m_uuid)});
}

QFuture<bool> OrderLogic::isClosedOrder()
{
    static const QString sql = QStringLiteral(
        " SELECT COUNT(*) AS count FROM receipt r  WHERE r.order_uuid = ?  AND r.deleted_at IS NULL "
        " AND r.type = 'full'  AND r.is_paid = false");
    return AsyncSQLQuery::exec(sql, {text(m_uuid)}).then([](QSqlQuery query) {
        return query.first() && query.value(QStringLiteral("count")).toInt() == 0;
    });
}

QFuture<OrderDelivery> OrderLogic::delivery()
{
    return QueryRows::first<OrderDelivery>(QStringLiteral("SELECT * FROM order_delivery WHERE order_uuid = ?"),
                                           {text(m_uuid)});
}

QFuture<TableBooking> OrderLogic::tableBooking()
{
    return QueryRows::first<TableBooking>(
        QStringLiteral(" SELECT * from `table_booking` WHERE  order_uuid = ? AND deleted_at IS NULL"), {text(m_uuid)});
}

QFuture<QString> OrderLogic::anyItemUuid(int menuId)
{
    static const QString sql = QStringLiteral(
        " SELECT ri.uuid  FROM receipt_item ri  LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid "
        "WHERE ri.deleted_at IS NULL  AND r.order_uuid = ? AND ri.menu_id = ? ORDER BY ri.created_at DESC LIMIT 1");
    return AsyncSQLQuery::exec(sql, {text(m_uuid), menuId}).then([](QSqlQuery query) {
        return QueryRows::firstValue(query, QStringLiteral("uuid")).toString();
    });
}

QFuture<QString> OrderLogic::anyReceiptUuid(int menuId)
{
    static const QString sql = QStringLiteral(
        " SELECT ri.receipt_uuid FROM receipt_item ri  LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid "
        "WHERE ri.menu_id = ? AND ri.deleted_at IS NULL AND r.order_uuid = ? LIMIT 1;");
    return AsyncSQLQuery::exec(sql, {menuId, text(m_uuid)}).then([](QSqlQuery query) {
        return QueryRows::firstValue(query, QStringLiteral("receipt_uuid")).toString();
    });
}

QFuture<QList<Receipt>> OrderLogic::receipts(const QList<QString> &types)
{
    QVariantList values{text(m_uuid)};
    const QString sql = QStringLiteral(" SELECT r.*  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid "
                                       " WHERE o.uuid = ? AND r.deleted_at IS NULL AND r.type in (%1) ")
                            .arg(QueryRows::inList(types, values));
    return QueryRows::list<Receipt>(sql, values);
}

QFuture<QList<Receipt>> OrderLogic::receipts(const QString &type)
{
    static const QString sql = QStringLiteral(
        " SELECT r.*  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid "
        " WHERE o.uuid = ? AND r.deleted_at IS NULL AND r.type = ? ");
    return QueryRows::list<Receipt>(sql, {text(m_uuid), text(type)});
}

QFuture<QList<Receipt>> OrderLogic::currentReceipts(const QString &type, bool isPrinted, bool isPaid)
{
    static const QString sql = QStringLiteral(
        " SELECT r.*  FROM receipt r  LEFT JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? "
        " AND r.deleted_at IS NULL  AND r.type == ?  AND r.is_printed = ?  AND r.is_paid = ? ");
    return QueryRows::list<Receipt>(sql, {text(m_uuid), text(type), int(isPrinted), int(isPaid)});
}

QFuture<QList<ReceiptFiscal>> OrderLogic::receiptsFiscal(const QString &type)
{
    static const QString sql = QStringLiteral(
        " SELECT rf.*  FROM receipt_fiscal rf  LEFT JOIN receipt r ON r.uuid = rf.receipt_uuid "
        " LEFT JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? AND r.type = ?  AND r.deleted_at IS NULL; ");
    return QueryRows::list<ReceiptFiscal>(sql, {text(m_uuid), text(type)});
}

const QList<QString> &OrderLogic::paymentReceiptTypes(bool withoutShift)
{
    // Function statics: built once, safely when several threads ask first.
    static const QList<QString> withoutShiftTypes{QStringLiteral("advance"), QStringLiteral("pre_payment")};
    static const QList<QString> withShiftTypes{QStringLiteral("full")};
    return withoutShift ? withoutShiftTypes : withShiftTypes;
}

QFuture<QList<Receipt>> OrderLogic::receiptsForPayment()
{
    QVariantList values{text(m_uuid)};
    const QString withoutShift = QueryRows::inList(paymentReceiptTypes(true), values);
    const QString withShift = QueryRows::inList(paymentReceiptTypes(false), values);
    const QString condition =
        QStringLiteral(" (( (o.shift_uuid IS NULL OR o.shift_uuid = '')  AND r.type IN (%1) AND r.is_paid = 0) "
                       "OR ( (o.shift_uuid IS NOT NULL AND o.shift_uuid != '')  AND r.type IN (%2))) ")
            .arg(withoutShift, withShift);
    const QString sql = QStringLiteral(" SELECT r.*  FROM receipt r  JOIN `order` o ON o.uuid = r.order_uuid "
                                       " WHERE o.uuid = ? AND r.deleted_at IS NULL AND %1 ")
                            .arg(condition);
    return QueryRows::list<Receipt>(sql, values);
}

QFuture<QList<Receipt>> OrderLogic::receiptsWithoutShift()
{
    static const QString sql = QStringLiteral(
        " SELECT r.*  FROM receipt r  WHERE r.order_uuid = ?  AND r.deleted_at IS NULL  AND r.is_paid = 0 "
        " AND  (r.shift_uuid IS NULL OR r.shift_uuid = '')  ");
    return QueryRows::list<Receipt>(sql, {text(m_uuid)});
}

QFuture<QList<ReceiptPayment>> OrderLogic::listPayment(const QList<QString> &types)
{
    QVariantList values{text(m_uuid)};
    const QString sql = QStringLiteral(
                            " SELECT rp.*  FROM receipt_payment rp  LEFT JOIN receipt r ON r.uuid = rp.receipt_uuid "
                            " LEFT JOIN 'order' o ON o.uuid = r.order_uuid WHERE o.uuid = ? AND rp.deleted_at IS NULL "
                            "AND r.type in (%1)")
                            .arg(QueryRows::inList(types, values));
    return QueryRows::list<ReceiptPayment>(sql, values);
}

QFuture<QList<ReceiptPayment>> OrderLogic::listPayment(const QString &type)
{
    return listPayment(QList<QString>{type});
}

QFuture<QList<ReceiptItem>> OrderLogic::items(const QList<QString> &types)
{
    QVariantList values{text(m_uuid)};
    const QString sql = orderItemsSql + QStringLiteral("r.type in (%1)").arg(QueryRows::inList(types, values));
    return QueryRows::list<ReceiptItem>(sql, values);
}

QFuture<QList<ReceiptItem>> OrderLogic::items(const QString &type)
{
    static const QString sql = orderItemsSql + QStringLiteral("r.type = ?");
    return QueryRows::list<ReceiptItem>(sql, {text(m_uuid), text(type)});
}

QFuture<QList<ReceiptItem>> OrderLogic::items(const QString &type, bool isPaid)
{
    static const QString sql = orderItemsSql + QStringLiteral("r.type = ? AND r.is_paid = ?");
    return QueryRows::list<ReceiptItem>(sql, {text(m_uuid), text(type), int(isPaid)});
}

QFuture<QList<ReceiptItem>> OrderLogic::itemsByMenuId(int menuId, int recipeId)
{
    static const QString sql = orderItemsSql + QStringLiteral("ri.menu_id = ? AND (ri.recipe_id = ? OR 0 = ?)");
    return QueryRows::list<ReceiptItem>(sql, {text(m_uuid), menuId, recipeId, recipeId});
}

QFuture<QList<ReceiptItem>> OrderLogic::notReturnItems(const QList<QString> &types)
{
    QVariantList values{text(m_uuid)};
    const QString sql =
        QStringLiteral(" SELECT ri.*  FROM receipt_item ri  LEFT JOIN receipt r ON r.uuid = ri.receipt_uuid "
                       " LEFT JOIN `order` o ON o.uuid = r.order_uuid "
                       " LEFT JOIN receipt_item ri2 ON ri2.return_uuid = ri.uuid AND ri2.deleted_at IS NULL "
                       "WHERE o.uuid = ? AND ri.deleted_at IS NULL AND r.type in (%1) AND ri2.uuid IS NULL")
            .arg(QueryRows::inList(types, values));
    return QueryRows::list<ReceiptItem>(sql, values);
}

QFuture<QList<ReceiptItem>> OrderLogic::itemsWithEmptyMarkcode(const QList<QString> &receiptUuids)
{
    QVariantList values{text(m_uuid)};
    const QString sql = QStringLiteral(" SELECT ri.* FROM receipt_item ri  JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                       " WHERE r.order_uuid = ? AND r.uuid IN (%1) "
                                       " AND ri.deleted_at IS NULL AND ri.return_uuid IS NULL "
                                       " AND  (ri.markcode IS NULL OR ri.markcode = '')  ")
                            .arg(QueryRows::inList(receiptUuids, values));
    return QueryRows::list<ReceiptItem>(sql, values);
}

QFuture<QList<ReceiptItem>> OrderLogic::promoItems()
{
    static const QString sql =
        orderItemsSql + QStringLiteral("r.type = 'full' AND (r.is_paid = 0 OR COALESCE(o.client_uuid, '') = '')");
    return QueryRows::list<ReceiptItem>(sql, {text(m_uuid)});
}

QFuture<QList<ReceiptItem>> OrderLogic::groupedItems(const QList<QString> &types, bool grouping)
{
    QVariantList values{text(m_uuid)};
    const QString typeList = QueryRows::inList(types, values);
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
    return AsyncSQLQuery::exec(sql, values).then([](QSqlQuery query) {
        QList<ReceiptItem> items;
        while (query.next()) {
            ReceiptItem item;
            item.fromSqlQuery(query);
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

QFuture<QList<ReceiptItem>> OrderLogic::itemsToDivide()
{
    static const QString sql = QStringLiteral(
        " SELECT ri.*  FROM receipt_item ri  JOIN receipt r ON r.uuid = ri.receipt_uuid "
        " JOIN `order` o ON o.uuid = r.order_uuid  WHERE o.uuid = ? AND "
        " (ri.deleted_at IS NULL AND  (ri.return_uuid IS NULL OR ri.return_uuid = '')  AND r.deleted_at IS NULL "
        "AND r.is_paid = 0   AND r.type = 'full' AND  (o.shift_uuid IS NOT NULL AND o.shift_uuid != '') )  ");
    return QueryRows::list<ReceiptItem>(sql, {text(m_uuid)});
}

QFuture<int> OrderLogic::receiptItemCount()
{
    static const QString sql = QStringLiteral(
        "SELECT  count(ri.uuid) AS count  FROM  'order' o  LEFT JOIN receipt r ON r.order_uuid = o.uuid "
        " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid  WHERE ri.deleted_at IS NULL AND o.uuid = ? "
        " AND (( (o.shift_uuid IS NULL OR o.shift_uuid = '')  AND r.type = 'pre_payment' AND r.is_paid = 0) "
        "      OR ( (o.shift_uuid IS NOT NULL AND o.shift_uuid != '')  AND r.type = 'full')) ");
    return AsyncSQLQuery::exec(sql, {text(m_uuid)}).then([](QSqlQuery query) {
        return QueryRows::firstValue(query, QStringLiteral("count")).toInt();
    });
}

QFuture<bool> OrderLogic::haveItemsInWork()
{
    static const QString sql = QStringLiteral(
        " SELECT  count(ri.uuid) AS count  FROM  'order' o  LEFT JOIN receipt r ON r.order_uuid = o.uuid "
        " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid "
        " WHERE ri.deleted_at IS NULL AND ri.in_work = 1 AND o.uuid = ?");
    return AsyncSQLQuery::exec(sql, {text(m_uuid)}).then([](QSqlQuery query) {
        return QueryRows::firstValue(query, QStringLiteral("count")).toInt() > 0;
    });
}

QFuture<bool> OrderLogic::haveItemsForWork()
{
    static const QString sql = QStringLiteral(
        " SELECT count(ri.uuid) AS count  FROM 'order' o  LEFT JOIN receipt r ON r.order_uuid = o.uuid "
        " LEFT JOIN receipt_item ri ON ri.receipt_uuid = r.uuid  LEFT JOIN menu m ON ri.menu_id = m.id "
        " WHERE (ri.deleted_at IS NULL "
        "    OR (ri.deleted_at IS NOT NULL AND ri.warehouse_writeoff_reason_uuid IS NOT NULL)) "
        "  AND m.department_id IS NOT NULL   AND ri.in_work = 0 AND o.uuid = ? AND r.type IS NOT 'pre_payment'");
    return AsyncSQLQuery::exec(sql, {text(m_uuid)}).then([](QSqlQuery query) {
        return QueryRows::firstValue(query, QStringLiteral("count")).toInt() > 0;
    });
}

QFuture<bool> OrderLogic::haveIsAgeRestrictedMenus()
{
    static const QString sql = QStringLiteral(
        " SELECT m.* FROM `menu` m  JOIN receipt_item ri ON m.id = ri.menu_id "
        " JOIN receipt r ON r.uuid = ri.receipt_uuid  JOIN `order` o ON o.uuid = r.order_uuid "
        " WHERE o.uuid = ? AND m.is_age_restricted = 1  AND ri.deleted_at IS NULL; ");
    return AsyncSQLQuery::exec(sql, {text(m_uuid)}).then([](QSqlQuery query) { return query.first(); });
}

QFuture<QList<Keg>> OrderLogic::kegs()
{
    static const QString sql = QStringLiteral(
        " SELECT DISTINCT k.*  FROM keg k  LEFT JOIN keg_action ka ON ka.keg_uuid = k.uuid "
        " LEFT JOIN receipt_item ri ON ka.receipt_item_uuid = ri.uuid "
        " LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid  LEFT JOIN `order` o ON r.order_uuid = o.uuid "
        " WHERE ri.deleted_at IS NULL AND o.uuid = ?; ");
    return QueryRows::list<Keg>(sql, {text(m_uuid)});
}
