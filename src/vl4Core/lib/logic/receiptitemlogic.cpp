/*
 * Looks up receipt items and the records hanging off them, handing each answer back as a future.
 * Some methods ask about the item whose uuid the object was built with, while others take uuids or
 * a code as arguments and leave the bound one out of the query. Reads of whole rows go through
 * LogicQuery; the methods that need a single value or a follow-up query run their SQL themselves
 * and shape the result in a continuation. Whether removed rows count is decided separately in each
 * statement, by its deleted_at test.
 */
#include "logic/receiptitemlogic.h"

#include "logic/logicquery.h"
#include "logic/menugrouprulecondition.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

#include <QFuture>

ReceiptItemLogic::ReceiptItemLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QFuture<ReceiptItem> ReceiptItemLogic::item() const
{
    return LogicQuery::first<ReceiptItem>(QStringLiteral("SELECT ri.* FROM receipt_item ri WHERE ri.uuid = ?"),
                                          {m_uuid});
}

QFuture<QList<ReceiptItem>> ReceiptItemLogic::listByUuids(const QList<QString> &uuids) const
{
    QVariantList values;
    // Building the statement also fills values, one per uuid, so the statement has to be complete
    // before values is handed to the query.
    const QString statement =
        QStringLiteral("SELECT ri.* FROM receipt_item ri WHERE ri.uuid IN (%1) ORDER BY ri.created_at DESC")
            .arg(sqlValueList(uuids, values));
    return LogicQuery::list<ReceiptItem>(statement, values);
}

QFuture<QList<ReceiptItem>> ReceiptItemLogic::itemsByDiscountParentUuids(const QList<QString> &uuids) const
{
    QVariantList values;
    const QString statement = QStringLiteral("SELECT ri.* FROM receipt_item ri"
                                             " WHERE ri.discount_parent_receipt_item_uuid IN (%1)"
                                             " AND ri.deleted_at IS NULL")
                                  .arg(sqlValueList(uuids, values));
    return LogicQuery::list<ReceiptItem>(statement, values);
}

// Works from the sold item's side: a return is itself a receipt item, and its return_uuid names
// the item it gives back.
QFuture<ReceiptItem> ReceiptItemLogic::byReturnItem(const QString &itemUuid) const
{
    return LogicQuery::first<ReceiptItem>(QStringLiteral("SELECT ri.* FROM receipt_item ri"
                                                         " WHERE ri.return_uuid = ? AND ri.deleted_at IS NULL"
                                                         " ORDER BY ri.created_at DESC LIMIT 1"),
                                          {itemUuid});
}

// Returns are left out by their own return_uuid, and sales by the second SELECT, which gathers
// what live returns point at. Its IS NOT NULL test is essential: NOT IN over a set holding a NULL
// is not true for an unlisted uuid, so one ordinary sale in that set would make the answer false
// for every code. A removed return no longer counts, and the sale it pointed at carries the code
// again.
QFuture<bool> ReceiptItemLogic::isContainsCode(const QString &code) const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM receipt_item ri"
                                              " WHERE ri.markcode = ? AND ri.deleted_at IS NULL AND ri.return_uuid IS NULL"
                                              " AND ri.uuid NOT IN (SELECT rr.return_uuid FROM receipt_item rr"
                                              " WHERE rr.deleted_at IS NULL AND rr.return_uuid IS NOT NULL)) AS result"),
                               {code}), [](QSqlQuery query) { return LogicQuery::firstValue(query, QStringLiteral("result")).toBool(); });
}

// The LEFT JOIN keeps the item when its menu row is gone; the id is then NULL and comes out as 0.
QFuture<int> ReceiptItemLogic::nomenclatureId() const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT m.nomenclature_id AS nomenclature_id FROM receipt_item ri"
                                              " LEFT JOIN menu m ON m.id = ri.menu_id WHERE ri.uuid = ?"),
                               {m_uuid}), [](QSqlQuery query) { return LogicQuery::firstValue(query, QStringLiteral("nomenclature_id")).toInt(); });
}

QFuture<KegAction> ReceiptItemLogic::kegAction() const
{
    return LogicQuery::first<KegAction>(QStringLiteral("SELECT ka.* FROM keg_action ka WHERE ka.receipt_item_uuid = ?"),
                                        {m_uuid});
}

QFuture<QList<ReceiptItemRecipeChange>> ReceiptItemLogic::receiptItemRecipeChanges() const
{
    return LogicQuery::list<ReceiptItemRecipeChange>(
        QStringLiteral("SELECT rc.* FROM receipt_item_recipe_change rc"
                       " WHERE rc.receipt_item_uuid = ? AND rc.deleted_at IS NULL"),
        {m_uuid});
}

QFuture<QList<ReceiptItemTag>> ReceiptItemLogic::tags(bool withDeleted) const
{
    // The uuid breaks ties between tags created at the same moment, so repeated reads give the
    // same order.
    const QString statement = QStringLiteral("SELECT t.* FROM receipt_item_tag t WHERE t.receipt_item_uuid = ?%1"
                                             " ORDER BY t.created_at ASC, t.uuid ASC")
                                  .arg(withDeleted ? QString() : QStringLiteral(" AND t.deleted_at IS NULL"));
    return LogicQuery::list<ReceiptItemTag>(statement, {m_uuid});
}

// Checks the tag against the rules of its group for this item's position and recipe. The result is
// empty when the tag or its group is removed, or when the group does not apply to the item.
QFuture<std::optional<OfferedMenuTag>> ReceiptItemLogic::offeredTag(const QString &menuTagUuid) const
{
    const QString applicable =
        menuGroupRuleCondition(QStringLiteral("mtg"), menuTagGroupOwner, QStringLiteral("m.uuid"), QStringLiteral("rc.uuid"));
    const QString statement =
        QStringLiteral("SELECT mt.name AS name, mtg.uuid AS group_uuid, IFNULL(mtg.is_multiple, 1) AS is_multiple"
                       " FROM receipt_item ri"
                       " LEFT JOIN menu m ON m.id = ri.menu_id"
                       " LEFT JOIN recipe rc ON rc.id = ri.recipe_id"
                       " INNER JOIN menu_tag mt ON mt.uuid = ? AND mt.deleted_at IS NULL"
                       " INNER JOIN menu_tag_group mtg ON mtg.uuid = mt.menu_tag_group_uuid"
                       " AND mtg.deleted_at IS NULL AND %1"
                       " WHERE ri.uuid = ?")
            .arg(applicable);
    // The tag's uuid is bound first because its placeholder stands in a join, ahead of the item's
    // in the WHERE clause.
    return unwrapOnce(thenOnce(AsyncSQLQuery::exec(statement, {menuTagUuid, m_uuid}), [menuTagUuid](QSqlQuery query) -> QFuture<std::optional<OfferedMenuTag>> {
            if (!query.first())
                return QtFuture::makeReadyFuture(std::optional<OfferedMenuTag>());
            OfferedMenuTag tag;
            tag.name = query.value(QStringLiteral("name")).toString();
            // In a group that allows several tags nothing has to give way, so otherTagUuids stays
            // empty. A NULL is_multiple was read as 1 and ends here too.
            if (query.value(QStringLiteral("is_multiple")).toBool())
                return QtFuture::makeReadyFuture(std::optional<OfferedMenuTag>(tag));
            const QString groupUuid = query.value(QStringLiteral("group_uuid")).toString();
            // In a single-choice group of A, B and C, asking for B yields A and C. Removed tags
            // are listed as well, since an item may still carry one.
            return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT uuid FROM menu_tag WHERE menu_tag_group_uuid = ? AND uuid <> ?"),
                                       {groupUuid, menuTagUuid}), [tag](QSqlQuery others) mutable {
                    while (others.next())
                        tag.otherTagUuids.append(others.value(0).toString());
                    return std::optional<OfferedMenuTag>(tag);
                });
        }));
}
