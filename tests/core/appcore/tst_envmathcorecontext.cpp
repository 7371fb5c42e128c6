/*
 * Runs the money computations of MathCoreService against a real catalogue database, with
 * EnvMathCoreContext supplying the menu, recipe, discount and client rows they ask for. Before
 * each test and each data row, init builds a chain in which every object uses the ones before it:
 * database, environment, logic service, context, computations. It then loads the environment's
 * list models. The tests add or change rows by SQL, call a computation and compare prices,
 * discount shares or promotion counters. Money is in hundredths of a rouble and discount percents
 * in hundredths of a percent, while a menu cap is stored in whole percents.
 */
#include "catalogfixture.h"
#include "workerthread.h"

#include "appcore/envmathcorecontext.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "services/env/appenv.h"
#include "shared/exceptions/dbexception.h"

#include <QThreadPool>
#include <QtTest>

#include <memory>

using TestSupport::CatalogFixture;

namespace {

// Rows and expectations both pass their short names through the fixture's mapping, so a literal
// such as "d10" matches a stored uuid only when it is wrapped here.
QString u(const QString &base)
{
    return CatalogFixture::uuid(base);
}

// A live line of one unit.
ReceiptItem line(const QString &uuid, int menuId, int recipeId, int price, int createdSecond)
{
    ReceiptItem item;
    item.setUuid(uuid);
    // Must equal the uuid of the receipt that receiptDiscount builds, since this is what ties the
    // line to that receipt.
    item.setReceiptUuid(QStringLiteral("rx"));
    item.setMenuId(menuId);
    item.setRecipeId(recipeId);
    item.setMenuPrice(price);
    item.setPrice(price);
    item.setQuantity(1);
    // The total equals the price because the quantity is one, so a share of 1000 on a 10000 line
    // reads directly as 10 %.
    item.setTotal(price);
    // Callers pass a different second for each line of a list, which gives the lines a definite
    // creation order instead of a tie.
    item.setCreatedAt(QDateTime(QDate(2026, 12, 16), QTime(12, 0, createdSecond), Qt::UTC));
    return item;
}

// Builds the smallest consistent request: one order "ox", one receipt "rx" pointing to it, and the
// given lines. The client uuid stays empty unless a test needs the client's own discount. In the
// spec the second value is the percent in hundredths, the third the sum and the last the discount
// id.
RecalculationRequest receiptDiscount(const QList<ReceiptItem> &items, const DiscountSpec &spec,
                                     const QString &clientUuid = QString())
{
    RecalculationRequest request;
    request.content.order.setUuid(QStringLiteral("ox"));
    request.content.order.setClientUuid(clientUuid);
    Receipt receipt;
    receipt.setUuid(QStringLiteral("rx"));
    receipt.setOrderUuid(QStringLiteral("ox"));
    request.content.receipts = {receipt};
    request.content.items = items;
    request.discount = spec;
    return request;
}

QMap<QString, int> receiptShares(const OrderContent &content)
{
    // Keyed by line uuid so that a test can look up a share whatever order the computation returns
    // the lines in. The lookup yields 0 for a uuid that is absent.
    QMap<QString, int> shares;
    for (const ReceiptItem &item : content.items)
        shares.insert(item.uuid(), item.discount_receipt());
    return shares;
}

} // namespace

// The money computations over a real point database, read the way the running program reads it:
// catalogue rows through the environment's list models, everything else through the logic queries.
class TestEnvMathCoreContext : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void linePricesComeFromCatalogueRows_data();
    void linePricesComeFromCatalogueRows();
    void receiptDiscountKeepsToMenuCaps_data();
    void receiptDiscountKeepsToMenuCaps();
    void menuLookupFollowsModelReloads();
    void menusTogetherAsEachAlone_data();
    void menusTogetherAsEachAlone();
    void recipeChangeKindFromModifierRows_data();
    void recipeChangeKindFromModifierRows();
    void clientPercentFromDiscountSteps_data();
    void clientPercentFromDiscountSteps();
    void receiptDiscountGoesToCoveredPositions_data();
    void receiptDiscountGoesToCoveredPositions();
    void nPlusOneRewardFollowsClientCounters_data();
    void nPlusOneRewardFollowsClientCounters();
    void promotionCountersContinueClientRows();
    void failedLookupReachesTheCaller();

private:
    // Returns the outcome instead of checking it, because QVERIFY expands to a plain return and so
    // cannot stand in a function with a result. Callers wrap the call in QVERIFY.
    bool exec(const QString &sql) { return m_db->exec(sql); }
    bool reloadCatalogueModels();
    bool addClient(const QString &uuid, int discountId, int totalSpent);
    // An open order of that client with one unpaid "full" receipt, selected in the environment.
    bool selectOrder(const QString &clientUuid, double triggerQuantity, double rewardQuantity, int rewardDiscountId);

    // Declared in order of dependence: each later object is built from pointers to earlier ones.
    // Keep the order, since implicit destruction runs backwards through it, just as cleanup does
    // by hand.
    std::unique_ptr<CatalogFixture> m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<EnvMathCoreContext> m_context;
    std::unique_ptr<MathCoreService> m_math;
};

void TestEnvMathCoreContext::init()
{
    // The fixture comes first because the updates below and the model loads at the end work on its
    // database. QtTest runs init before every data row, so the tests can insert fixed ids such as
    // 30 or 31 without meeting rows from an earlier run.
    m_db = std::make_unique<CatalogFixture>();
    QVERIFY(m_db->isValid());
    // Discount caps: menu 1 keeps none stored (NULL), 2 allows 10 %, 3 allows nothing.
    QVERIFY(exec(QStringLiteral("UPDATE menu SET max_discount_percent = 10 WHERE id = 2")));
    QVERIFY(exec(QStringLiteral("UPDATE menu SET max_discount_percent = 0 WHERE id = 3")));
    // A price that only this statement sets: finding 12000 later proves that the row of the
    // deleted position was really read.
    QVERIFY(exec(QStringLiteral("UPDATE menu SET price = 12000 WHERE id = 4")));
    // The yield is deliberately not one, so the expected recipe price is a quotient: 9000 / 1.5 =
    // 6000 per unit. A computation that ignored the yield would give 9000.
    QVERIFY(exec(QStringLiteral("UPDATE recipe SET price = 9000, quantity_in = 1.5 WHERE id = 1")));
    QVERIFY(exec(QStringLiteral("UPDATE recipe_change_to SET is_sub_free = 1 WHERE id = 2")));
    // Option 3 names group 77, which the test data treats as missing, while its own free flag is
    // set. That separates what is read from the group from what is read from the option.
    QVERIFY(m_db->insert(QStringLiteral("recipe_change_to"),
                         {{"id", 3}, {"recipe_change_id", 77}, {"nomenclature_id", 3}, {"is_sub_free", 1}}));
    QVERIFY(exec(QStringLiteral("UPDATE discount SET calc_type = 'percent' WHERE id = 10")));

    m_env = std::make_unique<AppEnv>();
    m_logic = std::make_unique<LogicService>(m_env.get());
    m_context = std::make_unique<EnvMathCoreContext>(m_env.get(), m_logic.get());
    m_math = std::make_unique<MathCoreService>(m_context.get());
    // Comes last, after the catalogue rows have been changed, so that the models hold the new caps
    // and prices when a test begins.
    QVERIFY(reloadCatalogueModels());
}

void TestEnvMathCoreContext::cleanup()
{
    // Tasks still running in the global pool could be using the objects released below, so they
    // are waited for first. The resets then go from the user to the used: computations, context,
    // logic, environment, database.
    QThreadPool::globalInstance()->waitForDone();
    m_math.reset();
    m_context.reset();
    m_logic.reset();
    m_env.reset();
    m_db.reset();
}

bool TestEnvMathCoreContext::reloadCatalogueModels()
{
    // All four loads are started before the first wait, so they can overlap. A changed row that is
    // served from a model becomes visible to the lookups only after such a reload.
    const QList<QFuture<void>> loads{m_env->menuModel.update(), m_env->discountModel.update(),
                                     m_env->recipeChangeModel.update(), m_env->recipeChangeToModel.update()};
    for (const QFuture<void> &load : loads) {
        // qWaitFor keeps processing events while it waits, which a blocking wait on the future
        // would not do. When its default timeout passes, the helper gives up with false and the
        // caller's QVERIFY stops the test.
        if (!QTest::qWaitFor([&load] { return load.isFinished(); }))
            return false;
    }
    return true;
}

bool TestEnvMathCoreContext::addClient(const QString &uuid, int discountId, int totalSpent)
{
    // The total spent is compared with the up_amount of discount steps, so both are given in the
    // same unit.
    return m_db->insert(QStringLiteral("client"), {{"uuid", uuid}, {"discount_id", discountId},
                                                    {"total_spent", totalSpent}, {"is_active", 1},
                                                    {"created_at", CatalogFixture::at(QStringLiteral("08:00"))}});
}

bool TestEnvMathCoreContext::selectOrder(const QString &clientUuid, double triggerQuantity, double rewardQuantity,
                                         int rewardDiscountId)
{
    const QString order = u(QStringLiteral("oN"));
    const QString receipt = u(QStringLiteral("rN"));
    const QString created = CatalogFixture::at(QStringLiteral("11:00"));
    // The inserts are chained with &&, so after a failure the remaining ones are skipped and the
    // result stays false. The order row goes in before the receipt, and the receipt before the
    // lines that refer to it.
    bool ok = m_db->insert(QStringLiteral("order"), {{"uuid", order}, {"client_uuid", clientUuid},
                                                     {"shift_uuid", u(QStringLiteral("s1"))}, {"created_at", created}})
              && m_db->insert(QStringLiteral("receipt"), {{"uuid", receipt}, {"order_uuid", order}, {"type", "full"},
                                                          {"is_paid", 0}, {"created_at", created}});
    // Burgers without a recipe trigger promotion 10; juice is its reward.
    if (triggerQuantity > 0)
        ok = ok && m_db->insert(QStringLiteral("receipt_item"),
                                {{"uuid", u(QStringLiteral("iT"))}, {"receipt_uuid", receipt}, {"menu_id", 2},
                                 {"recipe_id", 0}, {"quantity", triggerQuantity}, {"price", 45000},
                                 {"total", int(45000 * triggerQuantity)}, {"created_at", created}});
    // A quantity of zero means that no such line is written at all. The reward line carries the
    // promotion's id, which marks it as a reward already given and not as an ordinary juice.
    if (rewardQuantity > 0)
        ok = ok && m_db->insert(QStringLiteral("receipt_item"),
                                {{"uuid", u(QStringLiteral("iR"))}, {"receipt_uuid", receipt}, {"menu_id", 6},
                                 {"recipe_id", 0}, {"quantity", rewardQuantity}, {"price", 100}, {"total", 100},
                                 {"discount_id", rewardDiscountId}, {"created_at", created}});
    // isRewardAllowed is passed no order, so the order and client it works on have to be the ones
    // selected here in the environment. The selection is made even if an insert failed, so callers
    // must check the result.
    Order selected;
    selected.setUuid(order);
    selected.setClientUuid(clientUuid);
    m_env->order.set(selected);
    return ok;
}

void TestEnvMathCoreContext::linePricesComeFromCatalogueRows_data()
{
    QTest::addColumn<int>("menuId");
    QTest::addColumn<int>("recipeId");
    QTest::addColumn<int>("menuPrice");
    QTest::addColumn<int>("recipePrice");

    // Recipe id 0 stands for a line without a recipe and gives a recipe price of 0, the same as an
    // id whose row does not exist.
    QTest::newRow("menu position alone") << 1 << 0 << 25000 << 0;
    QTest::newRow("recipe price per unit of its yield") << 2 << 1 << 45000 << 6000;
    QTest::newRow("recipe row missing") << 2 << 99 << 45000 << 0;
    QTest::newRow("deleted position keeps its price") << 4 << 0 << 12000 << 0;
    // An unknown menu id is no error: the lookup returns an invalid Menu and the price computation
    // turns it into zero prices.
    QTest::newRow("menu row missing") << 99 << 0 << 0 << 0;
}

void TestEnvMathCoreContext::linePricesComeFromCatalogueRows()
{
    QFETCH(int, menuId);
    QFETCH(int, recipeId);
    QFETCH(int, menuPrice);
    QFETCH(int, recipePrice);

    const Menu menu = m_context->menuById(menuId);
    // Id 99 is the one missing position in the table. The deleted position 4 must still come back
    // valid, because its price is expected below.
    QCOMPARE(menu.isValid(), menuId != 99);
    const LinePrice price = m_math->itemPrices(menu, QStringLiteral("recipe"), recipeId, 2, 0, false);
    QCOMPARE(price.menu_price, menuPrice);
    QCOMPARE(price.recipe_price, recipePrice);
}

void TestEnvMathCoreContext::receiptDiscountKeepsToMenuCaps_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("share");

    // 8000 over four lines of 10000 is 2000 each before the caps.
    QTest::newRow("no cap stored for the position") << QStringLiteral("a") << 2000;
    // The cap is 10 % of the line's 10000, so 1000 of the 2000 is granted. The part cut off is not
    // moved to other lines: "a" and "d" stay at 2000, and 5000 of the 8000 is given in total.
    QTest::newRow("cap of 10 % from the menu row") << QStringLiteral("b") << 1000;
    QTest::newRow("position allows no discount") << QStringLiteral("c") << 0;
    QTest::newRow("menu row missing") << QStringLiteral("d") << 2000;
}

void TestEnvMathCoreContext::receiptDiscountKeepsToMenuCaps()
{
    QFETCH(QString, item);
    QFETCH(int, share);

    // The four lines are equal in price, so before the caps the sum splits evenly and a difference
    // between shares can come only from the menu rows.
    const QList<ReceiptItem> items{line(QStringLiteral("a"), 1, 0, 10000, 1), line(QStringLiteral("b"), 2, 0, 10000, 2),
                                   line(QStringLiteral("c"), 3, 0, 10000, 3), line(QStringLiteral("d"), 99, 0, 10000, 4)};
    const OrderContent result =
        m_math->recalculate(receiptDiscount(items, {QStringLiteral("sum"), 0, 8000, 1, QString(), 0}));
    QCOMPARE(receiptShares(result).value(item), share);
}

void TestEnvMathCoreContext::menuLookupFollowsModelReloads()
{
    // This first lookup matters for what follows: if its answer were kept across a reload, the
    // checks below would still see 10.
    QCOMPARE(m_context->menuById(2).max_discount_percent(), 10.0);

    QVERIFY(exec(QStringLiteral("UPDATE menu SET max_discount_percent = 50 WHERE id = 2")));
    QVERIFY(reloadCatalogueModels());
    QCOMPARE(m_context->menuById(2).max_discount_percent(), 50.0);
    // The spec asks for 80 %, which is 8000 of 10000, and the new cap of 50 % cuts it to 5000.
    // With the old cap of 10 % the share would be 1000.
    const QList<ReceiptItem> items{line(QStringLiteral("b"), 2, 0, 10000, 1)};
    const OrderContent result =
        m_math->recalculate(receiptDiscount(items, {QStringLiteral("percent"), 8000, 0, 1, QString(), 0}));
    QCOMPARE(receiptShares(result).value(QStringLiteral("b")), 5000);

    QVERIFY(exec(QStringLiteral("DELETE FROM menu WHERE id = 2")));
    QVERIFY(reloadCatalogueModels());
    // After the delete and the reload the position must be gone, so neither the model nor a
    // fallback to the stored row may answer for it. Position 1 shows that the rest of the menu is
    // still served.
    QVERIFY(!m_context->menuById(2).isValid());
    QCOMPARE(m_context->menuById(1).price(), 25000);
}

void TestEnvMathCoreContext::menusTogetherAsEachAlone_data()
{
    // The rows cover the ways an id can be answered: from the offered menu, from the stored row,
    // or not at all. The mixed row puts them in one call, and the empty list must work too.
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("positions the menu offers") << QList<int>{1, 2, 3};
    QTest::newRow("deleted and switched-off positions read from their rows") << QList<int>{4, 5};
    QTest::newRow("offered, deleted, missing and no position") << QList<int>{3, 4, 99, 0, 1};
    QTest::newRow("none") << QList<int>{};
}

// The lines of a spread have their positions looked up together: each answer is what the lookup of
// that one id gives, a position the menu no longer offers with its stored row.
void TestEnvMathCoreContext::menusTogetherAsEachAlone()
{
    QFETCH(QList<int>, ids);
    const QHash<int, Menu> together = m_context->menusByIds(ids);
    for (int id : ids) {
        const Menu alone = m_context->menuById(id);
        // For an id absent from the hash, value() gives a default Menu, which must then equal the
        // answer of the single lookup. Comparing the JSON covers the fields it contains without
        // naming them one by one.
        const Menu found = together.value(id);
        QCOMPARE(found.isValid(), alone.isValid());
        QCOMPARE(found.toJson(), alone.toJson());
    }
    // The loop would also pass if both lookups missed the row in the same way. The price set in
    // init rules that out.
    if (ids.contains(4))
        QCOMPARE(together.value(4).price(), 12000);
}

void TestEnvMathCoreContext::recipeChangeKindFromModifierRows_data()
{
    QTest::addColumn<int>("optionId");
    QTest::addColumn<bool>("isChange");
    QTest::addColumn<bool>("isSubFree");

    QTest::newRow("option of an \"add\" group") << 1 << false << false;
    QTest::newRow("free option of a \"change\" group") << 2 << true << true;
    // With the group missing the option does not count as a change, yet its own free flag is still
    // reported. The two answers come from different rows, and the lack of one must not wipe out
    // the other.
    QTest::newRow("option whose group is missing") << 3 << false << true;
    QTest::newRow("option missing") << 99 << false << false;
}

void TestEnvMathCoreContext::recipeChangeKindFromModifierRows()
{
    QFETCH(int, optionId);
    QFETCH(bool, isChange);
    QFETCH(bool, isSubFree);

    const RecipeChangeKind kind = m_math->recipeChangeKind(optionId);
    QCOMPARE(kind.isChange, isChange);
    QCOMPARE(kind.isSubFree, isSubFree);
}

void TestEnvMathCoreContext::clientPercentFromDiscountSteps_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("totalSpent");
    QTest::addColumn<int>("percent");

    // Own percent 2 %; steps above 250 give 3 %, above 600 give 5 %.
    QTest::newRow("below every step") << true << 100 << 200;
    // The comparison is strict: 600 is not above 600, so the step at 250 still decides and gives
    // 300.
    QTest::newRow("a step applies only above its amount") << true << 600 << 300;
    QTest::newRow("highest step passed") << true << 700 << 500;
    // An inactive discount yields 0, not its own 200 and not the 500 of the step that 700 would
    // pass.
    QTest::newRow("inactive discount") << false << 700 << 0;
}

void TestEnvMathCoreContext::clientPercentFromDiscountSteps()
{
    QFETCH(bool, active);
    QFETCH(int, totalSpent);
    QFETCH(int, percent);

    // The discount, its steps and its client are added after init has loaded the models, and no
    // reload is requested here, so the result must not depend on one.
    QVERIFY(m_db->insert(QStringLiteral("discount"), {{"id", 30}, {"uuid", u(QStringLiteral("d30"))}, {"type", "client_simple"},
                                                      {"name", "Ступенчатая"}, {"percent", 200}, {"is_steps", 1},
                                                      {"is_active", active ? 1 : 0}}));
    QVERIFY(m_db->insert(QStringLiteral("discount_step"), {{"id", 10}, {"discount_id", 30}, {"step", 1}, {"up_amount", 250}, {"percent", 300}}));
    QVERIFY(m_db->insert(QStringLiteral("discount_step"), {{"id", 11}, {"discount_id", 30}, {"step", 2}, {"up_amount", 600}, {"percent", 500}}));
    QVERIFY(addClient(u(QStringLiteral("c30")), 30, totalSpent));

    QCOMPARE(m_math->clientDiscountPercentByUuid(u(QStringLiteral("c30"))), percent);
}

void TestEnvMathCoreContext::receiptDiscountGoesToCoveredPositions_data()
{
    QTest::addColumn<int>("discountId");
    QTest::addColumn<QString>("clientUuid");
    QTest::addColumn<QStringList>("covered");

    // Lines: a = beer, b = burger "Классический", c = burger "Двойной".
    QTest::newRow("rules of the discount") << 21 << QString() << QStringList{"a", "c"};
    QTest::newRow("discount for the whole menu") << 20 << QString() << QStringList{"a", "b", "c"};
    // The spec names no discount, so the client's discount 31 decides. Its one rule includes menu
    // position m2, which is why both burger lines qualify whatever their recipe, and the beer does
    // not.
    QTest::newRow("client's own discount decides") << 0 << u(QStringLiteral("c31")) << QStringList{"b", "c"};
    QTest::newRow("no client, no discount: every line") << 0 << QString() << QStringList{"a", "b", "c"};
    // An unknown discount id covers nothing. It must not be treated like id 0, which without a
    // client covers every line.
    QTest::newRow("discount row missing") << 98 << QString() << QStringList{};
}

void TestEnvMathCoreContext::receiptDiscountGoesToCoveredPositions()
{
    QFETCH(int, discountId);
    QFETCH(QString, clientUuid);
    QFETCH(QStringList, covered);

    QVERIFY(m_db->insert(QStringLiteral("discount"), {{"id", 31}, {"uuid", u(QStringLiteral("d31"))}, {"type", "client_simple"},
                                                      {"name", "Бургерная"}, {"percent", 1000}, {"is_active", 1}}));
    QVERIFY(m_db->insert(QStringLiteral("menu_group_rule"), {{"uuid", u(QStringLiteral("rule31"))}, {"owner_type", "discount"},
                                                             {"owner_uuid", u(QStringLiteral("d31"))}, {"menu_uuid", u(QStringLiteral("m2"))},
                                                             {"is_include", 1}}));
    QVERIFY(addClient(u(QStringLiteral("c31")), 31, 0));

    // Lines "b" and "c" share menu position 2 and differ in the recipe, so the first row can show
    // a discount that reaches one burger and not the other.
    const QList<ReceiptItem> items{line(QStringLiteral("a"), 1, 0, 10000, 1), line(QStringLiteral("b"), 2, 1, 10000, 2),
                                   line(QStringLiteral("c"), 2, 2, 10000, 3)};
    const RecalculationRequest request =
        receiptDiscount(items, {QStringLiteral("percent"), 1000, 0, 1, QString(), discountId}, clientUuid);
    // Flows recompute on their own threads, each with its own connection.
    const OrderContent result = TestSupport::onWorkerThread([&] { return m_math->recalculate(request); });

    // Ten percent of 10000 is 1000 for a covered line. The others must get exactly 0, so no part
    // of the discount is shifted between lines.
    const QMap<QString, int> shares = receiptShares(result);
    for (const QString &uuid : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        QCOMPARE(shares.value(uuid), covered.contains(uuid) ? 1000 : 0);
}

void TestEnvMathCoreContext::nPlusOneRewardFollowsClientCounters_data()
{
    QTest::addColumn<int>("discountId");
    QTest::addColumn<QString>("clientUuid");
    QTest::addColumn<double>("triggers");
    QTest::addColumn<double>("rewards");
    QTest::addColumn<bool>("available");

    // Promotion 10 gives one reward per 2 burgers; the client c1 carries one burger over.
    QTest::newRow("carried-over unit completes the set") << 10 << u(QStringLiteral("c1")) << 1.0 << 0.0 << true;
    QTest::newRow("without a client nothing is carried over") << 10 << QString() << 1.0 << 0.0 << false;
    // One carried unit and two burgers make 3, which is still one full set, and its reward is
    // already in the order.
    QTest::newRow("reward already in the order") << 10 << u(QStringLiteral("c1")) << 2.0 << 1.0 << false;
    // One carried unit and three burgers make 4, so two rewards are due and one has been given.
    QTest::newRow("enough for a second reward") << 10 << u(QStringLiteral("c1")) << 3.0 << 1.0 << true;
    QTest::newRow("promotion row missing") << 99 << u(QStringLiteral("c1")) << 5.0 << 0.0 << false;
}

void TestEnvMathCoreContext::nPlusOneRewardFollowsClientCounters()
{
    QFETCH(int, discountId);
    QFETCH(QString, clientUuid);
    QFETCH(double, triggers);
    QFETCH(double, rewards);
    QFETCH(bool, available);

    QVERIFY(selectOrder(clientUuid, triggers, rewards, discountId));
    QCOMPARE(m_math->isRewardAllowed(true, discountId), available);
    // The rest concerns a reward that may be given. For the missing promotion 99 there would be no
    // discount row to apply.
    if (!available)
        return;

    // The reward line itself: a full discount of an n+1 promotion leaves it at one rouble.
    const ReceiptItem juice = line(QStringLiteral("j"), 6, 0, 15000, 5);
    const OrderContent free = m_math->applyItemDiscount(juice, m_context->discount(discountId), {});
    QCOMPARE(free.items.size(), 1);
    QCOMPARE(free.items.first().total(), 100);
    // The result must name its promotion by id and by uuid, although the juice line went in with
    // neither. The counters later rely on the id to recognise a reward line.
    QCOMPARE(free.items.first().discount_id(), discountId);
    QCOMPARE(free.items.first().discount_uuid(), u(QStringLiteral("d10")));
}

void TestEnvMathCoreContext::promotionCountersContinueClientRows()
{
    // Two burgers and a juice given for promotion 10, paid by c1.
    QList<ReceiptItem> items{line(QStringLiteral("t1"), 2, 0, 45000, 1), line(QStringLiteral("t2"), 2, 0, 45000, 2),
                             line(QStringLiteral("r1"), 6, 0, 100, 3)};
    // The discount id is what turns the juice into a reward of promotion 10. Without it, no units
    // would be taken from the client's remainder.
    items[2].setDiscountId(10);

    const QList<NPlusOneToClient> rows = m_math->promotionCounters(u(QStringLiteral("c1")), items, 1);
    QHash<QString, NPlusOneToClient> byDiscount;
    for (const NPlusOneToClient &row : rows)
        byDiscount.insert(row.discount_uuid(), row);

    // Promotion 10: the client's own row goes on; two units counted, two used by the reward.
    const NPlusOneToClient own = byDiscount.value(u(QStringLiteral("d10")));
    // Keeping the uuid "nc1" means that the client's existing row is updated instead of a second
    // one being started. The remainder began at 1, so 1 + 2 burgers - 2 used = 1. The total rises
    // by the two burgers to 5, and the reward does not lower it.
    QCOMPARE(own.uuid(), u(QStringLiteral("nc1")));
    QCOMPARE(own.total_quantity(), 5.0);
    QCOMPARE(own.remain_quantity(), 1.0);
    // Promotion 15 covers the whole menu, the reward line included; the client has no row yet.
    const NPlusOneToClient fresh = byDiscount.value(u(QStringLiteral("d15")));
    // A first counter for this client needs a uuid of its own. All three lines count, one unit
    // each. The juice was a reward of promotion 10, so it takes nothing off the remainder here,
    // which stays at 3.
    QVERIFY(!fresh.uuid().isEmpty());
    QVERIFY(fresh.uuid() != u(QStringLiteral("nc1")));
    QCOMPARE(fresh.total_quantity(), 3.0);
    QCOMPARE(fresh.remain_quantity(), 3.0);
    // Promotions that no line triggers (11) or that are switched off (12) get nothing.
    QVERIFY(!byDiscount.contains(u(QStringLiteral("d11"))));
    QVERIFY(!byDiscount.contains(u(QStringLiteral("d12"))));
}

void TestEnvMathCoreContext::failedLookupReachesTheCaller()
{
    QVERIFY(m_db->insert(QStringLiteral("discount"), {{"id", 30}, {"uuid", u(QStringLiteral("d30"))}, {"type", "client_simple"},
                                                      {"name", "Ступенчатая"}, {"percent", 200}, {"is_steps", 1}, {"is_active", 1}}));
    QVERIFY(addClient(u(QStringLiteral("c30")), 30, 700));
    // The client has spent 700, so the steps have to be consulted. With their table gone the query
    // fails, which is different from a query that finds no step.
    QVERIFY(exec(QStringLiteral("DROP TABLE discount_step")));

    // A broken catalogue is no "no step": the computation must not fall back to the own percent.
    QVERIFY_THROWS_EXCEPTION(DBException, m_math->clientDiscountPercentByUuid(u(QStringLiteral("c30"))));
}

// The tests need an event loop for the model loads but no windows, so a core application without a
// GUI is enough.
QTEST_GUILESS_MAIN(TestEnvMathCoreContext)
#include "tst_envmathcorecontext.moc"
