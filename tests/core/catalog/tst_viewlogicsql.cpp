// The menu grid's, the bill's and the bill's tags' statements against the statements they replaced:
// over catalogues with NULLs, empty texts, deleted and inactive rows, positions and recipes sharing
// keys, and lines tied on time, each returns the same rows, value for value and type for type, in
// the same order.

#include "logic/menugrouprulecondition.h"
#include "logic/menulogic.h"
#include "logic/menuviewlogic.h"
#include "logic/receiptitemviewlogic.h"
#include "logic/sqlbinding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "fixturerows.h"
#include "pointdbfixture.h"

using namespace TestSupport;

namespace {

// The n+1 facts as they were read before: every live active position judged against every live
// n+1 promotion.
QString previousNPlusOneMenuCte()
{
    return QStringLiteral(
               " n_plus_one_menu AS (SELECT npo.menu_uuid,"
               " json_group_array(DISTINCT npo.n_plus_one_quantity)"
               " FILTER (WHERE npo.is_trigger AND npo.n_plus_one_quantity IS NOT NULL) AS n_plus_one_quantities,"
               " MAX(npo.is_trigger) AS have_discount, MAX(npo.is_reward) AS have_rewards"
               " FROM (SELECT npo_m.uuid AS menu_uuid, npo_d.n_plus_one_quantity, %1 AS is_trigger, %2 AS is_reward"
               " FROM menu npo_m JOIN discount npo_d ON npo_d.type = 'n_plus_one' AND npo_d.deleted_at IS NULL"
               " WHERE npo_m.deleted_at IS NULL AND npo_m.is_active) npo GROUP BY npo.menu_uuid) ")
        .arg(menuGroupRuleCondition(QStringLiteral("npo_d"), discountOwner, QStringLiteral("npo_m.uuid"), QString()),
             menuGroupRuleCondition(QStringLiteral("npo_d"), nPlusOneRewardOwner, QStringLiteral("npo_m.uuid"),
                                    QString()));
}

// The modifier check as it was read before: every live active recipe of every position joined
// with every modifier group, each pair judged whole, and the positions found set apart.
QString previousMenuModificationCte()
{
    return QStringLiteral("WITH menu_modification_check AS (SELECT DISTINCT m.id AS menu_id, 1 AS is_mod FROM menu m"
                          " JOIN recipe rcm_r ON rcm_r.nomenclature_id = m.nomenclature_id"
                          " AND rcm_r.deleted_at IS NULL AND rcm_r.is_active = 1"
                          " JOIN recipe_change rcm_rc ON %1"
                          " WHERE m.deleted_at IS NULL AND m.is_active) ")
        .arg(MenuLogic::modifierGroupCondition(QStringLiteral("m")));
}

QString previousMenuStatement()
{
    return QStringLiteral("%1, %2 SELECT %3,"
                          " COALESCE(npm.n_plus_one_quantities, '[]') AS n_plus_one_quantities,"
                          " COALESCE(npm.have_discount, 0) AS have_discount, COALESCE(npm.have_rewards, 0) AS have_rewards"
                          " %4 LEFT JOIN n_plus_one_menu npm ON npm.menu_uuid = m.uuid"
                          " WHERE m.deleted_at IS NULL AND m.is_active GROUP BY m.id"
                          " ORDER BY COALESCE(m.sort_position, 2147483647), m.id")
        .arg(previousMenuModificationCte(), previousNPlusOneMenuCte(), MenuViewLogic::menuColumns(),
             MenuViewLogic::menuJoins());
}

// The bill as it was read before, with a search of the recipes and of the order's lines per line;
// both bound values are the order's uuid.
QString previousBillStatement(bool grouped)
{
    const QString receiptFilter = QStringLiteral(
        " AND (((o.shift_uuid IS NULL OR o.shift_uuid = '') AND r.type = 'pre_payment' AND r.is_paid = 0)"
        "       OR ((o.shift_uuid IS NOT NULL AND o.shift_uuid != '') AND r.type = 'full')) ");
    const QString items =
        QStringLiteral(
            " o.uuid as order_uuid, m.name, m.image, m.icon, m.icon_color, m.is_bulk, ri.is_recipe_change, ri.recipe_id,"
            " m.measurement, m.description, m.allergens, m.fat, m.compound, m.protein, m.carbohydrate, m.kilocalories,"
            " m.legal_entity_uuid, m.is_free_price, m.is_stopped, m.max_discount_percent,"
            " kpo.system_code as kpo_system_code, (SELECT name FROM recipe   where id = ri.recipe_id) AS recipe_name,"
            " n.sale_specification,"
            " (SELECT SUM(quantity) FROM receipt_item ri2 LEFT JOIN receipt r2 ON  ri2.receipt_uuid = r2.uuid"
            " LEFT JOIN `order` o2 ON r2.order_uuid = o2.uuid  WHERE ri2.menu_id = ri.menu_id AND o2.uuid = ?"
            " AND ri2.deleted_at IS NULL)  AS total_by_menu_id,"
            " EXISTS (     SELECT 1 FROM receipt_item_recipe_change rir         WHERE rir.receipt_item_uuid = ri.uuid"
            " AND rir.deleted_at IS NULL     ) AS is_have_mod,"
            " CASE WHEN d.type = 'n_plus_one' THEN 1 ELSE 0 END AS is_promo, %1 AS menu_have_discount"
            " FROM receipt_item ri LEFT JOIN receipt r ON ri.receipt_uuid = r.uuid"
            "  LEFT JOIN `order` o ON r.order_uuid = o.uuid  LEFT JOIN menu m ON ri.menu_id = m.id"
            "  LEFT JOIN nomenclature n ON m.nomenclature_id = n.id"
            "  LEFT JOIN kkt_payment_object kpo ON m.kkt_payment_object_id = kpo.id"
            " LEFT JOIN discount d ON ri.discount_id = d.id"
            " WHERE o.uuid = ? AND ri.deleted_at IS NULL %2")
            .arg(ReceiptItemViewLogic::nPlusOneMenuCondition(QStringLiteral("m.uuid")), receiptFilter);
    QStringList counts;
    for (const char *status : {"ready", "preparing", "pending"}) {
        const QString sum = QStringLiteral("CASE WHEN ri.status = '%1' THEN ri.quantity ELSE 0 END").arg(QLatin1String(status));
        counts.append((grouped ? QStringLiteral("SUM(%1)").arg(sum) : sum)
                      + QStringLiteral(" AS count_%1_items").arg(QLatin1String(status)));
    }
    if (!grouped) {
        return QStringLiteral(" SELECT ri.*, JSON_ARRAY(ri.uuid) AS uuids_array,"
                              " ri.total - ri.service_fee_amount AS total_price,"
                              " ri.discount_receipt AS group_discount_receipt,"
                              " ri.service_fee_amount AS group_service_fee, ri.quantity AS group_quantity, %1, %2"
                              " ORDER BY created_at ASC;")
            .arg(counts.join(QStringLiteral(", ")), items);
    }
    return QStringLiteral("SELECT %1, json_group_array(json_array(ri.created_at, ri.uuid)) AS uuids_by_created,"
                          " SUM(ri.quantity) AS group_quantity, SUM(ri.total - ri.service_fee_amount) AS total_price,"
                          " CAST(SUM(ri.total - ri.service_fee_amount) / SUM(ri.quantity) AS INTEGER) AS price,"
                          " SUM(ri.discount_receipt) AS group_discount_receipt,"
                          " SUM(ri.service_fee_amount) AS group_service_fee, %2, ri.*, %3"
                          "  GROUP BY group_id ORDER BY created_at ASC;")
        .arg(ReceiptItemViewLogic::groupIdColumn(true), counts.join(QStringLiteral(", ")), items);
}

// The tags of a list of items as they were read before, each item joined with every recipe of its
// recipe id straight from the recipe table; the list is the one bound value.
QString previousTagsStatement()
{
    return QStringLiteral(
               " WITH items AS (   SELECT ri.uuid AS item_uuid, m.uuid AS menu_uuid, re.uuid AS recipe_uuid"
               "   FROM receipt_item ri   LEFT JOIN menu m ON m.id = ri.menu_id   LEFT JOIN recipe re ON re.id = ri.recipe_id"
               "   WHERE ri.uuid IN (SELECT value FROM json_each(?)))"
               " SELECT i.item_uuid, mt.uuid AS tag_uuid, mt.name AS tag_name,"
               " EXISTS (SELECT 1 FROM receipt_item_tag rit     WHERE rit.receipt_item_uuid = i.item_uuid"
               " AND rit.menu_tag_uuid = mt.uuid     AND rit.deleted_at IS NULL) AS is_selected,"
               " 0 AS is_orphan, COALESCE(g.sort_position, 0) AS group_sort,   g.name AS group_name,"
               " COALESCE(mt.sort_position, 0) AS tag_sort"
               " FROM items i  JOIN menu_tag_group g ON %1"
               "  JOIN menu_tag mt ON mt.menu_tag_group_uuid = g.uuid AND mt.deleted_at IS NULL"
               " UNION ALL"
               " SELECT i.item_uuid, rit.menu_tag_uuid, MIN(rit.name), 1, 1, 0, '', 0"
               " FROM items i  JOIN receipt_item_tag rit ON rit.receipt_item_uuid = i.item_uuid   AND rit.deleted_at IS NULL"
               " WHERE NOT EXISTS (SELECT 1 FROM menu_tag mt2   JOIN menu_tag_group g2 ON g2.uuid = mt2.menu_tag_group_uuid"
               "   WHERE mt2.uuid = rit.menu_tag_uuid AND mt2.deleted_at IS NULL AND %2)"
               " GROUP BY i.item_uuid, rit.menu_tag_uuid"
               " ORDER BY item_uuid, is_orphan, group_sort, group_name, tag_sort, tag_name")
        .arg(ReceiptItemViewLogic::tagGroupCondition(QStringLiteral("g"), QStringLiteral("i.menu_uuid"),
                                                     QStringLiteral("i.recipe_uuid")),
             ReceiptItemViewLogic::tagGroupCondition(QStringLiteral("g2"), QStringLiteral("i.menu_uuid"),
                                                     QStringLiteral("i.recipe_uuid")));
}

// Every row as "column=type:value|...", NULL as "column=NULL".
QStringList rowsOf(const QString &statement, const QVariantList &values)
{
    QSqlQuery query;
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        qWarning("%s", qPrintable(query.lastError().text()));
        return {QStringLiteral("prepare failed")};
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("%s", qPrintable(query.lastError().text()));
        return {QStringLiteral("exec failed")};
    }
    QStringList rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList cells;
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = query.value(i);
            cells.append(record.fieldName(i) + u'='
                         + (value.isNull() ? QStringLiteral("NULL")
                                           : QString::fromLatin1(value.typeName()) + u':' + value.toString()));
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// A catalogue drawn from a seed. The first rows of each kind are fixed so that every seed holds a
// promotion for the whole menu (trigger and reward), one through a whole-menu group, one with an
// empty group text, a deleted one, another kind of discount with rules, two positions sharing a
// uuid and a recipe id held by two recipes; the rest is drawn from lists that hold NULLs, empty
// texts and deleted rows. The tag groups, their tags and rules and the lines' tags are drawn last,
// after everything the other statements read.
class Catalogue
{
public:
    Catalogue(const PointDbFixture &db, quint32 seed) : m_db(db.database()), m_random(seed), m_seed(seed) {}

    bool build()
    {
        static const QStringList tables{"nomenclature", "recipe", "recipe_item", "recipe_change", "recipe_change_to",
                                        "menu_group", "menu", "discount", "menu_group_rule", "keg",
                                        "kkt_payment_object", "order", "receipt", "receipt_item",
                                        "receipt_item_recipe_change", "menu_tag_group", "menu_tag",
                                        "receipt_item_tag"};
        for (const QString &table : tables) {
            if (!execSql(m_db, QStringLiteral("DELETE FROM `%1`").arg(table)))
                return false;
        }
        const QVariant null;
        const QVariantList groups{null, QString(), QStringLiteral("g1"), QStringLiteral("g2"), QStringLiteral("g3"),
                                  QStringLiteral("g4")};
        const QVariantList flags{null, 0, 0, 1};
        const QVariantList times{QStringLiteral("10:00"), QStringLiteral("10:01"), QStringLiteral("10:01")};

        for (int id = 1; id <= 8; ++id)
            row("nomenclature", {{"id", id}, {"uuid", QStringLiteral("n%1").arg(id)}, {"name", QStringLiteral("Товар %1").arg(id)},
                                 {"sale_specification", pick({null, QString(), "simple", "simple", "keg_alcohol"})}});
        row("kkt_payment_object", {{"id", 1}, {"system_code", "1"}, {"system_name", "goods"}});
        row("kkt_payment_object", {{"id", 2}, {"system_code", "33"}, {"system_name", "marked"}});

        // Recipes 1 and 2 share id 1; the rest draw ids among a few, now and then NULL.
        for (int k = 1; k <= 14; ++k) {
            const QVariant id = k <= 2 ? QVariant(1) : chance(10) ? null : QVariant(1 + int(m_random.bounded(10)));
            row("recipe", {{"id", id}, {"uuid", QStringLiteral("re%1").arg(k)}, {"name", QStringLiteral("Рецепт %1").arg(k)},
                           {"nomenclature_id", chance(10) ? null : QVariant(1 + int(m_random.bounded(8)))},
                           {"is_active", pick({null, 0, 1, 1, 1})}, {"deleted_at", deleted(20)}});
        }
        for (int k = 1; k <= 6; ++k)
            row("recipe_item", {{"id", k}, {"recipe_id", 1 + int(m_random.bounded(10))},
                                {"nomenclature_id", 1 + int(m_random.bounded(8))}, {"deleted_at", deleted(20)}});
        for (int k = 1; k <= 4; ++k) {
            row("recipe_change", {{"id", k}, {"uuid", QStringLiteral("rc%1").arg(k)}, {"name", QStringLiteral("Группа %1").arg(k)},
                                  {"type", pick({"add", "change"})}, {"nomenclature_id", 1 + int(m_random.bounded(8))},
                                  {"is_to_all", pick(flags)}, {"menu_group_uuid", pick(groups)},
                                  {"is_active", pick({null, 0, 1, 1})}, {"deleted_at", deleted(15)}});
            row("recipe_change_to", {{"id", k}, {"recipe_change_id", 1 + int(m_random.bounded(4))},
                                     {"nomenclature_id", 1 + int(m_random.bounded(8))}, {"price", 1000},
                                     {"is_active", pick({null, 0, 1, 1})}, {"deleted_at", deleted(15)}});
        }
        for (int k = 1; k <= 4; ++k)
            row("menu_group", {{"uuid", QStringLiteral("g%1").arg(k)}, {"name", QStringLiteral("Группа %1").arg(k)},
                               {"is_to_all", k == 1 ? QVariant(m_seed % 3 == 1 ? 1 : 0) : pick(flags)},
                               {"deleted_at", k == 1 ? null : deleted(20)}});

        // Positions 1..30, tied on sort position; 1 and 2 live and active; 30 shares the uuid of 3.
        for (int id = 1; id <= 30; ++id) {
            row("menu", {{"id", id}, {"uuid", QStringLiteral("m%1").arg(id == 30 ? 3 : id)},
                         {"name", QStringLiteral("Позиция %1").arg(id)}, {"price", 1000 * id},
                         {"nomenclature_id", chance(15) ? null : QVariant(1 + int(m_random.bounded(8)))},
                         {"sort_position", 1 + int(m_random.bounded(6))}, {"is_bulk", chance(15) ? 1 : 0},
                         {"is_active", id > 2 && chance(15) ? 0 : 1}, {"deleted_at", id <= 2 || id == 30 ? null : deleted(12)},
                         {"kkt_payment_object_id", pick({null, 1, 2})}, {"max_discount_percent", pick({null, 50.5})}});
        }

        // Promotions: 1 for the whole menu in every third catalogue; 2 rewards the whole menu, has an
        // empty group text and its own rule for position 1; 3 by group 1, which is for the whole menu in
        // every third catalogue and has a rule for position 1; 4 without a number; 5 deleted; 6 another
        // kind with rules; 7.. drawn.
        const QList<QVariantMap> fixed{
            {{"type", "n_plus_one"}, {"n_plus_one_quantity", 3}, {"is_to_all", m_seed % 3 == 0 ? 1 : 0}},
            {{"type", "n_plus_one"}, {"n_plus_one_quantity", 2}, {"reward_is_to_all", 1}, {"menu_group_uuid", QString()}},
            {{"type", "n_plus_one"}, {"n_plus_one_quantity", 3}, {"menu_group_uuid", "g1"}},
            {{"type", "n_plus_one"}, {"n_plus_one_quantity", null}},
            {{"type", "n_plus_one"}, {"n_plus_one_quantity", 4}, {"is_to_all", 1}, {"deleted_at", "2026-12-16T09:00:00.000Z"}},
            {{"type", "percent"}, {"is_to_all", 1}},
        };
        for (int id = 1; id <= 10; ++id) {
            QVariantMap values = id <= fixed.size() ? fixed.at(id - 1)
                                                    : QVariantMap{{"type", pick({"n_plus_one", "n_plus_one", "percent"})},
                                                                  {"n_plus_one_quantity", pick({null, 2, 3, 3, 5})},
                                                                  {"is_to_all", pick({null, 0, 0, 0, 1})},
                                                                  {"reward_is_to_all", pick({null, 0, 0, 0, 1})},
                                                                  {"menu_group_uuid", pick(groups)},
                                                                  {"reward_menu_group_uuid", pick(groups)},
                                                                  {"deleted_at", deleted(15)}};
            values.insert("id", id);
            values.insert("uuid", QStringLiteral("d%1").arg(id));
            values.insert("name", QStringLiteral("Акция %1").arg(id));
            row("discount", values);
        }

        // Rules of promotions (as trigger and as reward), groups and modifier groups, naming positions
        // that exist or not, live or not, now and then for a recipe.
        const auto fixedRule = [&](const char *uuid, const char *type, const char *owner, const char *menu) {
            row("menu_group_rule", {{"uuid", uuid}, {"owner_type", type}, {"owner_uuid", owner}, {"menu_uuid", menu},
                                    {"is_include", 1}});
        };
        fixedRule("fixed1", "discount", "d2", "m1");
        fixedRule("fixed2", "menu", "g1", "m1");
        fixedRule("fixed3", "discount", "d4", "m2");
        fixedRule("fixed4", "discount", "d6", "m2");
        fixedRule("fixed5", "discount", "d2", "m31");
        for (int k = 1; k <= 60; ++k) {
            const QString type = pick({"discount", "discount", "n_plus_one_reward", "menu", "recipe_change", null}).toString();
            const QString owner = type == QLatin1String("menu")            ? QStringLiteral("g%1").arg(1 + m_random.bounded(4))
                                  : type == QLatin1String("recipe_change") ? QStringLiteral("rc%1").arg(1 + m_random.bounded(4))
                                                                           : QStringLiteral("d%1").arg(1 + m_random.bounded(10));
            row("menu_group_rule", {{"uuid", QStringLiteral("rule%1").arg(k)}, {"owner_type", type.isNull() ? null : QVariant(type)},
                                    {"owner_uuid", owner},
                                    {"menu_uuid", chance(5) ? null : QVariant(QStringLiteral("m%1").arg(1 + m_random.bounded(32)))},
                                    {"recipe_uuid", chance(20) ? QVariant(QStringLiteral("re%1").arg(1 + m_random.bounded(14))) : null},
                                    {"is_include", pick({null, 0, 1, 1, 1})}, {"deleted_at", deleted(15)}});
        }
        for (int k = 1; k <= 8; ++k)
            row("keg", {{"id", k}, {"uuid", QStringLiteral("k%1").arg(k)}, {"menu_id", 1 + int(m_random.bounded(30))},
                        {"tap_id", pick({null, 1, 2})}, {"quantity", 50}, {"used_quantity", 5}, {"deleted_at", deleted(20)}});

        // Order o1 has a shift and bills its full receipts, o2 has none and bills its unpaid
        // pre-payments. Lines are tied on time and carry fractional quantities.
        row("order", {{"uuid", "o1"}, {"shift_uuid", "s1"}});
        row("order", {{"uuid", "o2"}, {"shift_uuid", QString()}});
        row("receipt", {{"uuid", "r1"}, {"order_uuid", "o1"}, {"type", "full"}, {"is_paid", 0}});
        row("receipt", {{"uuid", "r2"}, {"order_uuid", "o1"}, {"type", "pre_payment"}, {"is_paid", 0}});
        row("receipt", {{"uuid", "r3"}, {"order_uuid", "o2"}, {"type", "pre_payment"}, {"is_paid", 0}});
        row("receipt", {{"uuid", "r4"}, {"order_uuid", "o2"}, {"type", "pre_payment"}, {"is_paid", 1}});
        for (int k = 1; k <= 30; ++k) {
            const QString uuid = QStringLiteral("i%1").arg(k);
            const int price = 1000 * (1 + int(m_random.bounded(3)));
            row("receipt_item", {{"id", k}, {"uuid", uuid}, {"receipt_uuid", pick({"r1", "r1", "r2", "r3", "r4"})},
                                 {"menu_id", chance(8) ? null : QVariant(1 + int(m_random.bounded(12)))},
                                 {"recipe_id", chance(20) ? null : QVariant(1 + int(m_random.bounded(10)))},
                                 {"quantity", pick({1, 1, 2, 0.1, 0.2, 0.3})}, {"menu_price", price}, {"recipe_price", 0},
                                 {"price", price}, {"total", price}, {"service_fee_amount", 0}, {"discount_receipt", 0},
                                 {"discount_id", pick({null, null, 1, 2, 6, 99})}, {"is_recipe_change", pick({null, 0, 1})},
                                 {"status", pick({null, "pending", "ready", "preparing"})},
                                 {"return_uuid", chance(10) ? QVariant(QStringLiteral("ret")) : null},
                                 {"created_at", QStringLiteral("2026-12-16T%1:00.000Z").arg(pick(times).toString())},
                                 {"deleted_at", deleted(12)}});
            if (chance(20))
                row("receipt_item_recipe_change", {{"id", k}, {"uuid", QStringLiteral("rirc%1").arg(k)},
                                                   {"receipt_item_uuid", uuid}, {"deleted_at", deleted(30)}});
        }

        // Tag groups for the whole menu, by a menu group or by their own rules (some for a recipe,
        // one for a recipe of the shared id), tied on sort position; tags tied on name, some gone.
        for (int k = 1; k <= 5; ++k)
            row("menu_tag_group", {{"uuid", QStringLiteral("tg%1").arg(k)}, {"name", QStringLiteral("Подача %1").arg(k)},
                                   {"is_to_all", k == 1 ? QVariant(1) : pick(flags)},
                                   {"menu_group_uuid", k == 1 ? null : pick(groups)},
                                   {"sort_position", pick({null, 0, 1, 2})}, {"deleted_at", k == 1 ? null : deleted(15)}});
        for (int k = 1; k <= 12; ++k)
            row("menu_tag", {{"uuid", QStringLiteral("t%1").arg(k)},
                             {"menu_tag_group_uuid", QStringLiteral("tg%1").arg(1 + m_random.bounded(5))},
                             {"name", QStringLiteral("Тег %1").arg(k)}, {"sort_position", pick({null, 0, 1, 2})},
                             {"deleted_at", deleted(15)}});
        fixedRule("fixed6", "menu_tag_group", "tg2", "m1");
        row("menu_group_rule", {{"uuid", "fixed7"}, {"owner_type", "menu_tag_group"}, {"owner_uuid", "tg3"},
                                {"menu_uuid", "m2"}, {"recipe_uuid", "re1"}, {"is_include", 1}});
        for (int k = 1; k <= 30; ++k)
            row("menu_group_rule", {{"uuid", QStringLiteral("tagrule%1").arg(k)}, {"owner_type", "menu_tag_group"},
                                    {"owner_uuid", QStringLiteral("tg%1").arg(1 + m_random.bounded(5))},
                                    {"menu_uuid", QStringLiteral("m%1").arg(1 + m_random.bounded(12))},
                                    {"recipe_uuid", chance(40) ? QVariant(QStringLiteral("re%1").arg(1 + m_random.bounded(14))) : null},
                                    {"is_include", pick({null, 0, 1, 1, 1})}, {"deleted_at", deleted(15)}});
        for (int k = 1; k <= 40; ++k)
            row("receipt_item_tag", {{"uuid", QStringLiteral("rit%1").arg(k)},
                                     {"receipt_item_uuid", QStringLiteral("i%1").arg(1 + m_random.bounded(30))},
                                     {"menu_tag_uuid", chance(20) ? QStringLiteral("gone%1").arg(k % 3)
                                                                  : QStringLiteral("t%1").arg(1 + m_random.bounded(12))},
                                     {"name", QStringLiteral("Тег %1").arg(k)}, {"deleted_at", deleted(15)}});
        return m_ok;
    }

private:
    QVariant pick(const QVariantList &values) { return values.at(int(m_random.bounded(int(values.size())))); }
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    QVariant deleted(int percent)
    {
        return chance(percent) ? QVariant(QStringLiteral("2026-12-16T09:00:00.000Z")) : QVariant();
    }
    void row(const char *table, const QVariantMap &values)
    {
        m_ok = m_ok && insertRow(m_db, QString::fromLatin1(table), values, QStringLiteral("2026-12-16T08:00:00.000Z"));
    }

    QSqlDatabase m_db;
    QRandomGenerator m_random;
    quint32 m_seed;
    bool m_ok = true;
};

} // namespace

class TestViewLogicSql : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void menuGrid_data();
    void menuGrid();
    void menuGridModifiers_data();
    void menuGridModifiers();
    void nPlusOneOfEveryPosition_data();
    void nPlusOneOfEveryPosition();
    void bill_data();
    void bill();
    void tags_data();
    void tags();

private:
    void seeds();

    std::unique_ptr<PointDbFixture> m_db;
};

void TestViewLogicSql::initTestCase()
{
    m_db = std::make_unique<PointDbFixture>();
    QVERIFY(m_db->isValid());
}

void TestViewLogicSql::seeds()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("catalogue %u", seed) << seed;
}

void TestViewLogicSql::menuGrid_data()
{
    seeds();
}

void TestViewLogicSql::menuGrid()
{
    QFETCH(quint32, seed);
    QVERIFY(Catalogue(*m_db, seed).build());
    for (const QString order : {QStringLiteral("o1"), QStringLiteral("o2")}) {
        const QStringList before = rowsOf(previousMenuStatement(), {order});
        QCOMPARE(rowsOf(MenuViewLogic::menuViewStatement(), {order}), before);
        // Not a comparison of empty answers: positions with several quantities and as reward.
        QVERIFY(before.size() > 15);
        QVERIFY(!before.filter(QRegularExpression(QStringLiteral("n_plus_one_quantities=QString:\\[[^]]*,"))).isEmpty());
        QVERIFY(!before.filter(QStringLiteral("have_rewards=qlonglong:1")).isEmpty());
    }
}

void TestViewLogicSql::menuGridModifiers_data()
{
    // The drawn catalogues seldom offer a modifier group: here every group gets a live active
    // option, and the rows below make groups whole-menu, replacing an ingredient or named by rules.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QStringList>("changes");
    const QString offered = QStringLiteral(
        "UPDATE recipe_change_to SET recipe_change_id = id, deleted_at = NULL, is_active = 1");
    const QString live = QStringLiteral("UPDATE recipe_change SET deleted_at = NULL, is_active = 1");
    // Groups of their own rules (the first two) and of menu group g1, whose rule names position 1.
    const QStringList byRules{
        QStringLiteral("UPDATE recipe_change SET is_to_all = 0, menu_group_uuid = CASE WHEN id = 3 THEN 'g1' END"),
        QStringLiteral("UPDATE menu_group SET is_to_all = 0"),
        QStringLiteral("UPDATE menu_group_rule SET owner_type = 'recipe_change', owner_uuid = 'rc' || (1 + rowid % 2),"
                       " is_include = 1, deleted_at = NULL, recipe_uuid = CASE WHEN rowid % 3 = 0 THEN recipe_uuid END"
                       " WHERE uuid LIKE 'tagrule%'")};
    for (quint32 seed : {1u, 2u, 3u, 5u}) {
        QTest::addRow("whole-menu groups that add, catalogue %u", seed)
            << seed << QStringList{offered, live, QStringLiteral("UPDATE recipe_change SET is_to_all = 1, type = 'add'")};
        QTest::addRow("whole-menu groups that replace an ingredient, catalogue %u", seed)
            << seed << QStringList{offered, live, QStringLiteral("UPDATE recipe_change SET is_to_all = 1, type = 'change'"),
                                   QStringLiteral("UPDATE recipe_item SET deleted_at = NULL, recipe_id = 1 + id % 10,"
                                                  " nomenclature_id = (SELECT nomenclature_id FROM recipe_change"
                                                  " WHERE id = 1 + recipe_item.id % 4)")};
        QTest::addRow("groups by rules and menu groups, catalogue %u", seed)
            << seed << (QStringList{offered, live} + byRules);
        QTest::addRow("every kind, catalogue %u", seed)
            << seed << (QStringList{offered, live} + byRules
                        + QStringList{QStringLiteral("UPDATE recipe_change SET is_to_all = 1 WHERE id = 4"),
                                      QStringLiteral("UPDATE recipe_change SET type = 'change' WHERE id % 2 = 0")});
    }
}

// The modifier check against the former one where groups are offered: the whole-menu ones are
// judged per nomenclature and the rest only for the positions rules name.
void TestViewLogicSql::menuGridModifiers()
{
    QFETCH(quint32, seed);
    QFETCH(QStringList, changes);
    QVERIFY(Catalogue(*m_db, seed).build());
    for (const QString &change : changes)
        QVERIFY(execSql(m_db->database(), change));
    const QStringList before = rowsOf(previousMenuStatement(), {QStringLiteral("o1")});
    QCOMPARE(rowsOf(MenuViewLogic::menuViewStatement(), {QStringLiteral("o1")}), before);
    // Not a comparison of answers alike: positions with modifiers and without.
    QVERIFY(!before.filter(QStringLiteral("is_mod=qlonglong:1")).isEmpty());
    QVERIFY(!before.filter(QStringLiteral("is_mod=qlonglong:0")).isEmpty());
}

void TestViewLogicSql::nPlusOneOfEveryPosition_data()
{
    seeds();
}

// Readers that join positions of any state (a tap's keg may hold an inactive or deleted one) read
// the same facts as before: none for a position that is not live and active.
void TestViewLogicSql::nPlusOneOfEveryPosition()
{
    QFETCH(quint32, seed);
    QVERIFY(Catalogue(*m_db, seed).build());
    const QString read = QStringLiteral(
        "WITH %1 SELECT m.id, m.uuid, COALESCE(npm.n_plus_one_quantities, '[]') AS n_plus_one_quantities,"
        " COALESCE(npm.have_discount, 0) AS have_discount, COALESCE(npm.have_rewards, 0) AS have_rewards"
        " FROM menu m LEFT JOIN n_plus_one_menu npm ON npm.menu_uuid = m.uuid ORDER BY m.id");
    const QStringList before = rowsOf(read.arg(previousNPlusOneMenuCte()), {});
    QCOMPARE(rowsOf(read.arg(MenuViewLogic::nPlusOneMenuCte()), {}), before);
    QCOMPARE(before.size(), 30);
}

void TestViewLogicSql::bill_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("grouped");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        QTest::addRow("lines, catalogue %u", seed) << seed << false;
        QTest::addRow("grouped, catalogue %u", seed) << seed << true;
    }
}

void TestViewLogicSql::bill()
{
    QFETCH(quint32, seed);
    QFETCH(bool, grouped);
    QVERIFY(Catalogue(*m_db, seed).build());
    for (const QString order : {QStringLiteral("o1"), QStringLiteral("o2")}) {
        const QStringList before = rowsOf(previousBillStatement(grouped), {order, order});
        QCOMPARE(rowsOf(ReceiptItemViewLogic::billStatement(grouped), {order, order, order}), before);
        QVERIFY(!before.isEmpty());
        QVERIFY(!before.filter(QStringLiteral("recipe_name=QString:")).isEmpty());
    }
}

void TestViewLogicSql::tags_data()
{
    seeds();
}

// The bill's tags over every line of the catalogue, a repeated one and one that does not exist.
void TestViewLogicSql::tags()
{
    QFETCH(quint32, seed);
    QVERIFY(Catalogue(*m_db, seed).build());
    QJsonArray uuids{QStringLiteral("i1"), QStringLiteral("missing")};
    for (int k = 1; k <= 30; ++k)
        uuids.append(QStringLiteral("i%1").arg(k));
    const QVariantList list{QString::fromUtf8(QJsonDocument(uuids).toJson(QJsonDocument::Compact))};
    const QStringList before = rowsOf(previousTagsStatement(), list);
    QVariantList values;
    QCOMPARE(rowsOf(ReceiptItemViewLogic::tagsStatement().arg(sqlValueList({}, values)), list), before);
    // Not a comparison of empty answers: offered tags, chosen ones and ones no longer offered.
    QVERIFY(before.size() > 20);
    QVERIFY(!before.filter(QStringLiteral("is_selected=qlonglong:1")).isEmpty());
    QVERIFY(!before.filter(QStringLiteral("is_orphan=qlonglong:1")).isEmpty());
}

QTEST_GUILESS_MAIN(TestViewLogicSql)
#include "tst_viewlogicsql.moc"
