#include "../logic/fakemathcorecontext.h"
#include "flowbench.h"

#include "services/env/appenv.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

const QString kCannot = QStringLiteral("Невозможно изменить заказ");

// Option 11 belongs to a "change" group (priced per unit of the item), 12 to an "add" group,
// 13 to an "add" group and is free to take away.
constexpr int kChangeOption = 11;
constexpr int kAddOption = 12;
constexpr int kSubFreeOption = 13;

QJsonObject option(int id, int price, double qty)
{
    return {{"recipeChangeToId", id}, {"price", price}, {"qty", qty}, {"stepQuantity", 1}};
}

// Leaves out ingredient nomenclature 100 of recipe 30.
QJsonObject leftOut()
{
    return {{"isRemoved", true}, {"remove_nomenclature_recipe_id", 30}, {"remove_nomenclature_id", 100}};
}

QJsonObject modItems(const QJsonArray &entries)
{
    return {{"modItems", entries}};
}

} // namespace

class TestRecipeFlows : public QObject
{
    Q_OBJECT

private:
    // The fixture's rows carry their base names as uuids; the data tables need them before init().
    static QString u(const char *base) { return QString::fromLatin1(base); }

    QStringList run(const QString &key, const QJsonObject &args)
    {
        return m_bench->run(key, args);
    }

    QVariant value(const QString &sql) const { return m_bench->value(sql); }

    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }

    const TestSupport::OrderFixture &fx() const { return m_bench->fixture(); }

    // The table of every journal row, in journal order.
    QStringList journal() const { return m_bench->journalTables(); }

    // "quantity/menu_price/price/total/discount_receipt" of one item.
    QString money(const QString &itemUuid)
    {
        return value(QStringLiteral("SELECT quantity || '/' || menu_price || '/' || price || '/' || total || '/'"
                                    " || discount_receipt FROM receipt_item WHERE uuid = '%1'").arg(itemUuid))
            .toString();
    }

    // The live item that took the place of `retired` on its receipt.
    QString successor(const QString &retiredUuid)
    {
        return value(QStringLiteral("SELECT uuid FROM receipt_item WHERE deleted_at IS NULL AND created_by = 1"
                                    " AND receipt_uuid = (SELECT receipt_uuid FROM receipt_item WHERE uuid = '%1')"
                                    " AND uuid <> '%1' AND menu_id = 12").arg(retiredUuid))
            .toString();
    }

    // "recipe_change_to_id:is_removed:base_price:price:total:quantity" of the live modifiers of an
    // item, options before left-out ingredients.
    QStringList modifiers(const QString &itemUuid)
    {
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database());
        query.exec(QStringLiteral("SELECT recipe_change_to_id, is_removed, base_price, price, total, quantity"
                                  " FROM receipt_item_recipe_change WHERE receipt_item_uuid = '%1'"
                                  " AND deleted_at IS NULL ORDER BY is_removed, recipe_change_to_id").arg(itemUuid));
        while (query.next())
            rows << QStringLiteral("%1:%2:%3:%4:%5:%6")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toInt())
                        .arg(query.value(2).toInt())
                        .arg(query.value(3).toInt())
                        .arg(query.value(4).toInt())
                        .arg(query.value(5).toDouble());
        return rows;
    }

    // Every row that a refused or failed flow must leave as it was.
    QString snapshot()
    {
        QStringList parts;
        for (const char *table : {"receipt_item", "receipt", "`order`", "receipt_item_recipe_change", "keg", "keg_action"}) {
            QSqlQuery query(QSqlDatabase::database());
            query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY uuid").arg(QLatin1String(table)));
            while (query.next()) {
                QStringList row;
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i).toString();
                parts << row.join(u'|');
            }
        }
        return parts.join(u'\n');
    }

    void useOrder(const char *base, bool paid = false)
    {
        Order order;
        order.setUuid(u(base));
        order.setShiftUuid(u("g2"));
        order.setIsPaid(paid);
        m_bench->env()->order.set(order);
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_context);
        QVERIFY(m_bench->isValid());

        // The modifier groups, both in the catalogue and in the environment's reference models.
        const QString at = TestSupport::OrderFixture::at("00:00");
        QVERIFY(fx().insert("recipe_change", {{"id", 1}, {"uuid", "rcg1"}, {"type", "change"}}));
        QVERIFY(fx().insert("recipe_change", {{"id", 2}, {"uuid", "rcg2"}, {"type", "add"}}));
        QVERIFY(fx().insert("recipe_change_to", {{"id", kChangeOption}, {"recipe_change_id", 1}}));
        QVERIFY(fx().insert("recipe_change_to", {{"id", kAddOption}, {"recipe_change_id", 2}}));
        QVERIFY(fx().insert("recipe_change_to", {{"id", kSubFreeOption}, {"recipe_change_id", 2}, {"is_sub_free", 1}}));
        QVERIFY(fx().insert("recipe", {{"id", 30}, {"uuid", "rcp30"}, {"nomenclature_id", 100}, {"created_at", at},
                                        {"updated_at", at}}));
        m_context = FakeMathCoreContext();
        m_context.recipeChanges.insert(1, RecipeChange());
        m_context.recipeChanges[1].id = 1;
        m_context.recipeChanges[1].type = QStringLiteral("change");
        m_context.recipeChanges.insert(2, RecipeChange());
        m_context.recipeChanges[2].id = 2;
        m_context.recipeChanges[2].type = QStringLiteral("add");
        for (int id : {kChangeOption, kAddOption, kSubFreeOption}) {
            RecipeChangeTo to;
            to.id = id;
            to.recipe_change_id = id == kChangeOption ? 1 : 2;
            to.is_sub_free = id == kSubFreeOption;
            m_context.recipeChangeOptions.insert(id, to);
        }

        // Order ob: receipt rb with a 10 % receipt discount holds one bulk line ib of 1.5 kg at
        // 200.00 poured from keg kb, with a "change" option of 30.00, an option taken away for free
        // and a left-out ingredient.
        QVERIFY(fx().addOrder(u("ob"), {{"shift_uuid", u("g2")}, {"number", "40"}, {"created_by", 1}}));
        QVERIFY(fx().addReceipt(u("rb"), u("ob"), {{"shift_uuid", u("g2")}, {"legal_entity_uuid", u("le1")},
                                                    {"taxation", "osn"}, {"discount_base_percent", 1000}}));
        QVERIFY(fx().addItem(u("ib"), u("rb"), {{"menu_id", 12}, {"menu_price", 20000}, {"price", 22000},
                                                 {"quantity", 1.5}, {"total", 33000}, {"in_work", 1},
                                                 {"is_recipe_change", 1}, {"status", "ready"}, {"markcode", "MCB"},
                                                 {"created_at", TestSupport::OrderFixture::at("10:10")}}));
        QVERIFY(fx().insert("receipt_item_recipe_change", {{"uuid", u("mb1")}, {"receipt_item_uuid", u("ib")}, {"created_at", at}, {"updated_at", at},
                                                            {"recipe_change_to_id", kChangeOption}, {"base_price", 3000},
                                                            {"price", 4500}, {"quantity", 1}, {"total", 4500}}));
        QVERIFY(fx().insert("receipt_item_recipe_change", {{"uuid", u("mb2")}, {"receipt_item_uuid", u("ib")}, {"created_at", at}, {"updated_at", at},
                                                            {"is_removed", 1}, {"removed_nomenclature_recipe_uuid", "rcp30"},
                                                            {"removed_nomenclature_uuid", "n100"}}));
        QVERIFY(fx().insert("receipt_item_recipe_change", {{"uuid", u("mb3")}, {"receipt_item_uuid", u("ib")}, {"created_at", at}, {"updated_at", at},
                                                            {"recipe_change_to_id", kSubFreeOption}, {"base_price", 700},
                                                            {"price", 0}, {"quantity", -1}, {"total", 0}}));
        QVERIFY(fx().insert("keg", {{"uuid", u("kb")}, {"menu_id", 12}, {"quantity", 30.0}, {"used_quantity", 10.0}}));
        QVERIFY(fx().insert("keg_action", {{"uuid", u("kab")}, {"keg_uuid", u("kb")}, {"type", "sale"},
                                            {"quantity", 1.5}, {"receipt_item_uuid", u("ib")}}));
        exec(QStringLiteral("DELETE FROM sync"));
        useOrder("ob");
    }

    void cleanup()
    {
        m_bench.reset();
    }

    void bulkQuantityReplacesItem()
    {
        QCOMPARE(run(QStringLiteral("change_receipt_item_bulk_qty"), {{"uuid", u("ib")}, {"qty", 0.75}, {"reason_uuid", "w1"}}),
                 QStringList());

        QCOMPARE(value(QStringLiteral("SELECT (deleted_at IS NOT NULL) || '/' || warehouse_writeoff_reason_uuid || '/'"
                                      " || in_work FROM receipt_item WHERE uuid = '%1'").arg(u("ib"))).toString(),
                 QStringLiteral("1/w1/0"));
        const QString next = successor(u("ib"));
        QVERIFY(!next.isEmpty());
        // 0.75 kg at 200.00 is 150.00, the "change" option 30.00 x 0.75 = 22.50, less 10 % of the line.
        QCOMPARE(money(next), QStringLiteral("0.75/20000/20700/15525/1725"));
        QCOMPARE(value(QStringLiteral("SELECT status || '/' || in_work || '/' || is_recipe_change || '/' || markcode"
                                      " FROM receipt_item WHERE uuid = '%1'").arg(next)).toString(),
                 QStringLiteral("pending/0/1/MCB"));
        // The modifiers follow the new line, the option priced for its amount, the free one still free.
        QCOMPARE(modifiers(next), (QStringList{"11:0:3000:2025:2025:1", "13:0:700:0:0:-1", "0:1:0:0:0:0"}));
        QCOMPARE(modifiers(u("ib")), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT discount_amount FROM receipt WHERE uuid = '%1'").arg(u("rb"))).toInt(), 1725);

        // The keg gets 1.5 back and gives 0.75; the pour names the new line.
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = '%1'").arg(u("kb"))).toDouble(), 9.25);
        QVERIFY(!value(QStringLiteral("SELECT deleted_at FROM keg_action WHERE uuid = '%1'").arg(u("kab"))).isNull());
        QCOMPARE(value(QStringLiteral("SELECT type || quantity FROM keg_action WHERE deleted_at IS NULL"
                                      " AND receipt_item_uuid = '%1'").arg(next)).toString(),
                 QStringLiteral("sale0.75"));
        QCOMPARE(journal(),
                 (QStringList{"order", "receipt", "receipt_item_recipe_change", "receipt_item_recipe_change",
                              "receipt_item_recipe_change", "receipt_item", "receipt_item", "keg", "keg_action",
                              "keg_action"}));
        // The order as written becomes the current one.
        QCOMPARE(m_bench->env()->order.get().discount_base_percent(),
                 value(QStringLiteral("SELECT discount_base_percent FROM `order` WHERE uuid = '%1'").arg(u("ob"))).toInt());
        QCOMPARE(m_bench->env()->order.get().discount_base_percent(), 1000);
    }

    void bulkZeroRemovesItem_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("qty 0") << QJsonObject{{"uuid", u("ib")}, {"qty", 0}, {"reason_uuid", "w1"}};
        QTest::newRow("no qty, item by array") << QJsonObject{{"uuids_array", QJsonArray{u("ib"), u("i3")}}, {"reason_uuid", "w1"}};
    }

    void bulkZeroRemovesItem()
    {
        QFETCH(QJsonObject, args);
        QCOMPARE(run(QStringLiteral("change_receipt_item_bulk_qty"), args), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE deleted_at IS NULL AND receipt_uuid = '%1'")
                           .arg(u("rb"))).toInt(), 0);
        QVERIFY(!value(QStringLiteral("SELECT deleted_at FROM receipt_item WHERE uuid = '%1'").arg(u("ib"))).isNull());
        // The last line of its receipt takes the receipt with it, and the keg gets its volume back.
        QCOMPARE(value(QStringLiteral("SELECT (deleted_at IS NOT NULL) || '/' || discount_amount FROM receipt"
                                      " WHERE uuid = '%1'").arg(u("rb"))).toString(), QStringLiteral("1/0"));
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = '%1'").arg(u("kb"))).toDouble(), 8.5);
        QCOMPARE(value(QStringLiteral("SELECT deleted_at IS NOT NULL FROM keg_action WHERE uuid = '%1'").arg(u("kab"))).toInt(), 1);
        QVERIFY(!journal().contains(QStringLiteral("receipt_item_recipe_change")));

        QVERIFY(value(QStringLiteral("SELECT deleted_at FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).isNull());
    }

    void bulkReleasesPromotion()
    {
        // Reward item ir carries n+1 promotion 5 (three items needed); three lines of 1 kg name it.
        QVERIFY(fx().insert("discount", {{"id", 5}, {"uuid", "d5"}, {"type", "n_plus_one"}, {"calc_type", "percent"},
                                          {"percent", 10000}, {"sum", 0}, {"name", "3+1"}, {"entity", "menu"},
                                          {"entity_io_type", "out"}, {"is_active", 1}, {"n_plus_one_quantity", 3}}));
        QVERIFY(fx().addItem(u("ir"), u("rb"), {{"menu_id", 12}, {"menu_price", 20000}, {"price", 0}, {"quantity", 1},
                                                 {"total", 0}, {"discount_amount", 20000}, {"discount_id", 5},
                                                 {"discount_uuid", "d5"}}));
        for (const char *base : {"il1", "il2", "il3"})
            QVERIFY(fx().addItem(u(base), u("rb"), {{"menu_id", 12}, {"menu_price", 20000}, {"price", 20000},
                                                     {"quantity", 1}, {"total", 20000},
                                                     {"discount_parent_receipt_item_uuid", u("ir")}}));

        // Still three: the promotion stays, and the new line keeps the link.
        QCOMPARE(run(QStringLiteral("change_receipt_item_bulk_qty"), {{"uuid", u("il1")}, {"qty", 1.0}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT discount_id FROM receipt_item WHERE uuid = '%1'").arg(u("ir"))).toInt(), 5);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE deleted_at IS NULL"
                                      " AND discount_parent_receipt_item_uuid = '%1'").arg(u("ir"))).toInt(), 3);

        // 2.5 is short of three: the reward is priced in full and no line names it any more.
        QCOMPARE(run(QStringLiteral("change_receipt_item_bulk_qty"), {{"uuid", u("il2")}, {"qty", 0.5}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(discount_id, 0) || '/' || discount_amount || '/' || total || '/' || discount_receipt"
                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("ir"))).toString(),
                 QStringLiteral("0/0/18000/2000"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE deleted_at IS NULL"
                                      " AND discount_parent_receipt_item_uuid IS NOT NULL")).toInt(), 0);
    }

    void recipePositionKeepsItsRecipe()
    {
        // A dish sold by recipe: its nomenclature's type says so, while its "sale_specification" column is
        // that of plain goods. The recipe costs 50.00 on top of the menu price.
        const QString at = TestSupport::OrderFixture::at("00:00");
        QVERIFY(fx().insert("nomenclature", {{"id", 103}, {"uuid", "n103"}, {"type", "recipe"},
                                             {"sale_specification", "simple"}, {"created_at", at}, {"updated_at", at}}));
        exec(QStringLiteral("INSERT INTO menu (id, uuid, name, nomenclature_id, price, is_bulk, is_active, is_free_price,"
                            " sort_position, legal_entity_uuid, taxation, created_at, updated_at)"
                            " SELECT 16, 'm16', 'Салат', 103, 10000, 0, 1, 0, 0, '%1', 'osn', created_at, updated_at"
                            " FROM menu WHERE id = 10").arg(u("le1")));
        QVERIFY(fx().insert("recipe", {{"id", 40}, {"uuid", "rcp40"}, {"nomenclature_id", 103}, {"price", 5000},
                                        {"created_at", at}, {"updated_at", at}}));
        Recipe recipe;
        recipe.id = 40;
        recipe.uuid = QStringLiteral("rcp40");
        recipe.price = 5000;
        m_context.recipes.insert(40, recipe);

        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 16}, {"qty", 1}, {"recipe_id", 40}}),
                 QStringList{"false"});
        const QString added = value(QStringLiteral("SELECT uuid FROM receipt_item WHERE menu_id = 16")).toString();
        QCOMPARE(value(QStringLiteral("SELECT recipe_id || '/' || recipe_price || '/' || menu_price FROM receipt_item"
                                      " WHERE uuid = '%1'").arg(added)).toString(),
                 QStringLiteral("40/5000/10000"));

        // A copy made by raising the quantity is priced with the recipe too.
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 2}, {"uuids_array", QJsonArray{added}}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT group_concat(recipe_id || '/' || recipe_price, ' ') FROM receipt_item"
                                      " WHERE menu_id = 16 AND uuid <> '%1'").arg(added)).toString(),
                 QStringLiteral("40/5000"));
    }

    void recipeChangesPricedAndRepriced()
    {
        // Line ix: two portions at 100.00 on receipt rb (10 % receipt discount), no modifiers yet.
        QVERIFY(fx().addItem(u("ix"), u("rb"), {{"menu_id", 10}, {"menu_price", 10000}, {"price", 10000},
                                                 {"quantity", 2}, {"total", 20000}, {"in_work", 1}}));
        const QJsonObject first{{"receipt_item_uuid", u("ix")},
                                {"mod_items", modItems({option(kChangeOption, 3500, 1), option(kAddOption, 500, 2),
                                                        option(kSubFreeOption, 700, -1), leftOut()})}};
        QCOMPARE(run(QStringLiteral("change_receipt_item_recipe"), first), QStringList());
        // "change" 35.00 x 2 portions, "add" 5.00 x 2, the free one taken away costs nothing:
        // 200.00 + 70.00 + 10.00 = 280.00, less 10 %.
        QCOMPARE(money(u("ix")), QStringLiteral("2/10000/12600/25200/2800"));
        QCOMPARE(modifiers(u("ix")), (QStringList{"11:0:3500:6300:6300:1", "12:0:500:450:900:2", "13:0:700:0:0:-1",
                                                   "0:1:0:0:0:0"}));
        QCOMPARE(value(QStringLiteral("SELECT in_work || is_recipe_change FROM receipt_item WHERE uuid = '%1'").arg(u("ix")))
                     .toString(), QStringLiteral("01"));
        const QString changeUuid = value(QStringLiteral("SELECT uuid FROM receipt_item_recipe_change WHERE"
                                                        " receipt_item_uuid = '%1' AND recipe_change_to_id = 11").arg(u("ix")))
                                       .toString();

        // The "change" option doubled on the same record, the "add" option dropped.
        exec(QStringLiteral("DELETE FROM sync"));
        const QJsonObject second{{"receipt_item_uuid", u("ix")},
                                 {"mod_items", modItems({option(kChangeOption, 3500, 2), option(kSubFreeOption, 700, -1),
                                                         leftOut()})}};
        QCOMPARE(run(QStringLiteral("change_receipt_item_recipe"), second), QStringList());
        QCOMPARE(money(u("ix")), QStringLiteral("2/10000/15300/30600/3400"));
        QCOMPARE(modifiers(u("ix")), (QStringList{"11:0:3500:6300:12600:2", "13:0:700:0:0:-1", "0:1:0:0:0:0"}));
        QCOMPARE(value(QStringLiteral("SELECT uuid FROM receipt_item_recipe_change WHERE receipt_item_uuid = '%1'"
                                      " AND recipe_change_to_id = 11 AND deleted_at IS NULL").arg(u("ix"))).toString(),
                 changeUuid);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_recipe_change WHERE receipt_item_uuid = '%1'"
                                      " AND recipe_change_to_id = 12 AND deleted_at IS NOT NULL").arg(u("ix"))).toInt(), 1);
        QVERIFY(journal().contains(QStringLiteral("receipt_item_recipe_change")));

        // The same set again changes nothing and writes nothing.
        exec(QStringLiteral("DELETE FROM sync"));
        const QString before = snapshot();
        QCOMPARE(run(QStringLiteral("change_receipt_item_recipe"), second), QStringList());
        QCOMPARE(snapshot(), before);
        QCOMPARE(journal(), QStringList());
    }

    void bulkRepricesRecipeChanges()
    {
        // The bulk line's option is priced per unit of the line: doubling the amount doubles it.
        QCOMPARE(run(QStringLiteral("change_receipt_item_bulk_qty"), {{"uuid", u("ib")}, {"qty", 3.0}}), QStringList());
        QCOMPARE(modifiers(successor(u("ib"))), (QStringList{"11:0:3000:8100:8100:1", "13:0:700:0:0:-1", "0:1:0:0:0:0"}));
        QCOMPARE(money(successor(u("ib"))), QStringLiteral("3/20000/20700/62100/6900"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");
        const QString bulk = QStringLiteral("change_receipt_item_bulk_qty");
        const QString recipe = QStringLiteral("change_receipt_item_recipe");
        const QStringList notFound{kCannot, "Позиция не найдена"};
        const QStringList badQty{kCannot, "Неверное количество"};
        QTest::newRow("bulk: paid order") << bulk << QStringLiteral("o2") << QJsonObject{{"uuid", u("i5")}, {"qty", 1}}
                                          << QStringList{kCannot, "Заказ оплачен"};
        QTest::newRow("bulk: no item named") << bulk << QStringLiteral("ob") << QJsonObject{{"qty", 1}} << notFound;
        QTest::newRow("bulk: item of another order") << bulk << QStringLiteral("ob") << QJsonObject{{"uuid", u("i3")}, {"qty", 1}} << notFound;
        QTest::newRow("bulk: removed item") << bulk << QStringLiteral("o1") << QJsonObject{{"uuid", u("i4")}, {"qty", 1}} << notFound;
        QTest::newRow("bulk: negative qty") << bulk << QStringLiteral("ob") << QJsonObject{{"uuid", u("ib")}, {"qty", -0.5}} << badQty;
        QTest::newRow("bulk: qty not a number") << bulk << QStringLiteral("ob") << QJsonObject{{"uuid", u("ib")}, {"qty", "1,5"}} << badQty;
        QTest::newRow("bulk: more than the keg holds") << bulk << QStringLiteral("ob") << QJsonObject{{"uuid", u("ib")}, {"qty", 21.6}}
                                                       << QStringList{"Объем больше, чем осталось в кеге", ""};
        QTest::newRow("recipe: paid order") << recipe << QStringLiteral("o2")
                                            << QJsonObject{{"receipt_item_uuid", u("i5")}, {"mod_items", modItems({})}}
                                            << QStringList{"Невозможно изменить заказ!", "Заказ оплачен"};
        QTest::newRow("recipe: unknown item") << recipe << QStringLiteral("ob")
                                              << QJsonObject{{"mod_items", modItems({option(kAddOption, 500, 1)})}}
                                              << notFound;
        QTest::newRow("recipe: item of another order")
            << recipe << QStringLiteral("ob") << QJsonObject{{"receipt_item_uuid", u("i1")}, {"mod_items", modItems({})}} << notFound;
        QTest::newRow("recipe: negative price")
            << recipe << QStringLiteral("ob") << QJsonObject{{"receipt_item_uuid", u("ib")}, {"mod_items", modItems({option(kAddOption, -1, 1)})}}
            << QStringList{kCannot, "Неверная цена"};
    }

    void refusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, order);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        useOrder(order.toLatin1().constData(), order == QLatin1String("o2"));
        const QString before = snapshot();
        QCOMPARE(run(key, args), answer);
        QCOMPARE(snapshot(), before);
        QCOMPARE(journal(), QStringList());
    }

    void missingKegIsRefused()
    {
        exec(QStringLiteral("DELETE FROM keg WHERE uuid = '%1'").arg(u("kb")));
        QCOMPARE(run(QStringLiteral("change_receipt_item_bulk_qty"), {{"uuid", u("ib")}, {"qty", 1}}),
                 (QStringList{kCannot, "Кега не найдена"}));
        QCOMPARE(journal(), QStringList());
    }

    void paidReceiptKeepsItsLines()
    {
        // o1 holds a paid advance r11 whose line i16 (position 10 without recipe) is in the same
        // 10 % item discount group as the open line iy; changing iy must not spread that discount
        // over the paid line.
        exec(QStringLiteral("UPDATE receipt SET is_paid = 1, type = 'advance' WHERE uuid = '%1'").arg(u("r11")));
        exec(QStringLiteral("UPDATE receipt_item SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("i16")));
        QVERIFY(fx().addItem(u("iy"), u("r1"), {{"menu_id", 10}, {"menu_price", 30000}, {"price", 30000},
                                                 {"quantity", 1}, {"total", 30000}, {"discount_base_percent", 1000}}));
        const QString paidLine = value(QStringLiteral("SELECT total || '/' || discount_amount || '/' || updated_at"
                                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("i16"))).toString();
        useOrder("o1");
        QCOMPARE(run(QStringLiteral("change_receipt_item_recipe"),
                     {{"receipt_item_uuid", u("iy")}, {"mod_items", modItems({option(kAddOption, 500, 1)})}}),
                 QStringList());
        // The open line gets the group's 10 % of 305.00; the paid one stays as it was paid.
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_amount FROM receipt_item WHERE uuid = '%1'")
                           .arg(u("iy"))).toString(), QStringLiteral("27450/3050"));
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_amount || '/' || updated_at"
                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("i16"))).toString(), paidLine);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sync WHERE entity_uuid = '%1'").arg(u("i16"))).toInt(), 0);
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("bulk, after the order and receipt") << QStringLiteral("change_receipt_item_bulk_qty")
                                                           << QJsonObject{{"uuid", u("ib")}, {"qty", 0.75}}
                                                           << QStringLiteral("receipt_item");
        QTest::newRow("bulk, after the lines") << QStringLiteral("change_receipt_item_bulk_qty")
                                               << QJsonObject{{"uuid", u("ib")}, {"qty", 0.75}} << QStringLiteral("keg_action");
        QTest::newRow("recipe, after the modifiers")
            << QStringLiteral("change_receipt_item_recipe")
            << QJsonObject{{"receipt_item_uuid", u("ib")}, {"mod_items", modItems({option(kAddOption, 500, 1)})}}
            << QStringLiteral("receipt_item");
    }

    void failureLeavesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, failingTable);
        const QString before = snapshot();
        const Order current = m_bench->env()->order.get();
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = '%1' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END").arg(failingTable));
        QCOMPARE(run(key, args).size(), 2);
        QCOMPARE(snapshot(), before);
        QCOMPARE(journal(), QStringList());
        // The environment keeps showing the order as it is stored.
        QCOMPARE(m_bench->env()->order.get().toJson(), current.toJson());
    }

private:
    FakeMathCoreContext m_context;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
};

QTEST_GUILESS_MAIN(TestRecipeFlows)
#include "tst_recipeflows.moc"
