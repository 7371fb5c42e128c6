#include "logic/menulogic.h"

#include "logic/menuapplicability.h"
#include "logic/menugrouprulecondition.h"
#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

MenuLogic::MenuLogic(int menuId) : m_menuId(menuId) {}

QFuture<Menu> MenuLogic::menu() const
{
    return LogicQuery::first<Menu>(QStringLiteral("SELECT * FROM menu WHERE id = ?"), {m_menuId});
}

QFuture<QHash<int, Menu>> MenuLogic::menusByIds(const QList<int> &ids) const
{
    if (ids.isEmpty())
        return QtFuture::makeReadyFuture(QHash<int, Menu>());
    // Integers of our own records, written in as numbers like the position lists of the discount
    // queries.
    QStringList numbers;
    numbers.reserve(ids.size());
    for (int id : ids)
        numbers.append(QString::number(id));
    const QString sql = QStringLiteral("SELECT * FROM menu WHERE id IN (%1)").arg(numbers.join(u','));
    return thenOnce(LogicQuery::list<Menu>(sql, {}), [](const QList<Menu> &rows) {
        QHash<int, Menu> menus;
        for (const Menu &menu : rows)
            if (!menus.contains(menu.id()))
                menus.insert(menu.id(), menu);
        return menus;
    });
}

QFuture<Menu> MenuLogic::byNomenclature(int nomenclatureId) const
{
    return LogicQuery::first<Menu>(QStringLiteral(" SELECT * FROM menu WHERE nomenclature_id = ? "), {nomenclatureId});
}

QFuture<Nomenclature> MenuLogic::nomenclature() const
{
    return LogicQuery::first<Nomenclature>(QStringLiteral(" SELECT nc.*  FROM nomenclature nc"
                                                          "  LEFT JOIN menu m ON nc.id = m.nomenclature_id  WHERE m.id = ? "),
                                           {m_menuId});
}

QFuture<KktPaymentObject> MenuLogic::kktPaymentObject() const
{
    return LogicQuery::first<KktPaymentObject>(
        QStringLiteral("SELECT kpo.* FROM `menu` m LEFT JOIN kkt_payment_object kpo"
                       " ON m.kkt_payment_object_id = kpo.id WHERE m.id = ?"),
        {m_menuId});
}

QFuture<bool> MenuLogic::isMod() const
{
    const QString statement =
        QStringLiteral(" SELECT %1 AS is_mod FROM menu m WHERE m.id = ?").arg(menuModificationCheck(QStringLiteral("m")));
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{m_menuId}), [](QSqlQuery query) {
        return LogicQuery::firstValue(query, QStringLiteral("is_mod")).toBool();
    });
}

QFuture<TruesignGtin> MenuLogic::truesignGtin() const
{
    static const QString statement = QStringLiteral(
        " SELECT b.barcode AS gtin,    (SELECT COALESCE(SUM(btr.remain_quantity), 0)"
        "     FROM barcode_truesign_remain btr     WHERE btr.gtin = b.barcode"
        "       AND btr.legal_entity_uuid = m.legal_entity_uuid) AS remain_quantity"
        "  FROM menu m  JOIN barcode b ON b.menu_id = m.id"
        "    OR (m.nomenclature_id > 0 AND b.nomenclature_id = m.nomenclature_id)"
        "  WHERE m.id = ? AND b.deleted_at IS NULL AND b.from_truesign = 1"
        "  ORDER BY COALESCE(b.menu_id = m.id, 0) DESC, b.is_main DESC, b.id  LIMIT 1");
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{m_menuId}), [](QSqlQuery query) {
        TruesignGtin gtin;
        if (query.first()) {
            gtin.gtin = query.value(QStringLiteral("gtin")).toString();
            gtin.remain_quantity = query.value(QStringLiteral("remain_quantity")).toDouble();
        }
        return gtin;
    });
}

QFuture<NPlusOneTriggers> MenuLogic::menusPromo() const
{
    const QString statement =
        QStringLiteral(" SELECT DISTINCT m.id AS menu_id, COALESCE(r.id, 0) AS recipe_id,"
                       "    d.id AS discount_id, 0 AS whole_menu  FROM discount d  JOIN menu_group_rule mgr ON %2"
                       "  JOIN menu m ON m.uuid = mgr.menu_uuid  LEFT JOIN recipe r ON r.uuid = mgr.recipe_uuid"
                       "  WHERE %1 AND NOT %3  UNION ALL  SELECT 0, 0, d.id, 1 FROM discount d WHERE %1 AND %3 ")
            .arg(QStringLiteral(" d.type = 'n_plus_one' AND d.deleted_at IS NULL "),
                 menuGroupOwnerCondition(QStringLiteral("d"), discountOwner, QStringLiteral("mgr")),
                 menuGroupToAllCondition(QStringLiteral("d"), discountOwner));
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{}), [](QSqlQuery query) {
        NPlusOneTriggers triggers;
        while (query.next()) {
            const int discountId = query.value(QStringLiteral("discount_id")).toInt();
            if (query.value(QStringLiteral("whole_menu")).toBool()) {
                triggers.wholeMenu.insert(discountId);
                continue;
            }
            const int menuId = query.value(QStringLiteral("menu_id")).toInt();
            const int recipeId = query.value(QStringLiteral("recipe_id")).toInt();
            triggers.positions.insert(NPlusOneTriggers::positionKey(menuId, recipeId), discountId);
        }
        return triggers;
    });
}

QFuture<Discount> MenuLogic::discountMenu(int recipeId) const
{
    const QString statement =
        QStringLiteral(" SELECT d.* FROM discount d  JOIN menu m ON m.id = ?  LEFT JOIN recipe r ON r.id = ?"
                       "  WHERE d.type = 'n_plus_one' AND d.deleted_at IS NULL  AND (%1 OR EXISTS (SELECT 1"
                       " FROM menu_group_rule mgr    WHERE mgr.menu_uuid = m.uuid AND mgr.recipe_uuid IS r.uuid"
                       " AND %2))  ORDER BY d.id LIMIT 1")
            .arg(menuGroupToAllCondition(QStringLiteral("d"), discountOwner),
                 menuGroupOwnerCondition(QStringLiteral("d"), discountOwner, QStringLiteral("mgr")));
    return LogicQuery::first<Discount>(statement, {m_menuId, recipeId});
}

QString MenuLogic::modifierGroupCondition(const QString &menuAlias)
{
    return recipeChangeCondition(QStringLiteral("rcm_rc"), menuAlias + QStringLiteral(".uuid"), QStringLiteral("rcm_r.id"),
                                 QStringLiteral("rcm_r.uuid"));
}

QString MenuLogic::menuModificationCheck(const QString &menuAlias)
{
    return QStringLiteral(" EXISTS (SELECT 1 FROM recipe rcm_r CROSS JOIN recipe_change rcm_rc"
                          "   WHERE rcm_r.nomenclature_id = %1.nomenclature_id"
                          "   AND rcm_r.deleted_at IS NULL AND rcm_r.is_active = 1 AND %2) ")
        .arg(menuAlias, modifierGroupCondition(menuAlias));
}
