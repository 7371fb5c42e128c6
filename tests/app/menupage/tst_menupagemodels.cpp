/*
 * Runs the menu page, its list models and its bill figures against a fixture database and compares
 * what they show with expected rows, sums and signal counts. Each test gets a new fixture,
 * environment and logic service. A typical test writes rows with SQL, puts an order into the
 * environment or announces changed tables, waits for the load to be applied, then reads roles or
 * figures. Loads finish asynchronously, so a test must wait on a future or a signal count before
 * it reads. The signal counts also show how many loads were applied.
 */
#include "emptymathcorecontext.h"
#include "heldpool.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/menuviewlogic.h"
#include "logic/orderlogic.h"
#include "orderfixture.h"
#include "pages/menu/menupage.h"
#include "pages/menu/models/menuviewmodel.h"
#include "pages/menu/models/orderbilloverview.h"
#include "pages/menu/models/receiptitemviewmodel.h"
#include "pages/menu/models/rewardsmenuviewmodel.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QThreadPool>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using TestSupport::OrderFixture;

namespace {

// Waits for a model's load to be applied.
void settle(QFuture<void> future)
{
    // The macro keeps the event loop running while it waits, so work that has to come back to this
    // thread can still be delivered. On a timeout it records a failure but returns only from this
    // helper, and the calling test goes on.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    // A future can be finished while calls queued to this thread are still waiting; this pass
    // delivers them before the caller reads the model.
    QCoreApplication::processEvents();
}

// Values are compared as text, so numbers and flags can share one kind of expectation: a count of
// 3 reads "3", a flag reads "true" or "false", and a role without a value gives an empty string.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(role).toString();
    return out;
}

// The tables a statement reads, as SQLite's plan of it opens them (an index counts for its table).
QSet<QString> tablesRead(const QString &statement)
{
    // Uses the default connection, which must be the one holding the tables named in the
    // statement. A failed step returns one marked text instead of an empty set, so a comparison
    // with real table names cannot pass by accident.
    QSqlDatabase db = QSqlDatabase::database();
    // SQLite gives each table and each index a root page of its own. For an index tbl_name is the
    // table it belongs to, so a statement answered from an index alone still counts as reading
    // that table. Views have root page 0 and are left out by the query.
    QHash<int, QString> byRootPage;
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT rootpage, tbl_name FROM sqlite_schema WHERE rootpage > 0")))
        return {QStringLiteral("<schema: ") + schema.lastError().text() + QLatin1Char('>')};
    while (schema.next())
        byRootPage.insert(schema.value(0).toInt(), schema.value(1).toString());
    QSqlQuery plan(db);
    // EXPLAIN lists the instructions SQLite would run, one per result row, without running the
    // statement itself.
    if (!plan.prepare(QStringLiteral("EXPLAIN ") + statement))
        return {QStringLiteral("<plan: ") + plan.lastError().text() + QLatin1Char('>')};
    // One positional value is bound for the statement's placeholder. As the statement is only
    // listed and not run, the value has no influence on which tables are found.
    plan.addBindValue(QStringLiteral("o1"));
    if (!plan.exec())
        return {QStringLiteral("<plan: ") + plan.lastError().text() + QLatin1Char('>')};
    QSet<QString> tables;
    const int opcode = plan.record().indexOf(QStringLiteral("opcode"));
    const int p2 = plan.record().indexOf(QStringLiteral("p2"));
    while (plan.next()) {
        const QString op = plan.value(opcode).toString();
        // For both instructions P2 is the root page being opened. A page that is not in the map,
        // such as that of the schema table itself, becomes "<unknown page>" and so makes the
        // comparison fail instead of being dropped.
        if (op == QLatin1String("OpenRead") || op == QLatin1String("ReopenIdx"))
            tables.insert(byRootPage.value(plan.value(p2).toInt(), QStringLiteral("<unknown page>")));
    }
    return tables;
}

} // namespace

// The tests share only the three members at the end of the class, which are rebuilt for each test
// and each data row, so a test may freely change or even drop tables. The helpers expect init() to
// have run.
class TestMenuPageModels : public QObject
{
    Q_OBJECT

private:
    // Turns a short name such as "o1" into the fixture's uuid for it. The same name gives the same
    // uuid within a test, so it serves both for writing a row and for checking it.
    QString u(const char *base) const { return m_fixture->uuid(QString::fromLatin1(base)); }
    // A failing statement is reported with its own text. The check returns from this helper only,
    // so the test goes on after the failure has been recorded.
    void exec(const QString &sql) { QVERIFY2(m_fixture->exec(sql), qPrintable(sql)); }

    void selectOrder(const QString &uuid)
    {
        // The order is read from the database on each call, so selecting the same uuid again after
        // an UPDATE brings the changed row into the environment. An empty uuid stands for no order
        // being open.
        m_env->order.set(uuid.isEmpty() ? Order() : m_logic->orderLogic(uuid).order().result());
        // Delivers reactions that were queued by the change of order. Loads started by them may
        // still be running afterwards, which is why the tests then wait for a signal.
        QCoreApplication::processEvents();
    }

    // Menu items of their own: names in both cases and scripts, categories, a favourite.
    void addMenu()
    {
        // The ids start at 20, so the UPDATE below can tell these dishes from the fixture's by id
        // alone. The sort position equals the id, which puts them after the fixture's five
        // positions in the expected lists.
        const auto menu = [this](int id, const QString &name, int category, bool favorite) {
            return m_fixture->insert("menu", {{"id", id}, {"uuid", QStringLiteral("m%1").arg(id)}, {"name", name},
                                              {"category_id", category}, {"nomenclature_id", 100}, {"price", 1000},
                                              {"is_active", 1}, {"is_favorite", int(favorite)}, {"sort_position", id},
                                              {"created_at", OrderFixture::at("00:00")},
                                              {"updated_at", OrderFixture::at("00:00")}});
        };
        // The mixed case matters because SQLite's own case folding covers ASCII letters only, so
        // Cyrillic names show whether a search ignores case properly. Category 0 makes "Чай" a
        // dish without a category.
        QVERIFY(menu(20, "Борщ Украинский", 1, false) && menu(21, "ПЕЛЬМЕНИ", 2, true) && menu(22, "Чай", 0, true)
                && menu(23, "борщ зелёный", 1, false));
        // The standard positions go to a category of their own.
        exec(QStringLiteral("UPDATE menu SET category_id = 3 WHERE id < 20"));
    }

private slots:
    // Runs before each test and each data row. The fixture comes first because the environment and
    // the logic service work on its database, and the logic service is given the environment's
    // pointer. If a check fails here, Qt Test does not run the test itself.
    void init()
    {
        m_fixture = std::make_unique<OrderFixture>();
        QVERIFY(m_fixture->isValid());
        m_env = std::make_unique<AppEnv>();
        m_logic = std::make_unique<LogicService>(m_env.get());
        Shift general;
        // Orders added by the tests carry the same "g2" as their shift, so they belong to the
        // general shift that is set here.
        general.setUuid(u("g2"));
        m_env->generalShift.set(general);
    }

    // Takes things down in the reverse order of init(): the logic service holds a pointer to the
    // environment, and the fixture has to outlast both.
    void cleanup()
    {
        m_logic.reset();
        m_env.reset();
        m_fixture.reset();
    }

    // The second text selects the branch in the test. A text that matches none of the three
    // compared there falls into the last branch, which drops the receipt table, so a new kind of
    // change needs a branch of its own.
    void accessEditOrderFollowsTheOrder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("order paid on another terminal") << "order paid";
        QTest::newRow("receipt paid on another terminal") << "receipt paid";
        QTest::newRow("general shift closed") << "shift closed";
        QTest::newRow("receipts cannot be read") << "receipts broken";
    }

    // The bill's edit controls follow the order: what another terminal's change does here (its rows
    // written, then the order reloaded or the tables announced, as the feed leaves them) takes the
    // right to edit away, announced; a failing judgement reads as no right and throws nothing.
    void accessEditOrderFollowsTheOrder()
    {
        QFETCH(QString, change);
        BusinessAccessService rules(m_env.get(), m_logic.get(), nullptr);
        // A judgement the page started last may still be running on the pool when the row ends: the rules
        // it reads must outlive it.
        const auto judgementsDone = qScopeGuard([] { QThreadPool::globalInstance()->waitForDone(); });
        PageServices services;
        services.logicService = m_logic.get();
        services.businessAccessService = &rules;
        selectOrder(u("o1"));
        // The page is declared after the guard and is therefore destroyed first. The guard then
        // waits for the pool, and only after that do the rules go, so no judgement can outlive
        // what it reads.
        MenuPage page(nullptr, m_env.get(), services, nullptr);
        QSignalSpy changed(&page, &MenuPage::accessEditOrderChanged);
        page.enabled();
        QTRY_VERIFY(page.accessEditOrder());
        // Gaining the right is announced once. This is the baseline for the count of 2 at the end,
        // which then means exactly one further announcement.
        QCOMPARE(changed.size(), 1);

        if (change == QLatin1String("order paid")) {
            exec(QStringLiteral("UPDATE \"order\" SET is_paid = 1 WHERE uuid = '%1'").arg(u("o1")));
            selectOrder(u("o1"));
        } else if (change == QLatin1String("receipt paid")) {
            // Only the receipts are marked paid. The order is not selected again, so the page can
            // learn of this through the table notice alone.
            exec(QStringLiteral("UPDATE receipt SET is_paid = 1 WHERE order_uuid = '%1' AND type = 'full'").arg(u("o1")));
            AppEnv::postTablesChanged(m_env.get(), {QStringLiteral("receipt")});
        } else if (change == QLatin1String("shift closed")) {
            // The shift is copied, given a closing time and set back. Nothing is written to the
            // database here, so the environment's new value by itself has to take the right away.
            Shift closed = m_env->generalShift.get();
            closed.setClosedAt(QDateTime::currentDateTimeUtc());
            m_env->generalShift.set(closed);
        } else {
            // Without the table each later read of receipts fails. The damage ends with this row,
            // since the next one starts on a new fixture.
            exec(QStringLiteral("DROP TABLE receipt"));
            AppEnv::postTablesChanged(m_env.get(), {QStringLiteral("receipt")});
        }
        QTRY_VERIFY(!page.accessEditOrder());
        QCOMPARE(changed.size(), 2);
    }

    // Qt Test calls data functions before init(), when there is no fixture to make uuids, so the
    // rows carry short names and the test translates them. The totals stand in the order sum,
    // receipt discount, service fee.
    void billOverview_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<bool>("inWork");

        // o1: five live items on two "full" receipts; i2 and the others out of work in kitchen and bar.
        QTest::newRow("order of a shift") << "o1" << "" << QList<int>{180000, 0, 0} << true;
        // With each item in work nothing is left to wait for, so the flag turns false while the
        // sum stays the same.
        QTest::newRow("nothing waits for work") << "o1" << "UPDATE receipt_item SET in_work = 1"
                                                << QList<int>{180000, 0, 0} << false;
        // The items are still out of work here; only their positions' department changes.
        // Department 0 alone must be enough to keep them from counting as waiting.
        QTest::newRow("departments 0 never wait") << "o1" << "UPDATE menu SET department_id = 0"
                                                  << QList<int>{180000, 0, 0} << false;
        // Five live items with a discount of 1000 and a fee of 500 each give 5 × 1000 = 5000 and 5
        // × 500 = 2500. The item totals are not touched, so the sum stays 180000.
        QTest::newRow("receipt discount and fee")
            << "o1" << "UPDATE receipt_item SET discount_receipt = 1000, service_fee_amount = 500"
            << QList<int>{180000, 5000, 2500} << true;
        // A cancelled item without a reason waits for nothing; with one it must still be written off.
        QTest::newRow("cancelled item with a reason")
            << "o1" << "UPDATE receipt_item SET in_work = 1; UPDATE receipt_item SET in_work = 0 WHERE uuid = 'i4'"
            << QList<int>{180000, 0, 0} << true;
        // The pair on o6 shows that unpaid receipts are what counts for an order without a shift:
        // 30000 while unpaid, and after payment 0 with nothing waiting.
        QTest::newRow("order without a shift: unpaid advances") << "o6" << "" << QList<int>{30000, 0, 0} << true;
        QTest::newRow("order without a shift: paid") << "o6" << "UPDATE receipt SET is_paid = 1"
                                                     << QList<int>{0, 0, 0} << false;
    }

    void billOverview()
    {
        QFETCH(QString, order);
        QFETCH(QString, change);
        QFETCH(QList<int>, totals);
        QFETCH(bool, inWork);
        // A row may hold several statements separated by "; ", which run one by one in order. The
        // quoted 'i4' is replaced by the real uuid, so other items need a replacement of their
        // own.
        for (const QString &sql : change.split(QLatin1String("; "), Qt::SkipEmptyParts))
            exec(QString(sql).replace(QLatin1String("'i4'"), QLatin1Char('\'') + u("i4") + QLatin1Char('\'')));
        // The bill is never activated here, so it loads because the order changes. The rows must
        // therefore be changed before selectOrder(), since later table changes would not reach it.
        OrderBillOverview bill(m_env.get());
        QSignalSpy changed(&bill, &OrderBillOverview::changed);
        selectOrder(u(qPrintable(order)));
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE((QList<int>{bill.totalSum(), bill.totalDiscountReceipt(), bill.totalServiceFee()}), totals);
        QCOMPARE(bill.inWork(), inWork);
    }

    // Checks three rules in turn: an inactive bill ignores table notices, notices arriving during
    // a load are merged into one further load, and clearing the order starts no load.
    void billReloadsCoalesceAndFollowTheTablesOnlyWhileActive()
    {
        OrderBillOverview bill(m_env.get());
        QSignalSpy changed(&bill, &OrderBillOverview::changed);
        selectOrder(u("o1"));
        QTRY_COMPARE(changed.size(), 1);

        emit m_env->tablesChanged({QStringLiteral("receipt_item")});
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1); // inactive: only order changes reload

        {
            // The pool is held, so that the four notices come while the activation's load is still in
            // flight (a load that ends at once is taken at once, and the next notice loads again).
            const TestSupport::HeldPool held;
            bill.activate(); // reloads at once
            // The totals are doubled after activation but before the notices, so the load that
            // serves the notices must show the new figures.
            exec(QStringLiteral("UPDATE receipt_item SET total = total * 2"));
            emit m_env->tablesChanged({QStringLiteral("receipt_item")});
            emit m_env->tablesChanged({QStringLiteral("receipt_item"), QStringLiteral("order")});
            emit m_env->tablesChanged({QStringLiteral("receipt_item")});
            emit m_env->tablesChanged({QStringLiteral("order")});
            // With the pool held no load can finish, so the count is still that of the first load.
            // Leaving this block releases the pool.
            QCOMPARE(changed.size(), 1);
        }
        // The activation's own load, then one more that served all four notices, announced once.
        QTRY_COMPARE(changed.size(), 2);
        // The doubled figure, 2 × 180000, shows that the later load read the rows as they were
        // after the UPDATE.
        QCOMPARE(bill.totalSum(), 360000);
        // The wait above ends as soon as the count reaches 2, so a third announcement could still
        // be on its way. The pause gives it time to show up.
        QTest::qWait(50);
        QCOMPARE(changed.size(), 2);

        selectOrder(QString());
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 2); // no order: nothing loads and the figures stay
        QCOMPARE(bill.totalSum(), 360000);
    }

    // The expected percent is the discount as a share of sum + discount − fee. For the first row
    // that is 100 of 900 + 100 − 0 = 1000, so 10.
    void billDiscountPercent_data()
    {
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("fee");
        QTest::addColumn<int>("percent");
        QTest::newRow("ten percent") << 900 << 100 << 0 << 10;
        QTest::newRow("a third") << 2 << 1 << 0 << 33;
        // 1 of 199 + 1 = 200 is exactly 0.5 percent, the boundary at which rounding goes up to 1.
        QTest::newRow("half a percent rounds up") << 199 << 1 << 0 << 1;
        // The fee is taken out of the base: 950 + 100 − 50 = 1000, so the discount of 100 is 10
        // percent. With the fee left in, the base would be 1050 and the result would not be a
        // whole number.
        QTest::newRow("fee left out") << 950 << 100 << 50 << 10;
        // −1 + 1 − 0 gives a base of 0, and the answer must be 0 instead of a division by zero.
        QTest::newRow("no base") << -1 << 1 << 0 << 0;
        QTest::newRow("no discount") << 900 << 0 << 0 << 0;
    }

    // Through the menu page, which shows the bill's figures.
    void billDiscountPercent()
    {
        QFETCH(int, sum);
        QFETCH(int, discount);
        QFETCH(int, fee);
        QFETCH(int, percent);
        // The order is new and gets a single receipt with a single item, so the bill's figures are
        // exactly those of the data row.
        QVERIFY(m_fixture->addOrder(u("o8"), {{"shift_uuid", u("g2")}, {"number", "20"}, {"created_at", OrderFixture::at("18:00")}}));
        QVERIFY(m_fixture->addReceipt(u("r8x"), u("o8"), {{"shift_uuid", u("g2")}, {"created_at", OrderFixture::at("18:00")}}));
        QVERIFY(m_fixture->addItem(u("i8x"), u("r8x"), {{"menu_id", 10}, {"quantity", 1}, {"total", sum},
                                                         {"discount_receipt", discount}, {"service_fee_amount", fee},
                                                         {"created_at", OrderFixture::at("18:01")}}));
        PageServices services;
        services.logicService = m_logic.get();
        MenuPage page(nullptr, m_env.get(), services, nullptr);
        QSignalSpy subtotal(&page, &MenuPage::subtotalAmountChanged);
        selectOrder(u("o8"));
        QTRY_COMPARE(subtotal.size(), 1);
        QCOMPARE(page.discountPercent(), percent);
        // The subtotal is the amount before the discount and without the fee, and the next figure
        // is the amount after the discount and without the fee. For the row with a fee these are
        // 950 + 100 − 50 = 1000 and 950 − 50 = 900.
        QCOMPARE(page.subtotalAmount(), sum + discount - fee);
        QCOMPARE(page.discountBaseAmount(), sum - fee);
        QCOMPARE(page.isServiceFee(), fee != 0);
    }

    void menuRowsAndDerivedRoles()
    {
        selectOrder(u("o1"));
        MenuViewModel model(m_env.get(), m_logic.get());
        // The tester listens to the model's signals and checks the item model contract on each
        // change. A broken rule, such as a row count that does not fit the announced insertion,
        // fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        settle(model.update());
        QCOMPARE(column(model, MenuViewModel::MenuIdRole), (QStringList{"10", "11", "12", "13", "14"}));
        // Lines of the open order: i1, i2, i16 of position 10; i3 of 11; i17 of 14; bulk 12 counts none.
        QCOMPARE(column(model, MenuViewModel::CountRole), (QStringList{"3", "1", "0", "0", "1"}));
        QCOMPARE(column(model, MenuViewModel::IsMarkRole), (QStringList{"false", "false", "false", "true", "false"}));
        QCOMPARE(column(model, MenuViewModel::IsStrongAlcoholRole),
                 (QStringList{"false", "true", "false", "false", "false"}));
        // QML finds roles by their exact names, so the spelling is fixed here as it stands.
        // Changing it would cut off any view that binds to it.
        QCOMPARE(model.roleNames().value(MenuViewModel::NPlusOneQuantitiesRole), QByteArray("nPlusOneQuantitys"));
        QCOMPARE(model.roleNames().size(), 43);
        // 300 is not one of the model's roles, and an unknown role must give an invalid value
        // instead of some default.
        QVERIFY(!model.index(0, 0).data(300).isValid());

        // No order: every item, each counted 0.
        selectOrder(QString());
        QTRY_COMPARE(column(model, MenuViewModel::CountRole), (QStringList{"0", "0", "0", "0", "0"}));
    }

    // A new line on one position must show as a single data change. Inserting, removing,
    // reordering or resetting rows instead would make a view rebuild what it shows.
    void menuReloadOfOneCountMovesNoRow()
    {
        selectOrder(u("o1"));
        MenuViewModel model(m_env.get(), m_logic.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        settle(model.update());
        // The spies are created after the first load, so its signals are not among those counted.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy applied(&model, &MenuViewModel::changed);
        QVERIFY(m_fixture->addItem(u("i30"), u("r1"), {{"menu_id", 14}, {"quantity", 1}, {"total", 10000},
                                                        {"created_at", OrderFixture::at("12:00")}}));
        // Tables outside the watched set do not reload.
        emit m_env->tablesChanged({QStringLiteral("order")});
        QCoreApplication::processEvents();
        QCOMPARE(applied.size(), 0);
        emit m_env->tablesChanged({QStringLiteral("receipt_item")});
        QTRY_COMPARE(applied.size(), 1);
        // The added item belongs to position 14, the last row, whose count goes from 1 to 2 while
        // the others stay.
        QCOMPARE(column(model, MenuViewModel::CountRole), (QStringList{"3", "1", "0", "0", "2"}));
        QCOMPARE(inserted.size() + removed.size() + moved.size() + reset.size(), 0);
        QCOMPARE(changed.size(), 1);
    }

    // The tables the grid follows are the ones its statements read, so that a table added to the
    // catalogue's statement cannot be left out of what reloads it.
    void menuFollowsEveryTableItsStatementsRead()
    {
        // The sets must be equal, so the check works both ways: a table that is read but not
        // followed fails, and so does one that is followed but not read.
        QCOMPARE(tablesRead(MenuViewLogic::menuViewStatement()), MenuViewLogic::menuViewTables());
        QCOMPARE(tablesRead(MenuViewLogic::orderLineCountsStatement()), MenuViewLogic::orderLineTables());
    }

    // The catalogue is read once: another order, or a change of the order's lines, changes only the
    // counts, in place; an announced change of a table the catalogue is made of reads it again.
    void menuCatalogueReadOnceWhileCountsFollowTheOrder()
    {
        selectOrder(u("o1"));
        MenuViewModel model(m_env.get(), m_logic.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        settle(model.update());
        // Kept to compare with later. The rename below is written without a notice, so as long as
        // these names stay, the catalogue has not been read again.
        const QStringList names = column(model, MenuViewModel::NameRole);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy applied(&model, &MenuViewModel::changed);
        // Changed behind the model's back, as no flow of the program changes it.
        exec(QStringLiteral("UPDATE menu SET name = 'Переименована' WHERE id = 11"));

        // o2's lines: i5 of position 10, i6 of 11.
        selectOrder(u("o2"));
        QTRY_COMPARE(applied.size(), 1);
        QCOMPARE(column(model, MenuViewModel::CountRole), (QStringList{"1", "1", "0", "0", "0"}));
        // The counts go from 3, 1, 0, 0, 1 to 1, 1, 0, 0, 0. Only positions 10 and 14 differ, as
        // position 11 has one line in both orders, hence two signals.
        QCOMPARE(changed.size(), 2);
        // The third argument of dataChanged lists the changed roles. Naming the count alone tells
        // a view that it need not read the other roles again.
        for (const QList<QVariant> &signal : std::as_const(changed))
            QCOMPARE(signal.at(2).value<QList<int>>(), QList<int>{MenuViewModel::CountRole});
        QVERIFY(m_fixture->addItem(u("i31"), u("r2"), {{"menu_id", 13}, {"quantity", 1}, {"total", 10000},
                                                        {"created_at", OrderFixture::at("12:00")}}));
        emit m_env->tablesChanged({QStringLiteral("receipt_item")});
        QTRY_COMPARE(applied.size(), 2);
        QCOMPARE(column(model, MenuViewModel::CountRole), (QStringList{"1", "1", "0", "1", "0"}));
        // The database already holds the new name for position 11, so equal names here show that
        // the reload touched the counts only.
        QCOMPARE(column(model, MenuViewModel::NameRole), names);

        emit m_env->tablesChanged({QStringLiteral("menu")});
        QTRY_COMPARE(applied.size(), 3);
        QCOMPARE(column(model, MenuViewModel::NameRole).at(1), QStringLiteral("Переименована"));
        // Reading the catalogue again must not lose the order's counts, including the line just
        // added on position 13.
        QCOMPARE(column(model, MenuViewModel::CountRole), (QStringList{"1", "1", "0", "1", "0"}));
    }

    // The grid holds the texts of the environment's menu list rather than copies of them, and the
    // texts of a nomenclature once for its positions; a position renamed or removed and announced
    // shows as read, whatever the list holds.
    void menuTextsHeldOnceWithTheEnvironmentsList()
    {
        // The environment's list has to be loaded before the grid, as the grid can only share
        // texts that are already there.
        settle(m_env->menuModel.update());
        selectOrder(u("o1"));
        MenuViewModel model(m_env.get(), m_logic.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setActive(true);
        settle(model.update());
        const auto text = [&model](int row, int role) { return model.index(row, 0).data(role).toString(); };
        QCOMPARE(model.rowCount(), 5);
        for (int row = 0; row < model.rowCount(); ++row) {
            const Menu held = m_env->menuModel.menuById(model.index(row, 0).data(MenuViewModel::MenuIdRole).toInt());
            // Compares the addresses of the characters, not the texts. QString shares its buffer
            // between copies, so equal addresses mean one buffer, while an equal text built
            // separately would fail here.
            QVERIFY2(text(row, MenuViewModel::NameRole).constData() == held.name().constData(), qPrintable(held.uuid()));
            QVERIFY2(text(row, MenuViewModel::UuidRole).constData() == held.uuid().constData(), qPrintable(held.uuid()));
        }
        // Positions 10 and 13 are made of one nomenclature.
        QCOMPARE(text(3, MenuViewModel::SaleSpecificationRole), QStringLiteral("simple"));
        QVERIFY(text(0, MenuViewModel::SaleSpecificationRole).constData()
                == text(3, MenuViewModel::SaleSpecificationRole).constData());

        QSignalSpy applied(&model, &MenuViewModel::changed);
        // The environment's menu list is not updated by this test, so the new name and the missing
        // row must come from the database and win over the texts the list holds.
        exec(QStringLiteral("UPDATE menu SET name = 'Переименована' WHERE id = 11"));
        exec(QStringLiteral("UPDATE menu SET deleted_at = '%1' WHERE id = 12").arg(OrderFixture::at("11:00")));
        emit m_env->tablesChanged({QStringLiteral("menu")});
        QTRY_COMPARE(applied.size(), 1);
        QCOMPARE(column(model, MenuViewModel::MenuIdRole), (QStringList{"10", "11", "13", "14"}));
        QCOMPARE(column(model, MenuViewModel::NameRole),
                 (QStringList{"Позиция", "Переименована", "Позиция", "Позиция"}));
        QCOMPARE(column(model, MenuViewModel::CountRole), (QStringList{"3", "1", "0", "1"}));
    }

    // Category 0 shows only dishes without a category and −1 shows all of them. The favourites are
    // filtered by name alone, so their column does not change with the category.
    void menuFilters_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("favourites");
        QTest::newRow("defaults: items without a category") << 0 << "" << QStringList{"Чай"} << QStringList{"ПЕЛЬМЕНИ", "Чай"};
        QTest::newRow("one category") << 1 << "" << QStringList{"Борщ Украинский", "борщ зелёный"}
                                      << QStringList{"ПЕЛЬМЕНИ", "Чай"};
        // The five positions of the fixture come first, then the added dishes by their sort
        // positions 20 to 23.
        QTest::newRow("every category")
            << -1 << "" << QStringList{"Позиция", "Позиция", "Позиция", "Позиция", "Позиция", "Борщ Украинский",
                                       "ПЕЛЬМЕНИ", "Чай", "борщ зелёный"}
            << QStringList{"ПЕЛЬМЕНИ", "Чай"};
        QTest::newRow("Cyrillic search in capitals") << -1 << "БОРЩ" << QStringList{"Борщ Украинский", "борщ зелёный"}
                                                     << QStringList();
        QTest::newRow("search in small letters finds capitals") << -1 << "пельм" << QStringList{"ПЕЛЬМЕНИ"}
                                                                << QStringList{"ПЕЛЬМЕНИ"};
        // "борщ" is found only in category 1, so with category 2 selected the list is empty: both
        // conditions must hold at once.
        QTest::newRow("search stays in the category") << 2 << "борщ" << QStringList() << QStringList();
    }

    void menuFilters()
    {
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, favourites);
        addMenu();
        MenuViewModel model(m_env.get(), m_logic.get());
        model.setActive(true);
        settle(model.update());
        FilterMenuViewModel filter;
        filter.setSourceModel(&model);
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FilterFavoriteMenuViewModel favouriteFilter;
        favouriteFilter.setSourceModel(&model);
        filter.filterByCategoryId(category);
        filter.filterByName(name);
        favouriteFilter.filterByName(name);
        QCOMPARE(column(filter, MenuViewModel::NameRole), shown);
        QCOMPARE(column(favouriteFilter, MenuViewModel::NameRole), favourites);
        // Clearing the category goes back to the default 0, not to the whole menu, so only the
        // dish without a category is left.
        filter.clearFilterCategoryId();
        filter.filterByName(QString());
        QCOMPARE(column(filter, MenuViewModel::NameRole), QStringList{"Чай"});
    }

    void menuPageCrumbsAndModes()
    {
        addMenu();
        // The second category names the first as its parent, giving a path of two steps. The names
        // must be in the environment's category list before the page is asked to filter, because
        // the crumbs are checked against them.
        QVERIFY(m_fixture->insert("menu_category", {{"id", 5}, {"uuid", "mc5"}, {"name", "Супы"}, {"parent_id", 0}}));
        QVERIFY(m_fixture->insert("menu_category", {{"id", 7}, {"uuid", "mc7"}, {"name", "Холодные"}, {"parent_id", 5}}));
        settle(m_env->menuCategoriesModel.update());
        PageServices services;
        services.logicService = m_logic.get();
        MenuPage page(nullptr, m_env.get(), services, nullptr);
        QSignalSpy crumbsChanged(&page, &MenuPage::breadCrumbsChanged);
        QSignalSpy locks(&page, &MenuPage::pageEnabledChanged);
        page.enabled();
        QCOMPARE(locks.size(), 1); // written true although it was true
        page.menuViewModel()->setActive(true);
        settle(page.menuViewModel()->update());

        page.filterCategory(5);
        page.filterCategory(7);
        page.filterCategory(99); // unknown: still filters, with an empty crumb
        QCOMPARE(page.breadCrumbs().size(), 3);
        // The crumb of an unknown category carries id 0, not the 99 that was asked for.
        QCOMPARE(page.breadCrumbs().at(2).toObject(), (QJsonObject{{"id", 0}, {"name", ""}}));
        // Going back to a crumb drops the ones after it: of the three only category 5 remains, and
        // the category list follows to the same parent.
        page.popFilter(5);
        QCOMPARE(page.breadCrumbs(), (QJsonArray{QJsonObject{{"id", 5}, {"name", "Супы"}}}));
        QCOMPARE(page.menuCategoriesModel()->getParentId(), 5);

        // A search covers the whole menu and ends back in the category on screen.
        page.filterCategory(1);
        // "Чай" has no category, so it can be found from category 1 only if starting a search
        // lifts the category filter. Once the search is over, the dishes of category 1 must be
        // back.
        page.startFilterByName();
        page.filterMenuModel()->filterByName(QStringLiteral("чай"));
        QCOMPARE(column(*page.filterMenuModel(), MenuViewModel::NameRole), QStringList{"Чай"});
        page.stopFilterByName();
        page.filterMenuModel()->filterByName(QString());
        QCOMPARE(column(*page.filterMenuModel(), MenuViewModel::NameRole),
                 (QStringList{"Борщ Украинский", "борщ зелёный"}));

        // Exactly one of the two lists is attached to the menu.
        page.enableFavoriteModel();
        QCOMPARE(page.filterMenuModel()->rowCount(), 0);
        QCOMPARE(column(*page.filterFavoriteMenuModel(), MenuViewModel::NameRole), (QStringList{"ПЕЛЬМЕНИ", "Чай"}));
        page.disableFavoriteModel();
        QCOMPARE(page.filterFavoriteMenuModel()->rowCount(), 0);

        page.clearFilterCategory();
        QVERIFY(page.breadCrumbs().isEmpty());
        // After clearing, the list shows dishes without a category again, the same state as before
        // the first filter.
        QCOMPARE(column(*page.filterMenuModel(), MenuViewModel::NameRole), QStringList{"Чай"});
    }

    void writeoffReasonsForTheirUse()
    {
        QStandardItemModel reasons;
        // Of the three rows each flag is true in two, so either field must leave two rows, while
        // no field or an unknown one leaves all three.
        for (const auto &[writeoff, receiptItem] : QList<QPair<bool, bool>>{{true, false}, {false, true}, {true, true}}) {
            // appendRow() hands the item over to the model, which deletes it, so nothing is freed
            // here.
            auto *item = new QStandardItem();
            item->setData(writeoff, 260);
            item->setData(receiptItem, 261);
            reasons.appendRow(item);
        }
        FilterWarehouseWriteoffReasonModel filter;
        filter.setSourceModel(&reasons);
        QCOMPARE(filter.rowCount(), 3);
        filter.setFilterField(QStringLiteral("for_receipt_item"));
        QCOMPARE(filter.rowCount(), 2);
        filter.setFilterField(QStringLiteral("for_writeoff"));
        QCOMPARE(filter.rowCount(), 2);
        filter.setFilterField(QStringLiteral("other"));
        QCOMPARE(filter.rowCount(), 3);
    }

    void receiptItemsGroupedAndAsJson()
    {
        // Grouping is switched on before the first load, so the rows are already stacked when they
        // are first read.
        PointConfig config;
        config.is_group_receipt_item = true;
        m_env->pointConfig.set(config);
        ReceiptItemViewModel model(m_env.get(), m_logic.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy info(&model, &ReceiptItemViewModel::updateInfo);
        model.setActive(true);
        selectOrder(u("o1"));
        QTRY_COMPARE(info.size(), 1);
        QCOMPARE(model.roleNames().size(), 67);

        // i1 and i2 (position 10, recipe 7, one price) share a row; i16 has no recipe and stays apart.
        int groupRow = -1;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data(ReceiptItemViewModel::UuidsArrayRole).toJsonArray().size() > 1)
                groupRow = row;
        // Checked before the row is used, because without a stacked row the index would stay −1
        // and the checks below would read nothing.
        QVERIFY(groupRow >= 0);
        QCOMPARE(model.rowCount(), 4);
        const QModelIndex group = model.index(groupRow, 0);
        const QJsonArray uuids = group.data(ReceiptItemViewModel::UuidsArrayRole).toJsonArray();
        QCOMPARE(uuids, (QJsonArray{u("i1"), u("i2")}));
        // The row holds two items but counts 3, because the quantities are summed and not the
        // items. The total fits this: 3 × 30000 = 90000.
        QCOMPARE(group.data(ReceiptItemViewModel::CountRole).toDouble(), 3.0);
        QCOMPARE(group.data(ReceiptItemViewModel::QuantityRole).toDouble(), 3.0);
        QCOMPARE(group.data(ReceiptItemViewModel::TotalRole).toInt(), 90000);
        QCOMPARE(group.data(ReceiptItemViewModel::TotalDiscountReceiptRole), group.data(ReceiptItemViewModel::IdRole));

        const QString rowUuid = group.data(ReceiptItemViewModel::UuidRole).toString();
        const QJsonObject json = model.toJson(rowUuid);
        QCOMPARE(json.size(), 60);
        QCOMPARE(json.value("uuidsArray").toArray(), uuids);
        QVERIFY(!json.contains("idRole") && !json.contains("status"));
        // An empty or unknown uuid gives an empty object, so a caller can tell that there is no
        // such line without handling an error.
        QVERIFY(model.toJson(QString()).isEmpty());
        QVERIFY(model.toJson(QStringLiteral("no-such-item")).isEmpty());

        // Switching the grouping answers quantity by the new setting at once.
        config.is_group_receipt_item = false;
        m_env->pointConfig.set(config);
        // The index taken before is still in use: the rows are not loaded again, and the role now
        // gives the row's own quantity in place of the stack's sum.
        QCOMPARE(group.data(ReceiptItemViewModel::QuantityRole).toDouble(),
                 model.rows().at(groupRow).quantity);

        // The same order again does not reload; another does.
        selectOrder(u("o1"));
        // There is no signal for a load that does not happen, so the test allows some time and
        // then checks that the count has not moved.
        QTest::qWait(50);
        QCOMPARE(info.size(), 1);
        selectOrder(u("o4"));
        QTRY_COMPARE(info.size(), 2);
        // No order: the rows stay and nothing is announced.
        const int rows = model.rowCount();
        selectOrder(QString());
        QTest::qWait(50);
        QCOMPARE(info.size(), 2);
        QCOMPARE(model.rowCount(), rows);
    }

    // A repeat puts a third item on a stack while its details are open: each of its items, the
    // dialog's own whichever it was, answers the line with all three, its summed quantity and its comment.
    void receiptItemLineFoundByAnyOfItsItems()
    {
        PointConfig config;
        config.is_group_receipt_item = true;
        m_env->pointConfig.set(config);
        ReceiptItemViewModel model(m_env.get(), m_logic.get());
        QSignalSpy info(&model, &ReceiptItemViewModel::updateInfo);
        model.setActive(true);
        selectOrder(u("o1"));
        QTRY_COMPARE(info.size(), 1);
        // The repeat has the same position, recipe and price as i1 and i2, so it can join their
        // stack.
        QVERIFY(m_fixture->addItem(u("i1r"), u("r1"), {{"menu_id", 10}, {"recipe_id", 7}, {"menu_price", 30000},
                                                       {"price", 30000}, {"quantity", 1}, {"total", 30000},
                                                       {"comment", "Погорячее"}, {"created_at", OrderFixture::at("10:30")}}));
        // The first two items get the repeat's comment, so that all three agree in it as well.
        exec(QStringLiteral("UPDATE receipt_item SET comment = 'Погорячее' WHERE uuid IN ('%1', '%2')").arg(u("i1"), u("i2")));
        // The rows were written without a table notice, so the test asks for the reload itself.
        settle(model.update());
        const QJsonArray line{u("i1"), u("i2"), u("i1r")};
        for (const QJsonValue &uuid : line) {
            const QJsonObject json = model.toJson(uuid.toString());
            QCOMPARE(json.value("uuidsArray").toArray(), line);
            // The stack's 3 plus the repeat's 1 gives 4, whichever of the three uuids was asked
            // for.
            QCOMPARE(json.value("quantity").toDouble(), 4.0);
            QCOMPARE(json.value("comment").toString(), QStringLiteral("Погорячее"));
            // Which item lends the line its own uuid is left open; it only has to be one of the
            // three.
            QVERIFY(line.contains(json.value("uuid")));
        }
    }

    // Splits one raw group by each item's discount: items 1 and 3 share discount 4, item 2 has 9,
    // and item 4 has none. That makes three groups, in the order in which the discounts first
    // appear.
    void rewardGroups()
    {
        RewardsRow raw;
        raw.groupName = QStringLiteral("Кофе: купи 3 шт из 'Кофе'");
        raw.rewardDiscountId = 4;
        raw.menuItemArray = {
            QJsonObject{{"id", 1}, {"rewardDiscountId", 4}, {"nPlusOneQuantity", 3}, {"system_code", 31},
                        {"paymentObjectCode", 5}},
            QJsonObject{{"id", 2}, {"rewardDiscountId", 9}, {"nPlusOneQuantity", 1.5}, {"discountName", "Чай"}},
            QJsonObject{{"id", 3}, {"rewardDiscountId", 4}, {"nPlusOneQuantity", 99}},
            QJsonObject{{"id", 4}}};
        const QList<RewardsRow> groups = RewardsMenuViewModel::groupRows({raw});
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).groupName, raw.groupName);
        QCOMPARE(groups.at(0).nPlusOneQuantity, 3.0); // the first item decides
        QCOMPARE(groups.at(0).menuItemArray.size(), 2);
        // The item came with a payment code of 5 and a system code of 31, and the system code
        // replaces it. The second item of the group has no system code and gets no payment code at
        // all.
        QCOMPARE(groups.at(0).menuItemArray.at(0).toObject().value("paymentObjectCode").toInt(), 31);
        QVERIFY(!groups.at(0).menuItemArray.at(1).toObject().contains("paymentObjectCode"));
        // This group has another discount than the raw one, so its name is built anew from the
        // item's discount name and quantity, with the fraction kept.
        QCOMPARE(groups.at(1).groupName, QStringLiteral("Чай: купи 1.5 шт"));
        // An item without a discount id falls under 0 and forms a group of its own instead of
        // being lost.
        QCOMPARE(groups.at(2).rewardDiscountId, 0);
    }

    // A group is available when triggers + remaining reach N × (rewards + 1). With N = 3 and one
    // reward given, 5 + 0 falls short of 6, while 4 + 2 just reaches it.
    void rewardAvailabilityBoundary_data()
    {
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("triggers");
        QTest::addColumn<double>("rewards");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<bool>("available");
        QTest::newRow("exactly N") << 3.0 << 3.0 << 0.0 << 0.0 << true;
        QTest::newRow("one short") << 3.0 << 2.0 << 0.0 << 0.0 << false;
        QTest::newRow("client counter covers it") << 3.0 << 0.0 << 0.0 << 3.0 << true;
        QTest::newRow("second reward needs twice N") << 3.0 << 5.0 << 1.0 << 0.0 << false;
        QTest::newRow("second reward at twice N") << 3.0 << 4.0 << 1.0 << 2.0 << true;
        // With N = 0 the threshold would be 0 and ten triggers would pass it, so a group without N
        // has to be ruled out separately.
        QTest::newRow("no N") << 0.0 << 10.0 << 0.0 << 0.0 << false;
    }

    void rewardAvailabilityBoundary()
    {
        QFETCH(double, n);
        QFETCH(double, triggers);
        QFETCH(double, rewards);
        QFETCH(double, remaining);
        QFETCH(bool, available);
        RewardsRow row;
        row.rewardDiscountId = 4;
        row.nPlusOneQuantity = n;
        // The second row has the same N but discount 5, for which there is no usage. It must stay
        // unavailable, which shows that usage is looked up per discount and not shared between
        // groups.
        QList<RewardsRow> rows{row, row};
        rows[1].rewardDiscountId = 5;
        MathCoreService::PromotionUsageData usage;
        usage.counts[4].triggers = triggers;
        usage.counts[4].rewards = rewards;
        usage.remaining[4] = remaining;
        // The function both marks the rows in place and returns how many it marked, so the two
        // results are checked against each other.
        QCOMPARE(RewardsMenuViewModel::markAvailableGroups(rows, usage), available ? 1 : 0);
        QCOMPARE(rows.at(0).enablePromo, available);
        QVERIFY(!rows.at(1).enablePromo);
    }

    void rewardsModelLoads()
    {
        TestSupport::EmptyMathCoreContext context;
        // The service is given the context's address, so the context is declared first and is
        // destroyed after it.
        MathCoreService math(&context);
        RewardsMenuViewModel model(m_env.get(), &math, m_logic.get(), std::make_shared<ServiceLifetime>());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &RewardsMenuViewModel::changed);
        model.setActive(true);
        settle(model.update());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.availableCount(), 0);
        QVERIFY(!model.index(-1, 0).data(RewardsMenuViewModel::GroupNameRole).isValid());
        // Judging availability again must be announced even when no group becomes available, so
        // the count goes from 1 to 2.
        model.updateEnabled();
        QTRY_COMPARE(changed.size(), 2);
    }

private:
    // Members are destroyed in reverse order of declaration, so even without cleanup() the logic
    // service would go first and the fixture last.
    std::unique_ptr<OrderFixture> m_fixture;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
};

QTEST_MAIN(TestMenuPageModels)
#include "tst_menupagemodels.moc"
