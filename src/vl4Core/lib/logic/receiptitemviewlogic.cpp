/*
 * Builds the rows of an order's bill, either one per receipt item or one per group of like items,
 * as the point's settings ask. receiptItemView runs the statement from billStatement, turns the
 * result into ReceiptItemRow objects, and then completes them with modifiers and tags from further
 * queries. The remaining helpers return pieces of SQL text that are spliced into larger
 * statements, so the table aliases they mention must exist where they are inserted. Grouping,
 * promotion cover and tag applicability are thus decided inside the database, and the C++ side
 * only assembles the results.
 */
#include "logic/receiptitemviewlogic.h"

#include "logic/menuapplicability.h"
#include "logic/menugrouprulecondition.h"
#include "logic/sqlbinding.h"
#include "models/entity/sqlrowreader.h"
#include "services/env/appenv.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <memory>

namespace {

// An order without a shift is billed from its unpaid pre-payment receipts, an order with one from
// its full receipts, paid or not.
const QString receiptFilter = QStringLiteral(
    " AND (((o.shift_uuid IS NULL OR o.shift_uuid = '') AND r.type = 'pre_payment' AND r.is_paid = 0)"
    "       OR ((o.shift_uuid IS NOT NULL AND o.shift_uuid != '') AND r.type = 'full')) ");

// The order's count of each position is summed once per position and the recipe names are read
// once for the recipes of the order's lines, rather than by a search of every line and recipe for
// each line. A recipe id held by more than one row names the first row stored, as a search reads.
// Whether an n+1 promotion covers the position is judged once per position of the order beside its
// count, rather than for every line; a line without a position is judged on its own.
const QString itemColumns = QStringLiteral(
    " o.uuid as order_uuid, m.name, m.image, m.icon, m.icon_color, m.is_bulk, ri.is_recipe_change, ri.recipe_id,"
    " m.measurement, m.description, m.allergens, m.fat, m.compound, m.protein, m.carbohydrate, m.kilocalories,"
    " m.legal_entity_uuid, m.is_free_price, m.is_stopped, m.max_discount_percent,"
    " kpo.system_code as kpo_system_code, rn.name AS recipe_name, n.sale_specification, tm.total_by_menu_id,"
    " EXISTS (     SELECT 1 FROM receipt_item_recipe_change rir         WHERE rir.receipt_item_uuid = ri.uuid"
    " AND rir.deleted_at IS NULL     ) AS is_have_mod,"
    " CASE WHEN d.type = 'n_plus_one' THEN 1 ELSE 0 END AS is_promo,"
    " CASE WHEN tm.menu_id IS NULL THEN %1 ELSE tm.menu_have_discount END AS menu_have_discount"
    " FROM receipt_item ri LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid"
    "  LEFT JOIN `order` o ON r.order_uuid = o.uuid  LEFT JOIN menu m ON ri.menu_id = m.id"
    "  LEFT JOIN nomenclature n ON m.nomenclature_id = n.id"
    "  LEFT JOIN kkt_payment_object kpo ON m.kkt_payment_object_id = kpo.id"
    " LEFT JOIN discount d ON ri.discount_id = d.id"
    " LEFT JOIN (SELECT ri2.menu_id, SUM(ri2.quantity) AS total_by_menu_id, %3 AS menu_have_discount"
    "  FROM receipt_item ri2 JOIN receipt r2 ON ri2.receipt_uuid = r2.uuid JOIN `order` o2 ON r2.order_uuid = o2.uuid"
    "  LEFT JOIN menu tm_m ON tm_m.id = ri2.menu_id"
    "  WHERE o2.uuid = ? AND ri2.deleted_at IS NULL GROUP BY ri2.menu_id) tm ON tm.menu_id = ri.menu_id"
    " LEFT JOIN (SELECT rn_r.id, rn_r.name, MIN(rn_r.rowid) FROM recipe rn_r WHERE rn_r.id IN ("
    "  SELECT rn_ri.recipe_id FROM receipt_item rn_ri JOIN receipt rn_rc ON rn_rc.uuid = rn_ri.receipt_uuid"
    "  WHERE rn_rc.order_uuid = ?) GROUP BY rn_r.id) rn ON rn.id = ri.recipe_id"
    " WHERE o.uuid = ? AND ri.deleted_at IS NULL %2");

// Adds up quantities, not lines: a ready line with quantity 3 counts as 3. In a group with 2 ready
// and 1 pending, the ready, preparing and pending counts are 2, 0 and 1. Without grouping the same
// CASE stands alone, giving the line's full quantity under its own status and 0 under the others.
QString statusSum(const char *status, const char *column, bool grouped)
{
    const QString sum = QStringLiteral("CASE WHEN ri.status = '%1' THEN ri.quantity ELSE 0 END").arg(QLatin1String(status));
    return (grouped ? QStringLiteral("SUM(%1)").arg(sum) : sum) + QStringLiteral(" AS ") + QLatin1String(column);
}

} // namespace

// Both forms give the same column names for totals, quantity and counts, so one row reader serves
// both; they differ in how the uuids and the price are supplied. In a group, ri.* takes its values
// from one of the lines, which is why the sums have names of their own. The price is cut to whole
// kopecks: two lines of 1000 and 1001 with quantity 1 each give 2001 / 2 = 1000, while total_price
// keeps 2001. Multiplying price by quantity may therefore not give the total.
QString ReceiptItemViewLogic::billStatement(bool grouped)
{
    // The third argument judges the promotion inside the per-position subquery, where the menu
    // alias is tm_m; the first does so for a line that found no match there, under the alias m.
    // All three are replaced in one pass, so text inserted by one is not searched for the markers
    // of another.
    const QString items = itemColumns.arg(nPlusOneMenuCondition(QStringLiteral("m.uuid")), receiptFilter,
                                          nPlusOneMenuCondition(QStringLiteral("tm_m.uuid")));
    const QString counts = QStringList{statusSum("ready", "count_ready_items", grouped),
                                       statusSum("preparing", "count_preparing_items", grouped),
                                       statusSum("pending", "count_pending_items", grouped)}
                               .join(QStringLiteral(", "));
    // The FROM and WHERE clauses are part of items, so it has to be the last piece before ORDER
    // BY, and before GROUP BY in the other form.
    if (!grouped) {
        return QStringLiteral(" SELECT ri.*, JSON_ARRAY(ri.uuid) AS uuids_array,"
                              " ri.total - ri.service_fee_amount AS total_price,"
                              " ri.discount_receipt AS group_discount_receipt,"
                              " ri.service_fee_amount AS group_service_fee, ri.quantity AS group_quantity, %1, %2"
                              " ORDER BY created_at ASC;")
            .arg(counts, items);
    }
    // The group's uuids travel as [created_at, uuid] pairs and are ordered when read, since this
    // SQLite cannot order inside an aggregate. The computed price stands before ri.* and so is
    // the price the row reads.
    return QStringLiteral("SELECT %1, json_group_array(json_array(ri.created_at, ri.uuid)) AS uuids_by_created,"
                          " SUM(ri.quantity) AS group_quantity, SUM(ri.total - ri.service_fee_amount) AS total_price,"
                          " CAST(SUM(ri.total - ri.service_fee_amount) / SUM(ri.quantity) AS INTEGER) AS price,"
                          " SUM(ri.discount_receipt) AS group_discount_receipt,"
                          " SUM(ri.service_fee_amount) AS group_service_fee, %2, ri.*, %3"
                          "  GROUP BY group_id ORDER BY created_at ASC;")
        .arg(groupIdColumn(true), counts, items);
}

// Runs in two stages: the first reads all rows of the bill into a shared list, the second adds
// what the bill statement does not carry. The settings are read twice, once now to choose the
// statement and once in the continuation for is_horeca, so the reader must remain callable until
// the future finishes.
QFuture<QList<ReceiptItemRow>> ReceiptItemViewLogic::receiptItemView(const QString &orderUuid,
                                                                     const PointConfigReader &pointConfig) const
{
    const bool grouped = pointConfig().is_group_receipt_item;
    // The continuation works on a copy, so this object may be gone by the time the rows arrive.
    const ReceiptItemViewLogic logic = *this;
    // Both callbacks use this list after the method has returned, so they share its ownership.
    auto rows = std::make_shared<QList<ReceiptItemRow>>();
    const QVariant order = sqlText(orderUuid);
    // The order's uuid is bound three times, for the position counts, for the recipe names and for
    // the final WHERE. A further placeholder in itemColumns needs a further value here.
    return thenOnce(AsyncSQLQuery::execRead(billStatement(grouped), QVariantList{order, order, order},
                                   [rows](QSqlQuery &query) {
                                       // The places are worked out once, before the loop, and hold
                                       // for all rows of this statement.
                                       const ReceiptItemRow::Columns columns(SqlColumns(query.record()));
                                       while (query.next())
                                           rows->emplace_back().fromSql(query, columns);
                                   }), [logic, pointConfig, rows] {
            const bool horeca = pointConfig().is_horeca;
            QList<QString> keys;
            for (ReceiptItemRow &row : *rows) {
                // The flag spares a query for lines without live changes. Lines marked
                // is_recipe_change are never merged, so row.uuid then names exactly the line whose
                // modifiers are shown.
                if (row.is_have_mod)
                    row.recipe_change_array = logic.arrayModifiers(row.uuid).result();
                row.is_horeca = horeca;
                keys.append(row.tagKey());
            }
            // Tags are fetched in one query for the whole bill, which needs the keys of all rows
            // first; hence the second loop. A row absent from the result gets an empty array. In a
            // group, only the tags of its earliest item are shown.
            const QHash<QString, QJsonArray> tags = logic.tagsByItem(keys).result();
            for (ReceiptItemRow &row : *rows)
                row.tags = tags.value(row.tagKey());
            return std::move(*rows);
        });
}

// The lambda keeps the bare pointer and is called again once the rows have arrived, so env has to
// outlive the returned future.
QFuture<QList<ReceiptItemRow>> ReceiptItemViewLogic::receiptItemView(const QString &orderUuid, const AppEnv *env) const
{
    return receiptItemView(orderUuid, [env] { return env->pointConfig.get(); });
}

// Lists the live recipe changes of one item as JSON objects. An added component takes its name
// through recipe_change_to, a removed one from the uuids kept on the change itself. Joining text
// with a NULL gives NULL in SQL, so COALESCE falls back to the bare name: "Milk (Oat)" with a
// recipe name, "Milk" without. Grouping by the change's uuid keeps one entry per change even if a
// join matches several rows.
QFuture<QJsonArray> ReceiptItemViewLogic::arrayModifiers(const QString &receiptItemUuid) const
{
    if (receiptItemUuid.isEmpty())
        return QtFuture::makeReadyFuture(QJsonArray());
    static const QString statement = QStringLiteral(
        " SELECT  rirc.id,  rirc.price,  rirc.quantity,     rirc.uuid, rirc.is_removed,"
        " CASE  WHEN rirc.is_removed = 1  THEN COALESCE(n_removed.name || ' (' || r_removed.name || ')', n_removed.name)"
        "  ELSE COALESCE(n.name || ' (' || r.name || ')', n.name)  END AS name"
        " FROM receipt_item_recipe_change rirc"
        " LEFT JOIN recipe_change_to rct ON rirc.recipe_change_to_id = rct.id"
        " LEFT JOIN nomenclature n ON rct.nomenclature_id = n.id"
        " LEFT JOIN recipe r ON r.id = rct.nomenclature_recipe_id AND r.is_active = 1"
        " LEFT JOIN nomenclature n_removed ON rirc.is_removed = 1 AND n_removed.uuid = rirc.removed_nomenclature_uuid"
        " LEFT JOIN recipe r_removed ON rirc.is_removed = 1 AND r_removed.uuid = rirc.removed_nomenclature_recipe_uuid"
        " WHERE rirc.receipt_item_uuid = ? AND rirc.deleted_at IS NULL  GROUP BY rirc.uuid;");
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{receiptItemUuid}), [](QSqlQuery query) {
        QJsonArray modifiers;
        while (query.next()) {
            modifiers.append(QJsonObject{
                {QStringLiteral("id"), query.value(QStringLiteral("id")).toInt()},
                {QStringLiteral("uuid"), query.value(QStringLiteral("uuid")).toString()},
                {QStringLiteral("recipeName"), query.value(QStringLiteral("name")).toString()},
                {QStringLiteral("recipePrice"), query.value(QStringLiteral("price")).toInt()},
                {QStringLiteral("quantity"), query.value(QStringLiteral("quantity")).toDouble()},
                {QStringLiteral("isRemoved"), query.value(QStringLiteral("is_removed")).toBool()},
            });
        }
        return modifiers;
    });
}

// Maps each item's uuid to its tags in the order the statement sorted them. An item without tags
// has no entry, so callers should read with value() and its empty default.
QFuture<QHash<QString, QJsonArray>> ReceiptItemViewLogic::tagsByItem(const QList<QString> &receiptItemUuids) const
{
    // With no items there is nothing to look up, and the database is not asked.
    if (receiptItemUuids.isEmpty())
        return QtFuture::makeReadyFuture(QHash<QString, QJsonArray>());
    QVariantList values;
    const QString statement = tagsStatement().arg(sqlValueList(QStringList(receiptItemUuids), values));
    return thenOnce(AsyncSQLQuery::exec(statement, values), [](QSqlQuery query) {
        // A value asked for by name builds the statement's record each time: the places are found once.
        const QSqlRecord record = query.record();
        const int item = record.indexOf(QStringLiteral("item_uuid"));
        const int uuid = record.indexOf(QStringLiteral("tag_uuid"));
        const int name = record.indexOf(QStringLiteral("tag_name"));
        const int selected = record.indexOf(QStringLiteral("is_selected"));
        QHash<QString, QJsonArray> tags;
        while (query.next()) {
            tags[query.value(item).toString()].append(QJsonObject{
                {QStringLiteral("uuid"), query.value(uuid).toString()},
                {QStringLiteral("name"), query.value(name).toString()},
                {QStringLiteral("isSelected"), query.value(selected).toBool()},
            });
        }
        return tags;
    });
}


// Joins two sets of tags. The first holds the tags offered for the item's position and recipe,
// with is_selected telling whether the item carries them. The second holds live tags the item
// carries that are no longer offered; they are always selected, take their stored name because the
// menu tag may be gone, and sort after the offered ones. The text comes back with its %1 still
// open: it is passed through as an argument so that the caller can put the uuid list there.
QString ReceiptItemViewLogic::tagsStatement()
{
    // The recipes are looked up among those of the asked items only, set apart once: SQLite cannot
    // tell how many uuids a bound list holds and, guessing few, would search every recipe for
    // each item rather than index them. Every recipe holding an item's recipe id is still joined.
    static const QString statement =
        QStringLiteral(
            " WITH wanted AS MATERIALIZED (SELECT ri.uuid AS item_uuid, ri.menu_id, ri.recipe_id"
            "   FROM receipt_item ri WHERE ri.uuid IN (%1)),"
            " recipes AS MATERIALIZED (SELECT re.id, re.uuid FROM recipe re"
            "   WHERE re.id IN (SELECT recipe_id FROM wanted)),"
            " items AS (   SELECT w.item_uuid, m.uuid AS menu_uuid, re.uuid AS recipe_uuid"
            "   FROM wanted w   LEFT JOIN menu m ON m.id = w.menu_id   LEFT JOIN recipes re ON re.id = w.recipe_id)"
            " SELECT i.item_uuid, mt.uuid AS tag_uuid, mt.name AS tag_name,"
            " EXISTS (SELECT 1 FROM receipt_item_tag rit     WHERE rit.receipt_item_uuid = i.item_uuid"
            " AND rit.menu_tag_uuid = mt.uuid     AND rit.deleted_at IS NULL) AS is_selected,"
            " 0 AS is_orphan, COALESCE(g.sort_position, 0) AS group_sort,   g.name AS group_name,"
            " COALESCE(mt.sort_position, 0) AS tag_sort"
            " FROM items i  JOIN menu_tag_group g ON %2"
            "  JOIN menu_tag mt ON mt.menu_tag_group_uuid = g.uuid AND mt.deleted_at IS NULL"
            " UNION ALL"
            " SELECT i.item_uuid, rit.menu_tag_uuid, MIN(rit.name), 1, 1, 0, '', 0"
            " FROM items i  JOIN receipt_item_tag rit ON rit.receipt_item_uuid = i.item_uuid   AND rit.deleted_at IS NULL"
            " WHERE NOT EXISTS (SELECT 1 FROM menu_tag mt2   JOIN menu_tag_group g2 ON g2.uuid = mt2.menu_tag_group_uuid"
            "   WHERE mt2.uuid = rit.menu_tag_uuid AND mt2.deleted_at IS NULL AND %3)"
            " GROUP BY i.item_uuid, rit.menu_tag_uuid"
            " ORDER BY item_uuid, is_orphan, group_sort, group_name, tag_sort, tag_name")
            .arg(QStringLiteral("%1"),
                 tagGroupCondition(QStringLiteral("g"), QStringLiteral("i.menu_uuid"), QStringLiteral("i.recipe_uuid")),
                 tagGroupCondition(QStringLiteral("g2"), QStringLiteral("i.menu_uuid"), QStringLiteral("i.recipe_uuid")));
    return statement;
}

// Lines with equal keys merge. Bulk goods, changed recipes, the payment object codes 31 and 33 and
// any sale specification other than empty or "simple" use the line's own uuid and so stay single.
// The rest combine position, recipe, unit price and discount: position 12, recipe 5, prices 300
// and 50, discount 7 and base percent 1000 give "12_5_350_7_1000". A line without a menu row makes
// the condition NULL, which CASE treats as not met, so it gets a combined key as well.
QString ReceiptItemViewLogic::groupIdColumn(bool grouping)
{
    if (!grouping)
        return QStringLiteral(" ri.uuid AS group_id ");
    // Joined with || and IFNULL rather than CONCAT (which this SQLite lacks): NULL parts read as
    // empty text in both forms, so the keys are the same.
    static const QString grouped = QStringLiteral(
        " CASE WHEN (m.is_bulk OR ri.is_recipe_change    OR kpo.system_code IN (31, 33) "
        "   OR NOT ( (n.sale_specification IS NULL OR n.sale_specification = '')  OR n.sale_specification = 'simple')) "
        " THEN ri.uuid  ELSE IFNULL(ri.menu_id, '') || '_' || IFNULL(ri.recipe_id, '') || '_' "
        "|| IFNULL(ri.menu_price + ri.recipe_price, '') || '_' || IFNULL(ri.discount_id, '') || '_' "
        "|| IFNULL(ri.discount_base_percent, '')  END AS group_id ");
    return grouped;
}

// True when at least one live n+1 discount covers the position, either by the discount's own rules
// or by those of its reward. The argument is SQL text naming a column of the surrounding query,
// such as m.uuid, and not a uuid value.
QString ReceiptItemViewLogic::nPlusOneMenuCondition(const QString &menuUuidExpression)
{
    return QStringLiteral(" EXISTS (SELECT 1 FROM discount npo_d   WHERE npo_d.type = 'n_plus_one'"
                          " AND npo_d.deleted_at IS NULL   AND (%1 OR %2)) ")
        .arg(menuGroupRuleCondition(QStringLiteral("npo_d"), discountOwner, menuUuidExpression, QString()),
             menuGroupRuleCondition(QStringLiteral("npo_d"), nPlusOneRewardOwner, menuUuidExpression, QString()));
}

// tagsStatement uses this for both of its halves, once to find offered tags and once to rule them
// out. The two uses must keep the same meaning, or a tag could appear twice or drop out of the
// list. The outer brackets let it stand after ON or AND without changing how the neighbouring
// conditions bind.
QString ReceiptItemViewLogic::tagGroupCondition(const QString &groupAlias, const QString &menuUuidExpression,
                                                const QString &recipeUuidExpression)
{
    return QStringLiteral(" (%1.deleted_at IS NULL AND %2) ")
        .arg(groupAlias, menuGroupRuleCondition(groupAlias, menuTagGroupOwner, menuUuidExpression,
                                                recipeUuidExpression));
}
