#include "logic/menuviewlogic.h"

#include "logic/menuapplicability.h"
#include "logic/menugrouprulecondition.h"
#include "logic/menulogic.h"
#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "models/entity/sqlrowreader.h"
#include "models/menumodel.h"
#include "shared/alivecontinuation.h"

#include <QSet>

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

// rcm_groups and rcm_recipes, ready to stand in a WITH list. What depends on a modifier group alone
// (live, active, with an option, whole-menu) is judged once per group rather than once per position
// and recipe, and the live active recipes are set apart once. A group's whole-menu flag is carried
// already judged: judged again on it, the group's own menu group adds nothing.
QString modifierGroupsCte()
{
    return QStringLiteral("rcm_groups AS MATERIALIZED (SELECT rcm_rc.id, rcm_rc.uuid, rcm_rc.type,"
                          " rcm_rc.nomenclature_id, rcm_rc.menu_group_uuid, CASE WHEN %1 THEN 1 ELSE 0 END AS is_to_all"
                          " FROM recipe_change rcm_rc WHERE %2),"
                          " rcm_recipes AS MATERIALIZED (SELECT id, uuid, nomenclature_id FROM recipe"
                          " WHERE deleted_at IS NULL AND is_active = 1)")
        .arg(menuGroupToAllCondition(QStringLiteral("rcm_rc"), recipeChangeOwner),
             recipeChangeOfferedCondition(QStringLiteral("rcm_rc")));
}

// The modifier check of the position under alias m: a live active recipe of its nomenclature and a
// modifier group that applies to the position and fits the recipe.
QString modifierCheck()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM rcm_recipes rcm_r"
                          " JOIN rcm_groups rcm_rc ON %1 AND %2 WHERE rcm_r.nomenclature_id = m.nomenclature_id)")
        .arg(recipeChangeRuleCondition(QStringLiteral("rcm_rc"), QStringLiteral("m.uuid"), QStringLiteral("rcm_r.uuid")),
             recipeChangeFitsRecipeCondition(QStringLiteral("rcm_rc"), QStringLiteral("rcm_r.id")));
}

// nomenclature_recipes: per nomenclature its count of recipes (of any state) and whether a
// whole-menu modifier group fits one of its live active recipes, in one pass over the recipes. The
// whole-menu groups that fit every recipe are looked for once for the statement; only groups that
// replace an ingredient are checked against each recipe.
QString nomenclatureRecipesCte()
{
    return QStringLiteral(
               "nomenclature_recipes AS MATERIALIZED (SELECT nr_r.nomenclature_id, COUNT(nr_r.id) AS recipe_count,"
               " MAX(CASE WHEN nr_r.deleted_at IS NOT NULL OR nr_r.is_active IS NOT 1 THEN 0"
               " WHEN (SELECT EXISTS (SELECT 1 FROM rcm_groups WHERE is_to_all = 1 AND type != 'change')) THEN 1"
               " WHEN EXISTS (SELECT 1 FROM rcm_groups rcm_rc WHERE rcm_rc.is_to_all = 1 AND %1) THEN 1"
               " ELSE 0 END) AS has_to_all_modifier FROM recipe nr_r GROUP BY nr_r.nomenclature_id)")
        .arg(recipeChangeFitsRecipeCondition(QStringLiteral("rcm_rc"), QStringLiteral("nr_r.id")));
}

// The grid's columns over the aliases of gridJoins. A position has modifiers when a whole-menu group
// fits a recipe of its nomenclature, or else, only for the positions live rules of modifier groups
// or menu groups name, when the whole check holds; a position without an id has none, as the
// check's join by id never found one, and neither has one whose recipes all lack an id, as the
// count of its recipes is 0. The order's lines are counted per position once and summed
// over the rows of the position's group, as counting the joined lines had.
QString gridColumns()
{
    return QStringLiteral(
               " m.id, m.uuid, m.category_id, m.legal_entity_uuid, m.name, m.vat, m.taxation, m.price, m.is_bulk,"
               " m.is_active, m.sort_position, m.department_id, m.image, m.icon, m.icon_color, m.created_at,"
               " m.updated_at, m.deleted_at, m.measurement, m.description, m.compound, m.allergens, m.carbohydrate,"
               " m.fat, m.protein, m.kilocalories,"
               " COALESCE(SUM(CASE WHEN m.is_bulk = 0 THEN pf.line_count END), 0) AS count, kpo.system_code,"
               " m.kkt_payment_object_id, COALESCE(nr.recipe_count, 0) AS count_recipe,"
               " CASE WHEN m.id IS NULL OR COALESCE(nr.recipe_count, 0) = 0 THEN 0 WHEN nr.has_to_all_modifier THEN 1"
               " WHEN m.uuid IN (SELECT menu_uuid FROM menu_group_rule WHERE owner_type IN ('%1', 'menu')"
               " AND is_include = 1 AND deleted_at IS NULL) AND %2 THEN 1 ELSE 0 END AS is_mod,"
               " n.sale_specification, n.type,"
               " COALESCE(pf.keg_quantity, 0) AS keg_quantity, COALESCE(pf.keg_used_quantity, 0) AS keg_used_quantity,"
               " m.is_favorite, m.is_stopped, m.stopped_comment, m.is_free_price ")
        .arg(recipeChangeOwner.ownerType, modifierCheck());
}

// The order's lines and the kegs on taps are gathered per position in one pass, looked up once per
// position: joined to the position separately, every line would repeat every keg.
QString gridJoins()
{
    return QStringLiteral(
        " FROM menu m"
        " LEFT JOIN kkt_payment_object kpo ON m.kkt_payment_object_id = kpo.id"
        " LEFT JOIN nomenclature_recipes nr ON nr.nomenclature_id = m.nomenclature_id"
        " LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
        " LEFT JOIN (SELECT menu_id, COUNT(line_uuid) AS line_count, SUM(quantity) AS keg_quantity,"
        " SUM(used_quantity) AS keg_used_quantity FROM (SELECT menu_id, uuid AS line_uuid, NULL AS quantity,"
        " NULL AS used_quantity FROM receipt_item WHERE deleted_at IS NULL AND return_uuid IS NULL"
        " AND receipt_uuid IN (SELECT uuid FROM receipt WHERE order_uuid = ?)"
        " UNION ALL SELECT menu_id, NULL, quantity, used_quantity FROM keg"
        " WHERE tap_id IS NOT NULL AND deleted_at IS NULL) GROUP BY menu_id) pf ON pf.menu_id = m.id ");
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
    // The positions for which the modifier check holds. A position is checked against the live
    // active recipes of its nomenclature, which SQLite indexes once for the statement. A position
    // without a row has no modifiers.
    return QStringLiteral("WITH %1, menu_modification_check AS (SELECT m.id AS menu_id, 1 AS is_mod FROM menu m"
                          " WHERE m.deleted_at IS NULL AND m.is_active AND %2) ")
        .arg(modifierGroupsCte(), modifierCheck());
}

QString MenuViewLogic::menuViewStatement()
{
    return QStringLiteral("WITH %1, %2, %3 SELECT %4,"
                          " COALESCE(npm.n_plus_one_quantities, '[]') AS n_plus_one_quantities,"
                          " COALESCE(npm.have_discount, 0) AS have_discount, COALESCE(npm.have_rewards, 0) AS have_rewards"
                          " %5 LEFT JOIN n_plus_one_menu npm ON npm.menu_uuid = m.uuid"
                          " WHERE m.deleted_at IS NULL AND m.is_active GROUP BY m.id"
                          " ORDER BY COALESCE(m.sort_position, 2147483647), m.id")
        .arg(modifierGroupsCte(), nomenclatureRecipesCte(), nPlusOneMenu(false), gridColumns(), gridJoins());
}

const TableSet &MenuViewLogic::menuViewTables()
{
    // Kept beside the statement's pieces above; a test reads the tables the statement opens and
    // holds this list to them.
    static const TableSet tables{QStringLiteral("menu"),          QStringLiteral("kkt_payment_object"),
                                 QStringLiteral("nomenclature"),  QStringLiteral("recipe"),
                                 QStringLiteral("recipe_change"), QStringLiteral("recipe_change_to"),
                                 QStringLiteral("recipe_item"),   QStringLiteral("menu_group"),
                                 QStringLiteral("menu_group_rule"), QStringLiteral("discount"),
                                 QStringLiteral("keg"),           QStringLiteral("receipt_item"),
                                 QStringLiteral("receipt")};
    return tables;
}

QString MenuViewLogic::orderLineCountsStatement()
{
    return QStringLiteral("SELECT menu_id, COUNT(uuid) FROM receipt_item WHERE deleted_at IS NULL AND return_uuid IS NULL"
                          " AND receipt_uuid IN (SELECT uuid FROM receipt WHERE order_uuid = ?) GROUP BY menu_id");
}

const TableSet &MenuViewLogic::orderLineTables()
{
    static const TableSet tables{QStringLiteral("receipt_item"), QStringLiteral("receipt")};
    return tables;
}

QFuture<QList<MenuRow>> MenuViewLogic::menuView(const QString &orderUuid) const
{
    // Thousands of rows: read straight from the statement rather than from a copy of every value.
    // The grid is read again when a table it is made of changes, with about as many rows as
    // before: the list is made as long as the last read's at once, rather than moved thousands of
    // large rows at a time while it grows.
    // The texts that come from a position's nomenclature repeat over thousands of rows: each row
    // takes the first row's equal text rather than one of its own. A text of the position itself
    // is the environment's menu list's where that holds the position with the same text.
    static std::atomic<qsizetype> lastRowCount = 0;
    auto rows = std::make_shared<QList<MenuRow>>();
    return thenOnce(AsyncSQLQuery::execRead(menuViewStatement(), QVariantList{sqlText(orderUuid)},
                                   [rows, menus = m_menus](QSqlQuery &query) {
                                       const MenuRow::Columns columns(SqlColumns(query.record()));
                                       rows->reserve(lastRowCount.load(std::memory_order_relaxed));
                                       QSet<QString> nomenclatureTexts;
                                       const auto shared = [&nomenclatureTexts](QString &text) {
                                           if (!text.isEmpty())
                                               text = *nomenclatureTexts.insert(text);
                                       };
                                       while (query.next()) {
                                           MenuRow &row = rows->emplace_back();
                                           row.fromSql(query, columns);
                                           shared(row.sale_specification);
                                           shared(row.type);
                                           if (menus)
                                               menus->visitMenu(row.id, [&row](const Menu &menu) { row.shareTexts(menu); });
                                       }
                                       lastRowCount.store(rows->size(), std::memory_order_relaxed);
                                   }), [rows] { return std::move(*rows); });
}

QFuture<void> MenuViewLogic::orderLineCounts(const QString &orderUuid, std::shared_ptr<QHash<int, int>> counts) const
{
    return AsyncSQLQuery::execRead(
        orderLineCountsStatement(), QVariantList{sqlText(orderUuid)}, [counts](QSqlQuery &query) {
            while (query.next())
                counts->insert(query.value(0).toInt(), query.value(1).toInt());
        });
}

QString MenuViewLogic::nPlusOneMenuCte()
{
    return nPlusOneMenu(true);
}
