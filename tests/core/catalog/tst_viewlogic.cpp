#include "logic/menuviewlogic.h"
#include "logic/receiptitemviewlogic.h"
#include "logic/rewardmenurow.h"
#include "logic/rewardmenuviewlogic.h"
#include "logic/tapmenuviewlogic.h"
#include "services/env/appenv.h"

#include <QtTest>

#include <memory>

#include "catalogfixture.h"

using TestSupport::CatalogFixture;

namespace {

QString u(const char *base)
{
    return CatalogFixture::uuid(QString::fromLatin1(base));
}

qint64 epoch(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toSecsSinceEpoch();
}

ReceiptItemViewLogic::PointConfigReader config(bool grouped, bool horeca = false)
{
    return [grouped, horeca] {
        PointConfig config;
        config.is_group_receipt_item = grouped;
        config.is_horeca = horeca;
        return config;
    };
}

QStringList uuidsOf(const QJsonArray &array)
{
    QStringList uuids;
    for (const QJsonValue &value : array)
        uuids.append(value.toString());
    return uuids;
}

// "name:selected" per tag, in the answer's order.
QStringList tagsOf(const QJsonArray &tags)
{
    QStringList names;
    for (const QJsonValue &tag : tags)
        names.append(tag[QLatin1String("name")].toString()
                     + (tag[QLatin1String("isSelected")].toBool() ? QStringLiteral("+") : QString()));
    return names;
}

} // namespace

// The view queries of the menu page over one fixture database.
class TestViewLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void menuView_data();
    void menuView();
    void menuViewOfOtherOrders();
    void rewardMenuView();
    void rewardCaptions_data();
    void rewardCaptions();
    void tapMenuView();
    void billPerItem();
    void billGrouped();
    void billOfOrderWithoutShift();
    void billDiscountCap_data();
    void billDiscountCap();
    void modifiersAndTags();

private:
    std::unique_ptr<CatalogFixture> m_db;
};

void TestViewLogic::initTestCase()
{
    m_db = std::make_unique<CatalogFixture>();
    QVERIFY(m_db->isValid());
}

void TestViewLogic::cleanupTestCase()
{
    m_db.reset();
}

void TestViewLogic::menuView_data()
{
    QTest::addColumn<int>("menuId");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("kegQuantity");
    QTest::addColumn<double>("kegUsed");
    QTest::addColumn<int>("countRecipe");
    QTest::addColumn<bool>("isMod");
    QTest::addColumn<int>("systemCode");
    QTest::addColumn<QJsonArray>("quantities");
    QTest::addColumn<bool>("haveDiscount");
    QTest::addColumn<bool>("haveRewards");

    // Four lines of the order (in any receipt; deleted and returned lines left out) and three kegs
    // on taps: neither multiplies the other.
    QTest::newRow("beer with lines and kegs") << 1 << 4 << 90.0 << 25.0 << 0 << false << 1 << QJsonArray{3} << true << false;
    QTest::newRow("burger with recipes and modifiers") << 2 << 3 << 0.0 << 0.0 << 2 << true << 1 << QJsonArray{2, 3}
                                                      << true << false;
    QTest::newRow("bulk wine counts no lines") << 3 << 0 << 0.0 << 0.0 << 1 << false << 33 << QJsonArray{3} << true << false;
    QTest::newRow("juice is a reward") << 6 << 0 << 0.0 << 0.0 << 0 << false << 0 << QJsonArray{3} << true << true;
}

void TestViewLogic::menuView()
{
    QFETCH(int, menuId);
    QFETCH(int, count);
    QFETCH(double, kegQuantity);
    QFETCH(double, kegUsed);
    QFETCH(int, countRecipe);
    QFETCH(bool, isMod);
    QFETCH(int, systemCode);
    QFETCH(QJsonArray, quantities);
    QFETCH(bool, haveDiscount);
    QFETCH(bool, haveRewards);

    const QList<MenuRow> rows = MenuViewLogic().menuView(u("o1")).result();
    QList<int> ids;
    for (const MenuRow &row : rows)
        ids.append(row.id);
    // By sort position, then by id; deleted and inactive positions left out.
    QCOMPARE(ids, (QList<int>{3, 6, 2, 1}));

    const MenuRow row = rows.at(ids.indexOf(menuId));
    QCOMPARE(row.uuid, CatalogFixture::uuid(QStringLiteral("m%1").arg(menuId)));
    QCOMPARE(row.count, count);
    QCOMPARE(row.keg_quantity, kegQuantity);
    QCOMPARE(row.keg_used_quantity, kegUsed);
    QCOMPARE(row.count_recipe, countRecipe);
    QCOMPARE(row.is_mod, isMod);
    QCOMPARE(row.system_code, systemCode);
    QCOMPARE(row.n_plus_one_quantities, quantities);
    QCOMPARE(row.have_discount, haveDiscount);
    QCOMPARE(row.have_rewards, haveRewards);
    QVERIFY(row.is_active);
    QCOMPARE(row.deleted_at, 0);
}

void TestViewLogic::menuViewOfOtherOrders()
{
    const QList<MenuRow> rows = MenuViewLogic().menuView(u("o2")).result();
    QCOMPARE(rows.size(), 4);
    const MenuRow juice = rows.at(1);
    QCOMPARE(juice.id, 6);
    QCOMPARE(juice.count, 2);
    QVERIFY(juice.is_stopped);
    QCOMPARE(juice.stopped_comment, QStringLiteral("Нет в наличии"));
    QCOMPARE(juice.created_at, 1765000000);
    QVERIFY(juice.legal_entity_uuid.isEmpty());
    const MenuRow burger = rows.at(2);
    QCOMPARE(burger.created_at, epoch(CatalogFixture::at(QStringLiteral("08:00"))));
    QCOMPARE(burger.sale_specification, QStringLiteral("simple"));
    QCOMPARE(burger.type, QStringLiteral("dish"));

    for (const QString &order : {QString(), u("missing")}) {
        for (const MenuRow &row : MenuViewLogic().menuView(order).result())
            QCOMPARE(row.count, 0);
    }
}

void TestViewLogic::rewardMenuView()
{
    QList<RewardsRow> groups = RewardMenuViewLogic().rewardMenuView(u("o1")).result();
    std::sort(groups.begin(), groups.end(),
              [](const RewardsRow &a, const RewardsRow &b) { return a.rewardDiscountId < b.rewardDiscountId; });
    QCOMPARE(groups.size(), 2);

    const RewardsRow &specific = groups.at(0);
    QCOMPARE(specific.groupName, QStringLiteral("Два бургера: купи 2 шт из 'Конкретный товар'"));
    QCOMPARE(specific.rewardDiscountId, 10);
    QCOMPARE(specific.groupUuidBuy, u("d10"));
    QCOMPARE(specific.nPlusOneQuantity, 2.0);
    QVERIFY(!specific.isToAll);
    QVERIFY(!specific.enablePromo);
    QCOMPARE(specific.menuItemArray.size(), 1);
    const QJsonObject item = specific.menuItemArray.first().toObject();
    QCOMPARE(item.size(), 52);
    QCOMPARE(item[QLatin1String("id")].toInt(), 6);
    QCOMPARE(item[QLatin1String("groupName")].toString(), QStringLiteral("Напитки"));
    QCOMPARE(item[QLatin1String("percent")].toInt(), 10000);
    QCOMPARE(item[QLatin1String("rewardDiscountId")].toInt(), 10);
    QVERIFY(item[QLatin1String("haveDiscount")].toBool());
    QVERIFY(item[QLatin1String("haveRewards")].toBool());
    QVERIFY(item[QLatin1String("isStopped")].toBool());
    QVERIFY(!item[QLatin1String("isKeg")].toBool());

    // Without a reward group the promotion's own name is the group.
    const RewardsRow &beer = groups.at(1);
    QCOMPARE(beer.groupName, QStringLiteral("Пивная: купи 3 шт из 'Пиво'"));
    QCOMPARE(beer.groupUuidBuy, u("mgBeer"));
    QCOMPARE(beer.menuItemArray.first()[QLatin1String("groupName")].toString(), QStringLiteral("Пивная"));
    QCOMPARE(beer.menuItemArray.first()[QLatin1String("sum")].toInt(), 5000);
}

void TestViewLogic::rewardCaptions_data()
{
    QTest::addColumn<QString>("groupBuy");
    QTest::addColumn<bool>("toAll");
    QTest::addColumn<double>("n");
    QTest::addColumn<QString>("caption");

    QTest::newRow("trigger group") << "Пиво" << false << 2.0 << "Акция: купи 2 шт из 'Пиво'";
    QTest::newRow("fractional N") << "Пиво" << false << 1.5 << "Акция: купи 1.5 шт из 'Пиво'";
    QTest::newRow("whole menu") << "" << true << 3.0 << "Акция: купи 3 шт из 'Любой группы'";
    QTest::newRow("group missing") << "" << false << 3.0 << "Акция: купи 3 шт из 'Группа не выбрана'";
}

void TestViewLogic::rewardCaptions()
{
    QFETCH(QString, groupBuy);
    QFETCH(bool, toAll);
    QFETCH(double, n);
    QFETCH(QString, caption);

    RewardMenuRow row;
    row.discount_name = QStringLiteral("Акция");
    row.group_name_buy = groupBuy;
    row.is_to_all = toAll;
    row.n_plus_one_quantity = n;
    row.sale_specification = QStringLiteral("keg_non_alcohol");
    row.system_code = 33;
    RewardsRow group;
    group.fromItem(row);
    QCOMPARE(group.groupName, caption);
    const QJsonObject item = group.menuItemArray.first().toObject();
    QVERIFY(item[QLatin1String("isKeg")].toBool());
    QVERIFY(!item[QLatin1String("isStrongAlcohol")].toBool());
    QVERIFY(item[QLatin1String("isMark")].toBool());
}

void TestViewLogic::tapMenuView()
{
    QList<TapMenuRow> rows = TapMenuViewLogic().tapMenuView().result();
    std::sort(rows.begin(), rows.end(), [](const TapMenuRow &a, const TapMenuRow &b) { return a.tap_id < b.tap_id; });
    QStringList taps;
    for (const TapMenuRow &row : rows)
        taps.append(row.tap_id + (row.has_keg ? QStringLiteral("+") : QString()));
    // Tap 3 is removed; tap 4 holds only a removed keg, tap 5 only a used-up one.
    QCOMPARE(taps, (QStringList{"1+", "2+", "4", "5"}));

    const TapMenuRow first = rows.at(0);
    QCOMPARE(first.tap_name, QStringLiteral("Кран 1"));
    QCOMPARE(first.keg_uuid, u("k1"));
    QCOMPARE(first.keg_menu_id, 1);
    QCOMPARE(first.menu_name, QStringLiteral("Пиво светлое"));
    QCOMPARE(first.price, 25000);
    QCOMPARE(first.quantity, 50.0);
    QCOMPARE(first.used_quantity, 10.0);
    QCOMPARE(first.expired_min_date, epoch(CatalogFixture::at(QStringLiteral("20:00"))));
    QCOMPARE(first.sale_specification, QStringLiteral("keg_alcohol"));
    QCOMPARE(first.type, QStringLiteral("goods"));
    QCOMPARE(first.n_plus_one_quantities, QJsonArray{3});
    QVERIFY(first.have_discount);
    // A spoil time without an expiry time gives no date.
    QCOMPARE(rows.at(1).expired_min_date, 0);

    const TapMenuRow free = rows.at(3);
    QCOMPARE(free.tap_name, QStringLiteral("Кран 5"));
    QVERIFY(free.keg_uuid.isEmpty());
    QCOMPARE(free.quantity, 0.0);
    QVERIFY(!free.have_discount);
}

void TestViewLogic::billPerItem()
{
    const QList<ReceiptItemRow> rows = ReceiptItemViewLogic().receiptItemView(u("o1"), config(false, true)).result();
    QStringList uuids;
    for (const ReceiptItemRow &row : rows) {
        uuids.append(row.uuid);
        QCOMPARE(uuidsOf(row.uuids_array), QStringList{row.uuid});
        QCOMPARE(row.group_quantity, row.quantity);
        QVERIFY(row.is_horeca);
        QCOMPARE(row.order_uuid, u("o1"));
    }
    // Full receipts, paid or not; the advance receipt, the deleted line left out.
    QCOMPARE(uuids, (QStringList{u("i1"), u("i2"), u("i3"), u("i4"), u("i5"), u("i6"), u("i7"), u("i9")}));

    const ReceiptItemRow beer = rows.at(0);
    QCOMPARE(beer.markcode, QStringLiteral("0104600000000001"));
    QCOMPARE(beer.total_by_menu_id, 5.0);
    QCOMPARE(beer.price, 25000);
    QVERIFY(beer.is_keg);
    QVERIFY(beer.menu_have_discount);
    QVERIFY(!beer.is_have_mod);
    QVERIFY(beer.recipe_change_array.isEmpty());
    QCOMPARE(tagsOf(beer.tags), (QStringList{"Позже", "Сразу", "Medium+"}));
    QVERIFY(rows.at(1).markcode.isEmpty());

    const ReceiptItemRow burger = rows.at(3);
    QCOMPARE(burger.recipe_name, QStringLiteral("Классический"));
    QCOMPARE(burger.count_ready_items, 1);
    QCOMPARE(burger.comment, QStringLiteral("Без соли"));
    QCOMPARE(tagsOf(burger.tags), (QStringList{"Позже", "Сразу+", "Medium", "Medium rare", "Старый+"}));

    const ReceiptItemRow changed = rows.at(5);
    QVERIFY(changed.is_promo);
    QVERIFY(changed.is_have_mod);
    QCOMPARE(changed.recipe_change_array.size(), 2);
    QCOMPARE(changed.count_pending_items, 1);

    const ReceiptItemRow wine = rows.at(6);
    QVERIFY(wine.is_bulk);
    QVERIFY(wine.is_mark);
    QVERIFY(wine.is_strong_alcohol);
    QCOMPARE(wine.kpo_system_code, 33);
}

void TestViewLogic::billGrouped()
{
    const QList<ReceiptItemRow> rows = ReceiptItemViewLogic().receiptItemView(u("o1"), config(true)).result();
    QStringList groups;
    for (const ReceiptItemRow &row : rows)
        groups.append(uuidsOf(row.uuids_array).join(u'|'));
    // Keg beer, the recipe change, the bulk wine stand alone; the two like burgers share a row.
    QCOMPARE(groups, (QStringList{u("i1"), u("i2"), u("i3"), u("i4") + "|" + u("i5"), u("i6"), u("i7"), u("i9")}));

    const ReceiptItemRow burgers = rows.at(3);
    QCOMPARE(burgers.group_quantity, 3.0);
    QCOMPARE(burgers.total_price, 2999);
    QCOMPARE(burgers.price, 999);
    QCOMPARE(burgers.count_ready_items, 1);
    QCOMPARE(burgers.count_preparing_items, 2);
    QVERIFY(!burgers.is_horeca);
    // The group's tags are those of its earliest item.
    QCOMPARE(tagsOf(burgers.tags), (QStringList{"Позже", "Сразу+", "Medium", "Medium rare", "Старый+"}));
    QCOMPARE(rows.at(0).price, 25000);

    // The environment's configuration chooses the same way.
    AppEnv env;
    PointConfig point = env.pointConfig.get();
    point.is_group_receipt_item = true;
    point.is_horeca = true;
    env.pointConfig.set(point);
    const QList<ReceiptItemRow> fromEnv = ReceiptItemViewLogic().receiptItemView(u("o1"), &env).result();
    QCOMPARE(fromEnv.size(), rows.size());
    QVERIFY(fromEnv.first().is_horeca);
}

void TestViewLogic::billOfOrderWithoutShift()
{
    const QList<ReceiptItemRow> rows = ReceiptItemViewLogic().receiptItemView(u("o2"), config(false)).result();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().uuid, u("i11"));
    QCOMPARE(tagsOf(rows.first().tags), (QStringList{"Позже", "Сразу"}));
    QVERIFY(ReceiptItemViewLogic().receiptItemView(u("missing"), config(true)).result().isEmpty());
}

void TestViewLogic::billDiscountCap_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<float>("shown");
    QTest::newRow("none stored: the record's default") << QVariant() << 100.0f;
    QTest::newRow("a cap") << QVariant(15.5) << 15.5f;
    QTest::newRow("no discount allowed") << QVariant(0.0) << 0.0f;
}

// The line's cap of the details dialog is the one the discounts are judged by.
void TestViewLogic::billDiscountCap()
{
    QFETCH(QVariant, stored);
    QFETCH(float, shown);
    QVERIFY(m_db->exec(QStringLiteral("UPDATE menu SET max_discount_percent = %1 WHERE id = 2")
                           .arg(stored.isNull() ? QStringLiteral("NULL") : stored.toString())));
    for (const bool grouped : {false, true}) {
        const QList<ReceiptItemRow> rows = ReceiptItemViewLogic().receiptItemView(u("o1"), config(grouped)).result();
        const auto burger = std::find_if(rows.cbegin(), rows.cend(),
                                         [](const ReceiptItemRow &row) { return row.menu_id == 2; });
        QVERIFY(burger != rows.cend());
        QCOMPARE(burger->max_discount_percent, shown);
    }
    QVERIFY(m_db->exec(QStringLiteral("UPDATE menu SET max_discount_percent = NULL WHERE id = 2")));
}

void TestViewLogic::modifiersAndTags()
{
    const ReceiptItemViewLogic logic;
    const QJsonArray modifiers = logic.arrayModifiers(u("i6")).result();
    QCOMPARE(modifiers.size(), 2);
    QJsonObject added = modifiers.at(0).toObject();
    QJsonObject removed = modifiers.at(1).toObject();
    if (added[QLatin1String("isRemoved")].toBool())
        std::swap(added, removed);
    QCOMPARE(added[QLatin1String("recipeName")].toString(), QStringLiteral("Сыр (Чеддер)"));
    QCOMPARE(added[QLatin1String("recipePrice")].toInt(), 5000);
    QCOMPARE(added[QLatin1String("quantity")].toDouble(), 1.0);
    QVERIFY(!added[QLatin1String("isRemoved")].toBool());
    // A removed ingredient's recipe lends its name even when inactive.
    QCOMPARE(removed[QLatin1String("recipeName")].toString(), QStringLiteral("Сыр (Пармезан)"));
    QVERIFY(removed[QLatin1String("isRemoved")].toBool());

    QFuture<QJsonArray> none = logic.arrayModifiers(QString());
    QVERIFY(none.isFinished());
    QVERIFY(none.result().isEmpty());
    QVERIFY(logic.arrayModifiers(u("i4")).result().isEmpty());

    QFuture<QHash<QString, QJsonArray>> noItems = logic.tagsByItem({});
    QVERIFY(noItems.isFinished());
    QVERIFY(noItems.result().isEmpty());
    // A repeated uuid gives its tags once; an item of a removed order line still has its tags read.
    const QHash<QString, QJsonArray> tags = logic.tagsByItem({u("i1"), u("i1"), u("i8"), u("missing")}).result();
    QCOMPARE(tags.keys().size(), 2);
    QCOMPARE(tagsOf(tags.value(u("i1"))), (QStringList{"Позже", "Сразу", "Medium+"}));
    QCOMPARE(tagsOf(tags.value(u("i8"))), (QStringList{"Позже", "Сразу"}));
}

QTEST_GUILESS_MAIN(TestViewLogic)
#include "tst_viewlogic.moc"
