#include "fixturerows.h"
#include "logic/menugrouprulecondition.h"
#include "pointdbfixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using TestSupport::PointDbFixture;

namespace {

const QString created = QStringLiteral("2026-12-16T08:00:00.000Z");

// The ids the statement yields in its first column, ascending.
QList<int> ids(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        qWarning() << query.lastError().text() << sql;
        return {-1};
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << query.lastError().text() << sql;
        return {-1};
    }
    QList<int> out;
    while (query.next())
        out << query.value(0).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestMenuGroupRuleCondition : public QObject
{
    Q_OBJECT

    bool row(const char *table, const QVariantMap &values)
    {
        return TestSupport::insertRow(m_db.database(), QString::fromLatin1(table), values, created);
    }

    // A modifier group with one live option.
    bool group(int id, const QVariantMap &values, bool withOption = true)
    {
        QVariantMap columns{{"id", id}, {"uuid", QStringLiteral("rc%1").arg(id)}, {"name", QStringLiteral("Группа %1").arg(id)},
                            {"type", "add"}, {"is_active", 1}, {"is_to_all", 0}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            columns.insert(it.key(), it.value());
        return row("recipe_change", columns)
               && (!withOption
                   || row("recipe_change_to", {{"id", id}, {"recipe_change_id", id}, {"nomenclature_id", 3}, {"price", 100},
                                               {"is_active", QVariant()}}));
    }

    bool rule(const QString &ownerType, const QString &owner, const QVariant &menuUuid, const QVariant &recipeUuid,
              const QVariant &include, const QVariant &deletedAt = {})
    {
        return row("menu_group_rule", {{"uuid", QStringLiteral("rule%1").arg(++m_rules)}, {"owner_type", ownerType},
                                       {"owner_uuid", owner}, {"menu_uuid", menuUuid}, {"recipe_uuid", recipeUuid},
                                       {"is_include", include}, {"deleted_at", deletedAt}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_db.isValid());
        const QVariant null;
        QVERIFY(row("menu", {{"id", 1}, {"uuid", "m1"}, {"name", "Бургер"}, {"nomenclature_id", 10}}));
        QVERIFY(row("menu", {{"id", 2}, {"uuid", "m2"}, {"name", "Салат"}, {"nomenclature_id", 10}}));
        QVERIFY(row("recipe", {{"id", 1}, {"uuid", "re1"}, {"nomenclature_id", 10}, {"is_active", 1}}));
        QVERIFY(row("recipe", {{"id", 2}, {"uuid", "re2"}, {"nomenclature_id", 10}, {"is_active", 1}}));
        // Recipe 1 holds onion (5); recipe 2 held it once.
        QVERIFY(row("recipe_item", {{"id", 1}, {"recipe_id", 1}, {"nomenclature_id", 5}}));
        QVERIFY(row("recipe_item", {{"id", 2}, {"recipe_id", 2}, {"nomenclature_id", 5}, {"deleted_at", created}}));
        QVERIFY(row("menu_group", {{"uuid", "mgAll"}, {"name", "Всё"}, {"is_to_all", 1}}));
        QVERIFY(row("menu_group", {{"uuid", "mgGone"}, {"name", "Старое"}, {"is_to_all", 1}, {"deleted_at", created}}));

        QVERIFY(group(1, {{"is_to_all", 1}, {"is_active", null}}));            // the whole menu
        QVERIFY(group(2, {}) && rule("recipe_change", "rc2", "m1", null, 1));  // a general rule
        QVERIFY(group(3, {}) && rule("recipe_change", "rc3", "m1", null, 1)    // general, narrowed to re1
                && rule("recipe_change", "rc3", "m1", "re1", 1));
        QVERIFY(group(4, {}) && rule("recipe_change", "rc4", "m1", null, 1)    // general, re1 excluded
                && rule("recipe_change", "rc4", "m1", "re1", 0));
        QVERIFY(group(5, {{"menu_group_uuid", "mgAll"}}));                     // a whole-menu group
        QVERIFY(group(6, {{"menu_group_uuid", "mgGone"}})                       // a deleted group keeps its rules
                && rule("menu", "mgGone", "m1", null, 1) && rule("recipe_change", "rc6", "m2", null, 1));
        QVERIFY(group(7, {{"menu_group_uuid", ""}}) && rule("recipe_change", "rc7", "m1", null, 1)); // empty group
        QVERIFY(group(8, {{"type", "change"}, {"nomenclature_id", 5}, {"is_to_all", 1}}));           // replaces onion
        QVERIFY(group(9, {{"is_to_all", 1}}, false)                                                  // no live option
                && row("recipe_change_to", {{"id", 9}, {"recipe_change_id", 9}, {"nomenclature_id", 3}, {"deleted_at", created}})
                && row("recipe_change_to", {{"id", 90}, {"recipe_change_id", 9}, {"nomenclature_id", 3}, {"is_active", 0}}));
        QVERIFY(group(10, {{"is_to_all", 1}, {"is_active", 0}}));                                    // switched off
        QVERIFY(group(11, {}) && rule("recipe_change", "rc11", "m1", null, 1, created));             // deleted rule
        QVERIFY(group(12, {{"type", null}, {"nomenclature_id", 5}, {"is_to_all", 1}}));              // no type
        QVERIFY(group(13, {}) && rule("recipe_change", "rc13", null, null, 1));                      // category only
        QVERIFY(group(14, {{"is_to_all", null}}) && rule("recipe_change", "rc14", "m1", null, null)); // include NULL
        QVERIFY(group(15, {{"deleted_at", created}, {"is_to_all", 1}}));                             // deleted group
        QVERIFY(group(16, {}) && rule("discount", "rc16", "m1", null, 1));                           // another owner's type

        // Two discounts: d1 triggers on m1 by its own rules and rewards m2; d2 rewards the whole menu.
        QVERIFY(row("discount", {{"id", 1}, {"uuid", "d1"}, {"type", "n_plus_one"}, {"name", "1+1"}}));
        QVERIFY(row("discount", {{"id", 2}, {"uuid", "d2"}, {"type", "n_plus_one"}, {"name", "2+1"}, {"reward_is_to_all", 1}}));
        QVERIFY(rule("discount", "d1", "m1", null, 1) && rule("n_plus_one_reward", "d1", "m2", null, 1));
    }

    void modifierGroupsOfAPositionAndRecipe_data()
    {
        QTest::addColumn<int>("menuId");
        QTest::addColumn<int>("recipeId");
        QTest::addColumn<QList<int>>("offered");
        QTest::newRow("recipe 1 holds the replaced ingredient") << 1 << 1 << QList<int>{1, 2, 3, 5, 6, 7, 8, 12};
        QTest::newRow("recipe 2: rules of recipe 1 take the general rule's place") << 1 << 2 << QList<int>{1, 2, 5, 6, 7};
        QTest::newRow("no recipe: every live including rule counts") << 1 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("another position: whole menu only, a grouped owner's own rules ignored") << 2 << 1 << QList<int>{1, 5, 8, 12};
    }

    void modifierGroupsOfAPositionAndRecipe()
    {
        QFETCH(int, menuId);
        QFETCH(int, recipeId);
        QFETCH(QList<int>, offered);
        const QString sql = QStringLiteral("SELECT rc.id FROM recipe_change rc WHERE %1")
                                .arg(recipeChangeCondition(QStringLiteral("rc"), QStringLiteral("(SELECT uuid FROM menu WHERE id = :menu)"),
                                                           QStringLiteral(":recipe"),
                                                           QStringLiteral("(SELECT uuid FROM recipe WHERE id = :recipe)")));
        QSqlQuery query(m_db.database());
        QVERIFY(query.prepare(sql));
        query.bindValue(QStringLiteral(":menu"), menuId);
        query.bindValue(QStringLiteral(":recipe"), recipeId);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QList<int> got;
        while (query.next())
            got << query.value(0).toInt();
        std::sort(got.begin(), got.end());
        QCOMPARE(got, offered);
    }

    void ruleConditionWithoutRecipeCountsEveryRule()
    {
        // Without a recipe expression the excluding rule of recipe 1 does not hide group 4.
        const QString sql = QStringLiteral("SELECT rc.id FROM recipe_change rc WHERE rc.id IN (3, 4, 11, 14, 16) AND %1")
                                .arg(recipeChangeRuleCondition(QStringLiteral("rc"), QStringLiteral("'m1'"), QString()));
        QCOMPARE(ids(m_db.database(), sql, {}), (QList<int>{3, 4}));
    }

    void discountOwnersReadTheirOwnColumnsAndRules_data()
    {
        QTest::addColumn<bool>("reward");
        QTest::addColumn<QString>("menuUuid");
        QTest::addColumn<QList<int>>("discounts");
        QTest::newRow("trigger side, own rule") << false << "m1" << QList<int>{1};
        QTest::newRow("trigger side, no rule") << false << "m2" << QList<int>{};
        QTest::newRow("reward side, own reward rule and whole-menu reward") << true << "m2" << QList<int>{1, 2};
        QTest::newRow("reward side, whole-menu reward only") << true << "m1" << QList<int>{2};
    }

    void discountOwnersReadTheirOwnColumnsAndRules()
    {
        QFETCH(bool, reward);
        QFETCH(QString, menuUuid);
        QFETCH(QList<int>, discounts);
        const QString sql = QStringLiteral("SELECT d.id FROM discount d WHERE %1")
                                .arg(menuGroupRuleCondition(QStringLiteral("d"), reward ? nPlusOneRewardOwner : discountOwner,
                                                            QStringLiteral("?"), QString()));
        QCOMPARE(ids(m_db.database(), sql, {menuUuid}), discounts);
    }

    void placeMarkersInArgumentsStayAsGiven()
    {
        const QString text = menuGroupRuleCondition(QStringLiteral("o%2"), menuTagGroupOwner, QStringLiteral("x.%1"),
                                                    QStringLiteral("y.%3"));
        QVERIFY(text.startsWith(u' ') && text.endsWith(u' '));
        QVERIFY(text.contains(QStringLiteral("COALESCE(o%2.is_to_all, 0) = 1")));
        QVERIFY(text.contains(QStringLiteral("ma_mgr.menu_uuid = x.%1 ")));
        QVERIFY(text.contains(QStringLiteral("(y.%3 IS NULL OR ma_mgr.recipe_uuid = y.%3")));
        QVERIFY(text.contains(QStringLiteral("THEN 'menu_tag_group'")));
    }

private:
    PointDbFixture m_db;
    int m_rules = 0;
};

QTEST_GUILESS_MAIN(TestMenuGroupRuleCondition)
#include "tst_menugrouprulecondition.moc"
