#include "logic/clientlogic.h"
#include "logic/departmentlogic.h"
#include "logic/discountlogic.h"
#include "logic/discountsteplogic.h"
#include "logic/kegactionlogic.h"
#include "logic/keglogic.h"
#include "logic/menulogic.h"
#include "logic/nomenclaturelogic.h"
#include "logic/nplusonetoclientlogic.h"
#include "logic/orderstatuslogic.h"
#include "logic/paymenttypelogic.h"
#include "logic/receiptitemstatusatllogic.h"
#include "logic/recipechangelogic.h"
#include "logic/recipechangetologic.h"
#include "logic/recipelogic.h"
#include "logic/tablebookinglogic.h"
#include "logic/tablelogic.h"
#include "logic/taplogic.h"
#include "shared/exceptions/dbexception.h"

#include <QtTest>

#include <algorithm>
#include <memory>

#include "catalogfixture.h"
#include "workerthread.h"

using TestSupport::CatalogFixture;

namespace {

QString u(const char *base)
{
    return CatalogFixture::uuid(QString::fromLatin1(base));
}

QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<int> sorted(const QSet<int> &ids)
{
    return sorted(QList<int>(ids.cbegin(), ids.cend()));
}

ReceiptItem item(int menuId, int recipeId)
{
    ReceiptItem item;
    item.setMenuId(menuId);
    item.setRecipeId(recipeId);
    return item;
}

} // namespace

using Positions = QList<std::pair<int, int>>;
Q_DECLARE_METATYPE(Positions)

// The catalogue queries over one fixture database whose every text key carries a quote.
class TestCatalogLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void menuLookups_data();
    void menuLookups();
    void truesignGtin_data();
    void truesignGtin();
    void nPlusOneTriggers_data();
    void nPlusOneTriggers();
    void discountMenu_data();
    void discountMenu();
    void discounts();
    void coveredPositions_data();
    void coveredPositions();
    void discountSteps_data();
    void discountSteps();
    void clientByUuid();
    void clientByNumber_data();
    void clientByNumber();
    void paymentTypesAndDepartments();
    void recipesAndChanges();
    void orderStatuses();
    void taps_data();
    void taps();
    void tapRecord();
    void itemStatusTimes_data();
    void itemStatusTimes();
    void nPlusOneCounters();
    void tablesAndBookings();
    void kegActions();
    void workerThreadAnswersAtOnce();
    void failingStatementReachesTheCaller();

private:
    std::unique_ptr<CatalogFixture> m_db;
};

void TestCatalogLogic::initTestCase()
{
    m_db = std::make_unique<CatalogFixture>();
    QVERIFY(m_db->isValid());
}

void TestCatalogLogic::cleanupTestCase()
{
    m_db.reset();
}

void TestCatalogLogic::menuLookups_data()
{
    QTest::addColumn<int>("menuId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("paymentObjectCode");
    QTest::addColumn<bool>("isMod");
    QTest::addColumn<QString>("nomenclatureType");

    QTest::newRow("burger with a live recipe and a modifier group for all") << 2 << "Бургер" << 1 << true << "dish";
    QTest::newRow("beer without recipes") << 1 << "Пиво светлое" << 1 << false << "goods";
    QTest::newRow("wine whose only recipe is deleted") << 3 << "Вино" << 33 << false << "goods";
    QTest::newRow("juice without nomenclature or payment object") << 6 << "Сок" << 0 << false << "";
    QTest::newRow("deleted position is still read") << 4 << "Удалённое" << 0 << false << "";
    QTest::newRow("missing position") << 999 << "" << 0 << false << "";
}

void TestCatalogLogic::menuLookups()
{
    QFETCH(int, menuId);
    QFETCH(QString, name);
    QFETCH(int, paymentObjectCode);
    QFETCH(bool, isMod);
    QFETCH(QString, nomenclatureType);

    const MenuLogic logic(menuId);
    const Menu menu = logic.menu().result();
    QCOMPARE(menu.name(), name);
    QCOMPARE(menu.id(), name.isEmpty() ? 0 : menuId);
    const KktPaymentObject object = logic.kktPaymentObject().result();
    QCOMPARE(object.system_code, paymentObjectCode);
    QCOMPARE(object.isValid(), paymentObjectCode != 0);
    QCOMPARE(logic.isMod().result(), isMod);
    const Nomenclature nomenclature = logic.nomenclature().result();
    QCOMPARE(nomenclature.type, nomenclatureType);
    QCOMPARE(nomenclature.isValid(), !nomenclatureType.isEmpty());
}

void TestCatalogLogic::truesignGtin_data()
{
    QTest::addColumn<int>("menuId");
    QTest::addColumn<QString>("gtin");
    QTest::addColumn<double>("remain");

    // Own barcode before the nomenclature's main one; remainders of the own legal entity only.
    QTest::newRow("own marked barcode") << 1 << "0460000000001" << 7.5;
    QTest::newRow("only unmarked and deleted barcodes") << 2 << "" << 0.0;
    QTest::newRow("no barcodes") << 6 << "" << 0.0;
}

void TestCatalogLogic::truesignGtin()
{
    QFETCH(int, menuId);
    QFETCH(QString, gtin);
    QFETCH(double, remain);

    const TruesignGtin answer = MenuLogic(menuId).truesignGtin().result();
    QCOMPARE(answer.gtin, gtin);
    QCOMPARE(answer.remain_quantity, remain);
    QCOMPARE(MenuLogic(999).byNomenclature(2).result().id(), 2);
    QCOMPARE(MenuLogic(2).byNomenclature(99).result().id(), 0);
}

void TestCatalogLogic::nPlusOneTriggers_data()
{
    QTest::addColumn<int>("menuId");
    QTest::addColumn<int>("recipeId");
    QTest::addColumn<QList<int>>("triggered");

    // 15 covers everything through its whole-menu group; 12 names recipe 1 of the burger; 13 is
    // deleted; the deleted and excluding rules of 10 give nothing.
    QTest::newRow("burger without recipe") << 2 << 0 << QList<int>{10, 14, 15};
    QTest::newRow("burger with the named recipe") << 2 << 1 << QList<int>{12, 15};
    QTest::newRow("burger with another recipe") << 2 << 2 << QList<int>{15};
    QTest::newRow("beer through its menu group") << 1 << 0 << QList<int>{11, 15};
    QTest::newRow("wine excluded by rule") << 3 << 0 << QList<int>{15};
    QTest::newRow("position no rule names") << 999 << 0 << QList<int>{15};
}

void TestCatalogLogic::nPlusOneTriggers()
{
    QFETCH(int, menuId);
    QFETCH(int, recipeId);
    QFETCH(QList<int>, triggered);

    const NPlusOneTriggers triggers = MenuLogic(0).menusPromo().result();
    QCOMPARE(triggers.wholeMenu, QSet<int>{15});
    QCOMPARE(triggers.positions.size(), 4);
    QCOMPARE(sorted(triggers.triggeredDiscounts(menuId, recipeId)), triggered);
    for (int id : {10, 11, 12, 13, 14, 15, 99})
        QCOMPARE(triggers.isTriggered(id, menuId, recipeId), triggered.contains(id));
    QCOMPARE(NPlusOneTriggers::positionKey(15, 0), QStringLiteral("15-0"));
    QCOMPARE(NPlusOneTriggers::positionKey(-1, 3), QStringLiteral("-1-3"));
}

void TestCatalogLogic::discountMenu_data()
{
    QTest::addColumn<int>("menuId");
    QTest::addColumn<int>("recipeId");
    QTest::addColumn<int>("discountId");

    QTest::newRow("lowest id of several") << 2 << 0 << 10;
    QTest::newRow("rule naming the recipe") << 2 << 1 << 12;
    QTest::newRow("through the menu group") << 1 << 0 << 11;
    QTest::newRow("whole-menu only") << 3 << 0 << 15;
    QTest::newRow("missing position") << 999 << 0 << 0;
}

void TestCatalogLogic::discountMenu()
{
    QFETCH(int, menuId);
    QFETCH(int, recipeId);
    QFETCH(int, discountId);

    QCOMPARE(MenuLogic(menuId).discountMenu(recipeId).result().id, discountId);
}

void TestCatalogLogic::discounts()
{
    QCOMPARE(DiscountLogic(10).discount().result().name, QStringLiteral("Два бургера"));
    const Discount deleted = DiscountLogic(13).discount().result();
    QCOMPARE(deleted.id, 13);
    QVERIFY(deleted.deleted_at.isValid());
    QVERIFY(!DiscountLogic(999).discount().result().isValid());

    // Inactive promotions are in, deleted ones and other kinds are not.
    QCOMPARE(DiscountLogic(0).discountsPromo().result().keys(), (QList<int>{10, 11, 12, 14, 15}));
    QCOMPARE(DiscountLogic::positionKey(item(15, 0)), QStringLiteral("15-0"));
}

void TestCatalogLogic::coveredPositions_data()
{
    QTest::addColumn<int>("discountId");
    QTest::addColumn<bool>("reward");
    QTest::addColumn<Positions>("items");
    QTest::addColumn<QStringList>("covered");

    const Positions order{{2, 2}, {2, 1}, {1, 0}, {3, 0}, {2, 2}, {99, 0}};
    QTest::newRow("rules narrowed to a recipe") << 21 << false << order << QStringList{"1-0", "2-2"};
    QTest::newRow("menu group marked whole-menu") << 20 << false << order
                                                  << QStringList{"1-0", "2-1", "2-2", "3-0", "99-0"};
    QTest::newRow("reward side through its group") << 10 << true << order << QStringList{};
    QTest::newRow("reward side names the juice") << 10 << true << Positions{{6, 0}, {2, 0}} << QStringList{"6-0"};
    QTest::newRow("missing discount") << 999 << false << order << QStringList{};
    QTest::newRow("no items") << 21 << false << Positions{} << QStringList{};
}

void TestCatalogLogic::coveredPositions()
{
    QFETCH(int, discountId);
    QFETCH(bool, reward);
    QFETCH(Positions, items);
    QFETCH(QStringList, covered);

    QList<ReceiptItem> receiptItems;
    for (const auto &[menuId, recipeId] : items)
        receiptItems.append(item(menuId, recipeId));
    const QFuture<QSet<QString>> future = DiscountLogic(discountId).coveredPositions(
        reward ? nPlusOneRewardOwner : discountOwner, receiptItems);
    if (items.isEmpty())
        QVERIFY(future.isFinished());
    QStringList keys = future.result().values();
    keys.sort();
    QCOMPARE(keys, covered);
}

void TestCatalogLogic::discountSteps_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("stepId");

    QTest::newRow("between thresholds") << 700 << 2;
    QTest::newRow("equal to a threshold is below it") << 600 << 1;
    QTest::newRow("at the lowest threshold") << 250 << 0;
    QTest::newRow("a deleted step still counts") << 1000 << 3;
    QTest::newRow("nothing spent") << 0 << 0;
}

void TestCatalogLogic::discountSteps()
{
    QFETCH(int, amount);
    QFETCH(int, stepId);

    const DiscountStep step = DiscountStepLogic(0).discountStepByAmount(21, amount).result();
    QCOMPARE(step.id, stepId);
    QCOMPARE(step.isValid(), stepId != 0);
    QCOMPARE(DiscountStepLogic(2).discountStep().result().percent, 500);
    QVERIFY(!DiscountStepLogic(99).discountStep().result().isValid());
}

void TestCatalogLogic::clientByUuid()
{
    QCOMPARE(ClientLogic(u("c1")).client().result().uuid(), u("c1"));
    const Client deleted = ClientLogic(u("c3")).client().result();
    QCOMPARE(deleted.uuid(), u("c3"));
    QVERIFY(deleted.deleted_at().isValid());
    QVERIFY(ClientLogic(u("missing")).client().result().uuid().isEmpty());
    QVERIFY(ClientLogic(QString()).client().result().uuid().isEmpty());

    QStringList uuids;
    for (const Client &client : ClientLogic(QString()).clients().result())
        uuids.append(client.uuid());
    uuids.sort();
    QCOMPARE(uuids, (QStringList{u("c1"), u("c2"), u("c4"), u("c5")}));

    QCOMPARE(ClientLogic(u("c1")).discount().result().id, 22);
    QCOMPARE(ClientLogic(u("c2")).discount().result().id, 0);
    QCOMPARE(ClientLogic(u("c5")).discount().result().id, 0);
}

void TestCatalogLogic::clientByNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("client");

    QTest::newRow("card") << "1001" << u("c1");
    QTest::newRow("phone") << "+79990000001" << u("c1");
    QTest::newRow("inactive client") << "1002" << QString();
    QTest::newRow("deleted client") << "1003" << QString();
    QTest::newRow("number with a quote") << "O'Brien 1" << u("c4");
    QTest::newRow("text that would widen the statement") << "' OR '1'='1" << QString();
    QTest::newRow("empty text is no NULL") << "" << QString();
    QTest::newRow("no trimming") << " 1001" << QString();
}

void TestCatalogLogic::clientByNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, client);

    QCOMPARE(ClientLogic(QString()).clientByNumber(number).result().uuid(), client);
}

void TestCatalogLogic::paymentTypesAndDepartments()
{
    const PaymentTypeLogic logic(42);
    QCOMPARE(logic.paymentTypes().result().keys(), (QList<int>{2, 5}));
    QList<int> listed;
    for (const PaymentType &type : logic.types().result())
        listed.append(type.id);
    QCOMPARE(sorted(listed), (QList<int>{2, 5}));
    QCOMPARE(sorted(logic.paymentTypesId(QStringLiteral("cash")).result()), (QList<int>{5, 9}));
    QCOMPARE(logic.paymentTypesId(QStringLiteral("cashless")).result(), QList<int>{2});
    QVERIFY(logic.paymentTypesId(QStringLiteral("cash' OR '1'='1")).result().isEmpty());
    QVERIFY(logic.paymentTypesId(QString()).result().isEmpty());

    const QList<Department> departments = DepartmentLogic(0).departments().result();
    QCOMPARE(departments.size(), 1);
    QCOMPARE(departments.first().name, QStringLiteral("Кухня"));
}

void TestCatalogLogic::recipesAndChanges()
{
    QCOMPARE(NomenclatureLogic(2).nomenclature().result().uuid, u("n2"));
    QVERIFY(!NomenclatureLogic(99).nomenclature().result().isValid());
    QCOMPARE(NomenclatureLogic(2).recipeCount().result(), 2);
    // A deleted recipe still counts.
    QCOMPARE(NomenclatureLogic(4).recipeCount().result(), 1);
    QCOMPARE(NomenclatureLogic(-1).recipeCount().result(), 0);

    QCOMPARE(RecipeLogic(1).recipe().result().uuid, u("re1"));
    QVERIFY(!RecipeLogic(42).recipe().result().isValid());
    QVERIFY(!RecipeLogic(-1).recipe().result().isValid());

    QCOMPARE(RecipeChangeLogic(u("rc2")).recipeChange().result().type, QStringLiteral("change"));
    QVERIFY(RecipeChangeLogic(QString()).recipeChange().result().uuid.isEmpty());
    QCOMPARE(RecipeChangeLogic(QString()).byId(1).result().name, QStringLiteral("Добавки"));
    const RecipeChange missing = RecipeChangeLogic(QString()).byId(99).result();
    QVERIFY(missing.type.isEmpty());
    QVERIFY(missing.is_active);
    QCOMPARE(sorted(RecipeChangeLogic(QString()).listChangeId().result()), (QList<int>{2, 3}));

    const RecipeChangeTo option = RecipeChangeToLogic(1).recipeChangeTo().result();
    QCOMPARE(option.recipe_change_id, 1);
    QCOMPARE(option.price, 5000);
    QVERIFY(option.is_active);
    QCOMPARE(RecipeChangeToLogic(99).recipeChangeTo().result().recipe_change_id, 0);
}

void TestCatalogLogic::orderStatuses()
{
    QCOMPARE(OrderStatusLogic(QStringLiteral("accepted")).orderStatus().result().title, QStringLiteral("Принят"));
    QCOMPARE(OrderStatusLogic(QStringLiteral("x' OR '1'='1")).orderStatus().result().id, 0);
    QCOMPARE(OrderStatusLogic(QString()).firstActive().result(), QStringLiteral("accepted"));

    QVERIFY(m_db->exec(QStringLiteral("UPDATE order_status SET name = NULL WHERE id = 2")));
    QCOMPARE(OrderStatusLogic(QString()).firstActive().result(), QString());
    QVERIFY(m_db->exec(QStringLiteral("UPDATE order_status SET is_active = 0")));
    QCOMPARE(OrderStatusLogic(QString()).firstActive().result(), QStringLiteral("created"));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE order_status SET is_active = (id > 1)")));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE order_status SET name = 'accepted' WHERE id = 2")));
}

void TestCatalogLogic::taps_data()
{
    QTest::addColumn<QString>("tapId");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("keg");

    QTest::newRow("tap with a live keg") << "1" << true << false << u("k1");
    QTest::newRow("removed tap") << "3" << true << true << QString();
    QTest::newRow("tap with only a removed keg") << "4" << true << false << QString();
    QTest::newRow("missing tap") << "99" << false << false << QString();
    QTest::newRow("empty key") << "" << false << false << QString();
    QTest::newRow("key that would widen the statement") << "1' OR '1'='1" << false << false << QString();
}

void TestCatalogLogic::taps()
{
    QFETCH(QString, tapId);
    QFETCH(bool, found);
    QFETCH(bool, removed);
    QFETCH(QString, keg);

    const TapLogic logic(tapId);
    const Tap tap = logic.tap().result();
    QCOMPARE(tap.isValid(), found);
    QCOMPARE(tap.deleted_at.isValid(), removed);
    const Keg onTap = logic.keg().result();
    QCOMPARE(onTap.uuid(), keg);
    if (!keg.isEmpty())
        QCOMPARE(onTap.tap_id(), tapId);
}

void TestCatalogLogic::tapRecord()
{
    const Tap tap = TapLogic(QStringLiteral("1")).tap().result();
    QCOMPARE(tap.name, QStringLiteral("Кран 1"));
    QCOMPARE(tap.created_by, 1);
    QVERIFY(tap.created_at.isValid());
    // Seconds since the epoch are no time for a tap.
    QVERIFY(!tap.updated_at.isValid());

    Tap lager;
    lager.id = QStringLiteral("3");
    lager.name = QStringLiteral("Lager's");
    lager.created_by = 7;
    QCOMPARE(lager.sqlValues(), QStringLiteral("('3', 'Lager''s', 7, NULL, NULL, NULL)"));
    QCOMPARE(Tap().sqlValues(), QStringLiteral("(NULL, '', 0, NULL, NULL, NULL)"));

    const QJsonObject json = Tap().toJson();
    QVERIFY(json.value(QLatin1String("id")).isNull());
    QCOMPARE(json.value(QLatin1String("name")).toString(), QString());
    QCOMPARE(json.value(QLatin1String("created_by")).toInt(-1), 0);
    QVERIFY(json.value(QLatin1String("deleted_at")).isNull());
    Tap copy;
    copy.fromJson(tap.toJson());
    QCOMPARE(copy.id, tap.id);
    QCOMPARE(copy.created_at, tap.created_at);
    QCOMPARE(copy.toJson(), tap.toJson());

    const Keg removed = KegLogic(u("k3")).keg().result();
    QCOMPARE(removed.uuid(), u("k3"));
    QVERIFY(removed.deleted_at().isValid());
    QVERIFY(KegLogic(u("missing")).keg().result().uuid().isEmpty());
}

void TestCatalogLogic::itemStatusTimes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("record");

    QTest::newRow("the item's newest live record") << u("i4") << u("sa1");
    QTest::newRow("item without records") << u("i5") << QString();
    QTest::newRow("a record's own uuid names no item") << u("sa1") << QString();
}

void TestCatalogLogic::itemStatusTimes()
{
    QFETCH(QString, key);
    QFETCH(QString, record);

    const ReceiptItemStatusAt statusAt = ReceiptItemStatusAtlLogic(key).itemStatusAt().result();
    QCOMPARE(statusAt.uuid(), record);
    QCOMPARE(statusAt.preparing_at().isValid(), !record.isEmpty());
}

void TestCatalogLogic::nPlusOneCounters()
{
    const NPlusOneToClientLogic logic{QString()};
    // Rows of one promotion are not summed; a missing promotion is key 0; deleted rows are out.
    const QMap<int, double> remaining = logic.nPlusOneToClientByClient(u("c1")).result();
    QCOMPARE(remaining.keys(), (QList<int>{0, 10, 11}));
    QCOMPARE(remaining.value(0), 0.0);
    QCOMPARE(remaining.value(10), 1.0);
    QCOMPARE(remaining.value(11), 5.0);

    QCOMPARE(logic.listByClient(u("c1")).result().size(), 4);
    QVERIFY(logic.listByClient(u("c2")).result().isEmpty());
    QCOMPARE(logic.byDiscountAndClient(10, u("c1")).result().uuid(), u("nc1"));
    QVERIFY(logic.byDiscountAndClient(12, u("c1")).result().uuid().isEmpty());
    QVERIFY(logic.byDiscountAndClient(999, u("c1")).result().uuid().isEmpty());
    QVERIFY(logic.nPlusOneToClientByClient(u("c2")).result().isEmpty());
}

void TestCatalogLogic::tablesAndBookings()
{
    QCOMPARE(TableLogic(u("t1")).tableLogic().result().name, QStringLiteral("Стол 1"));
    QVERIFY(TableLogic(u("t2")).tableLogic().result().isValid());
    QVERIFY(!TableLogic(u("missing")).tableLogic().result().isValid());

    QCOMPARE(TableBookingLogic(u("tb1")).tableBooking().result().name(), QStringLiteral("Иванов"));
    QVERIFY(TableBookingLogic(u("tb2")).tableBooking().result().deleted_at().isValid());
    QVERIFY(!TableBookingLogic(QString()).tableBooking().result().isValid());

    QStringList tables;
    for (const TableBookingToTable &link : TableBookingLogic(u("tb1")).tableBookingsToTable().result())
        tables.append(link.table_uuid());
    tables.sort();
    QCOMPARE(tables, (QStringList{u("t1"), u("t2")}));
    QVERIFY(TableBookingLogic(QString()).tableBookingsToTable().result().isEmpty());
}

void TestCatalogLogic::kegActions()
{
    QCOMPARE(KegActionLogic(u("ka1")).kegAction().result().type(), QStringLiteral("connect"));
    QVERIFY(KegActionLogic(u("ka2")).kegAction().result().deleted_at().isValid());
    QVERIFY(!KegActionLogic(QString()).kegAction().result().isValid());
}

void TestCatalogLogic::workerThreadAnswersAtOnce()
{
    const bool finished = TestSupport::onWorkerThread([] {
        QFuture<Menu> future = MenuLogic(2).menu();
        return future.isFinished() && future.result().id() == 2;
    });
    QVERIFY(finished);
}

void TestCatalogLogic::failingStatementReachesTheCaller()
{
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE department")));
    QFuture<QList<Department>> future = DepartmentLogic(0).departments();
    try {
        future.waitForFinished();
        QFAIL("no exception");
    } catch (const DBException &error) {
        QVERIFY(error.description().contains(QLatin1String("no such table")));
    }
}

QTEST_GUILESS_MAIN(TestCatalogLogic)
#include "tst_cataloglogic.moc"
