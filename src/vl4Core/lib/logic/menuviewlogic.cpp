#include "logic/menuviewlogic.h"

#include "logic/menuapplicability.h"
#include "logic/menugrouprulecondition.h"
#include "logic/menulogic.h"
#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "models/entity/sqlrowreader.h"

#include <atomic>
#include <memory>

namespace {

// n_plus_one_menu. Rather than judging every position against every n+1 promotion, it judges
// only the pairs that can hold: positions of a promotion that applies to the whole menu (as
// trigger or as reward), and positions a live including rule of a promotion's own rules or of its
// group names. Every other pair is false on both counts and adds nothing a position's COALESCEd
// row does not already read. Positions named by rules include ones that are not live and active;
// with onlyLivePositions they are left out, for readers that join positions of any state.
// json_group_array cannot take ORDER BY on this SQLite: the readers sort the quantities. The pairs
// carry the promotion's columns in the order the quantities have always been listed in (by
// promotion uuid, then its group and number), and the union lists them in that order.
QString nPlusOneMenu(bool onlyLivePositions)
{
    const QString promotion = QStringLiteral(
        " npo_a.uuid, npo_a.menu_group_uuid, npo_a.n_plus_one_quantity, npo_a.is_to_all, npo_a.reward_is_to_all,"
        " npo_a.reward_menu_group_uuid FROM discount npo_a ");
    const QString live = QStringLiteral(" npo_a.type = 'n_plus_one' AND npo_a.deleted_at IS NULL ");
    return QStringLiteral(
               " n_plus_one_menu AS (SELECT npo.menu_uuid,"
               " json_group_array(DISTINCT npo.n_plus_one_quantity)"
               " FILTER (WHERE npo.is_trigger AND npo.n_plus_one_quantity IS NOT NULL) AS n_plus_one_quantities,"
               " MAX(npo.is_trigger) AS have_discount, MAX(npo.is_reward) AS have_rewards"
               " FROM (SELECT npo_d.menu_uuid, npo_d.n_plus_one_quantity, %1 AS is_trigger, %2 AS is_reward"
               " FROM (SELECT npo_m.uuid AS menu_uuid, %3 CROSS JOIN menu npo_m"
               " WHERE %4 AND (%5 OR %6) AND npo_m.deleted_at IS NULL AND npo_m.is_active"
               " UNION SELECT npo_r.menu_uuid, %3 JOIN menu_group_rule npo_r ON %7 WHERE %4"
               " UNION SELECT npo_r.menu_uuid, %3 JOIN menu_group_rule npo_r ON %8 WHERE %4) npo_d%9)"
               " npo GROUP BY npo.menu_uuid) ")
        .arg(menuGroupRuleCondition(QStringLiteral("npo_d"), discountOwner, QStringLiteral("npo_d.menu_uuid"), QString()),
             menuGroupRuleCondition(QStringLiteral("npo_d"), nPlusOneRewardOwner, QStringLiteral("npo_d.menu_uuid"),
                                    QString()),
             promotion, live, menuGroupToAllCondition(QStringLiteral("npo_a"), discountOwner),
             menuGroupToAllCondition(QStringLiteral("npo_a"), nPlusOneRewardOwner),
             menuGroupOwnerCondition(QStringLiteral("npo_a"), discountOwner, QStringLiteral("npo_r")),
             menuGroupOwnerCondition(QStringLiteral("npo_a"), nPlusOneRewardOwner, QStringLiteral("npo_r")),
             onlyLivePositions ? QStringLiteral(" WHERE npo_d.menu_uuid IN (SELECT uuid FROM menu"
                                                " WHERE deleted_at IS NULL AND is_active)")
                               : QString());
}

} // namespace

QString MenuViewLogic::menuColumns()
{
    return QStringLiteral(
        " m.id, m.uuid, m.category_id, m.legal_entity_uuid, m.name, m.vat, m.taxation, m.price, m.is_bulk,"
        " m.is_active, m.sort_position, m.department_id, m.image, m.icon, m.icon_color, m.created_at,"
        " m.updated_at, m.deleted_at, m.measurement, m.description, m.compound, m.allergens, m.carbohydrate,"
        " m.fat, m.protein, m.kilocalories,"
        " COUNT(ri.uuid) AS count, kpo.system_code, m.kkt_payment_object_id,"
        " COALESCE(rc.recipe_count, 0) AS count_recipe,"
        " COALESCE(mmc.is_mod AND rc.recipe_count > 0, false) AS is_mod, n.sale_specification, n.type,"
        " COALESCE(k.keg_quantity, 0) AS keg_quantity, COALESCE(k.keg_used_quantity, 0) AS keg_used_quantity,"
        " m.is_favorite, m.is_stopped, m.stopped_comment, m.is_free_price ");
}

QString MenuViewLogic::menuJoins()
{
    // Kegs are summed per position apart from the order's lines: joined together, every line
    // would repeat every keg and both the count and the sums would multiply.
    return QStringLiteral(
        " FROM menu m"
        " LEFT JOIN receipt_item ri ON m.id = ri.menu_id AND ri.deleted_at IS NULL AND ri.return_uuid IS NULL"
        " AND m.is_bulk = 0 AND ri.receipt_uuid IN (SELECT uuid FROM receipt WHERE order_uuid = ?)"
        " LEFT JOIN kkt_payment_object kpo ON m.kkt_payment_object_id = kpo.id"
        " LEFT JOIN (SELECT nomenclature_id, COUNT(id) AS recipe_count FROM recipe GROUP BY nomenclature_id) rc"
        " ON m.nomenclature_id = rc.nomenclature_id"
        " LEFT JOIN menu_modification_check mmc ON m.id = mmc.menu_id"
        " LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
        " LEFT JOIN (SELECT menu_id, SUM(quantity) AS keg_quantity, SUM(used_quantity) AS keg_used_quantity"
        " FROM keg WHERE tap_id IS NOT NULL AND deleted_at IS NULL GROUP BY menu_id) k ON k.menu_id = m.id ");
}

QString MenuViewLogic::menuModificationCte()
{
    // The positions for which the modifier check holds. What depends on a modifier group alone (live,
    // active, with an option, whole-menu) is judged once per group rather than once per position
    // and recipe, the live active recipes are set apart once, and a position is checked against
    // them by its nomenclature, which SQLite indexes once for the statement. A group's whole-menu
    // flag is carried already judged: judged again on it, the group's own menu group adds nothing.
    // A position without a row has no modifiers.
    return QStringLiteral("WITH rcm_groups AS MATERIALIZED (SELECT rcm_rc.id, rcm_rc.uuid, rcm_rc.type,"
                          " rcm_rc.nomenclature_id, rcm_rc.menu_group_uuid, CASE WHEN %1 THEN 1 ELSE 0 END AS is_to_all"
                          " FROM recipe_change rcm_rc WHERE %2),"
                          " rcm_recipes AS MATERIALIZED (SELECT id, uuid, nomenclature_id FROM recipe"
                          " WHERE deleted_at IS NULL AND is_active = 1),"
                          " menu_modification_check AS (SELECT m.id AS menu_id, 1 AS is_mod FROM menu m"
                          " WHERE m.deleted_at IS NULL AND m.is_active AND EXISTS (SELECT 1 FROM rcm_recipes rcm_r"
                          " JOIN rcm_groups rcm_rc ON %3 AND %4 WHERE rcm_r.nomenclature_id = m.nomenclature_id)) ")
        .arg(menuGroupToAllCondition(QStringLiteral("rcm_rc"), recipeChangeOwner),
             recipeChangeOfferedCondition(QStringLiteral("rcm_rc")),
             recipeChangeRuleCondition(QStringLiteral("rcm_rc"), QStringLiteral("m.uuid"), QStringLiteral("rcm_r.uuid")),
             recipeChangeFitsRecipeCondition(QStringLiteral("rcm_rc"), QStringLiteral("rcm_r.id")));
}

QString MenuViewLogic::menuViewStatement()
{
    return QStringLiteral("%1, %2 SELECT %3,"
                          " COALESCE(npm.n_plus_one_quantities, '[]') AS n_plus_one_quantities,"
                          " COALESCE(npm.have_discount, 0) AS have_discount, COALESCE(npm.have_rewards, 0) AS have_rewards"
                          " %4 LEFT JOIN n_plus_one_menu npm ON npm.menu_uuid = m.uuid"
                          " WHERE m.deleted_at IS NULL AND m.is_active GROUP BY m.id"
                          " ORDER BY COALESCE(m.sort_position, 2147483647), m.id")
        .arg(menuModificationCte(), nPlusOneMenu(false), menuColumns(), menuJoins());
}

QFuture<QList<MenuRow>> MenuViewLogic::menuView(const QString &orderUuid) const
{
    // Thousands of rows: read straight from the statement rather than from a copy of every value.
    // The grid is read again on every change of the order with about as many rows as before: the
    // list is made as long as the last read's at once, rather than moved thousands of large rows
    // at a time while it grows.
    static std::atomic<qsizetype> lastRowCount = 0;
    auto rows = std::make_shared<QList<MenuRow>>();
    return AsyncSQLQuery::execRead(menuViewStatement(), QVariantList{sqlText(orderUuid)},
                                   [rows](QSqlQuery &query) {
                                       const MenuRow::Columns columns(SqlColumns(query.record()));
                                       rows->reserve(lastRowCount.load(std::memory_order_relaxed));
                                       while (query.next())
                                           rows->emplace_back().fromSql(query, columns);
                                       lastRowCount.store(rows->size(), std::memory_order_relaxed);
                                   })
        .then([rows] { return std::move(*rows); });
}

QString MenuViewLogic::nPlusOneMenuCte()
{
    return nPlusOneMenu(true);
}
