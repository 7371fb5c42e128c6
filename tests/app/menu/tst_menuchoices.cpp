/*
 * Loads the keg list and the recipe list of a menu item from a fixture database and checks their
 * rows, roles, signals and futures. The tables are filled once, before the first case, and shared
 * by the cases that follow; a case that alters a row or renames a table puts it back before it
 * ends. Each case builds its own model, starts a load, waits for the returned future with settle()
 * and then reads the model. The data tables give the expected result per keg or recipe, with -1
 * standing for a row that must not be listed.
 */
#include "fixturerows.h"
#include "pages/menu/models/recipeviewmodel.h"
#include "pages/menu/models/tapkegviewmodel.h"
#include "pointdbfixture.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::PointDbFixture;

namespace {

// Serves as the creation time of the fixture rows, and as a deletion time where a row only needs
// to count as deleted.
const QString created = QStringLiteral("2026-12-16T08:00:00.000Z");
// The moment the recipe periods are tested against.
constexpr qint64 now = 1800000000;

// Waits for a load without blocking the thread: the QTRY macro keeps the event loop turning, so
// results queued to this thread can arrive. On a timeout the macro records the failure and returns
// from settle() alone; the calling case runs on.
void settle(const QFuture<void> &future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    // A future may finish before the events posted along with it are delivered; this round lets
    // the model's signals arrive before the caller counts them.
    QCoreApplication::processEvents();
}

// Gives the text form of a moment, as for a period stored as text: 1799996400, an hour before
// `now`, becomes 2027-01-15T07:00:00.000Z.
QString iso(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

// The row of the keg, -1 when it is not listed.
int rowOfKeg(const TapKegViewModel &model, const QString &uuid)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data(TapKegViewModel::KegUuidRole).toString() == uuid)
            return row;
    }
    // Row numbers start at 0, so -1 cannot be mistaken for a listed keg.
    return -1;
}

// Collects the warnings of one class while it lives.
struct Warnings
{
    // The sink is one for the process and holds a pointer to this object, so two collectors must
    // not overlap and the object must stay where it was built. Copy `texts` out before the scope
    // ends.
    explicit Warnings(const char *prefix)
    {
        // Copied into a string of its own, so the sink does not depend on the caller's pointer.
        const QString wanted = QString::fromLatin1(prefix);
        setLogSink([this, wanted](const QString &text, const QString &, const QString &function, int, int level) {
            if (function.startsWith(wanted) && level == LogLevel::Warning)
                texts << text;
        });
    }
    // The destructor's body runs before `texts` is destroyed, so the sink is gone before the list
    // it writes to.
    ~Warnings() { setLogSink({}); }
    QStringList texts;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first and once.
// The model and its environment are new in each case, while the database is the same one
// throughout.
class TestMenuChoices : public QObject
{
    Q_OBJECT

    bool row(const char *table, const QVariantMap &values)
    {
        return TestSupport::insertRow(m_db.database(), QString::fromLatin1(table), values, created);
    }

    bool exec(const QString &sql) { return TestSupport::execSql(m_db.database(), sql); }

    // `tapId` is a QVariant so that a keg can be given a null tap. What is left in the keg is
    // quantity minus used_quantity, for example 50 - 49 = 1 for k1.
    bool keg(const char *uuid, int menuId, const QVariant &tapId, double quantity, double used, const QVariantMap &values = {})
    {
        QVariantMap columns{{"uuid", uuid}, {"menu_id", menuId}, {"tap_id", tapId}, {"quantity", quantity}, {"used_quantity", used}};
        // insert() replaces a key that is already there, so `values` can override a default as
        // well as add a column.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            columns.insert(it.key(), it.value());
        return row("keg", columns);
    }

    // The name doubles as the uuid, which lets a case find a recipe by name and compare its uuid
    // role with the same text. `createdTime` is hours and minutes, "08:04" becoming
    // 2026-12-16T08:04:00.000Z, and decides the row's place in the list.
    bool recipe(const char *uuid, int nomenclatureId, const char *createdTime, const QVariantMap &values)
    {
        // Counted up before use, so ids start at 1 and id 0 stays free to mean "no recipe".
        QVariantMap columns{{"id", ++m_recipes}, {"uuid", uuid}, {"name", uuid}, {"nomenclature_id", nomenclatureId},
                            {"price", 1000}, {"quantity_in", 0}, {"is_active", 1},
                            {"created_at", QStringLiteral("2026-12-16T%1:00.000Z").arg(QString::fromLatin1(createdTime))}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            columns.insert(it.key(), it.value());
        return row("recipe", columns);
    }

private slots:
    void initTestCase()
    {
        // A failure here ends initTestCase(), and Qt Test then skips the cases, which would
        // otherwise run against missing rows.
        QVERIFY(m_db.isValid());
        const QVariant null;
        // Kegs: menu 1 has three listed kegs, menu 2 five, menu 3 none.
        QVERIFY(row("menu", {{"id", 1}, {"uuid", "m1"}, {"name", "Пиво светлое"}, {"description", "0,5 л"}, {"price", 25000}}));
        QVERIFY(row("menu", {{"id", 2}, {"uuid", "m2"}, {"name", "Сидр"}, {"description", "сухой"}, {"price", 30000}}));
        QVERIFY(row("menu", {{"id", 3}, {"uuid", "m3"}, {"name", "Квас"}, {"price", 9000}}));
        QVERIFY(row("tap", {{"id", 1}, {"name", "Кран 1"}}) && row("tap", {{"id", 2}, {"name", "Кран 2"}}));
        // The literal is split after \x1d because a hex escape takes in every hex digit that
        // follows, and "93abcd" consists of them. The Cyrillic letter takes two bytes in UTF-8, so
        // the round trip through Base64 also checks the text encoding.
        const QByteArray code = QByteArrayLiteral("0104600000000001215Ж\x1d" "93abcd");
        // Carries both dates, with expired_at the earlier one, so the expected date can only come
        // from comparing them.
        QVERIFY(keg("k1", 1, 1, 50, 49, {{"markcode", QString::fromLatin1(code.toBase64())}, {"rr_status", "ok"},
                                         {"rr_description", "Проверен"}, {"rotted_at", 1800000000}, {"expired_at", 1700000000}}));
        QVERIFY(keg("k2", 1, 2, 30, 5, {{"rotted_at", 1800000000}}));
        // Each of these misses the list for one reason: k3 has exactly 0 left, k4 has -1, k5 has
        // 20 left but no tap, and k6 is on a tap with 20 left but deleted.
        QVERIFY(keg("k3", 1, 1, 50, 50) && keg("k4", 1, 1, 50, 51) && keg("k5", 1, null, 20, 0)
                && keg("k6", 1, 2, 20, 0, {{"deleted_at", created}}));
        // Tap 99 has no row. The keg must still be listed, with an empty tap name.
        QVERIFY(keg("k7", 1, 99, 20, 0, {{"expired_at", 1700000000}}));
        for (const char *uuid : {"k21", "k22", "k23", "k24", "k25"})
            QVERIFY(keg(uuid, 2, 1, 10, 1));

        // Recipes: menu 10 lists four prices and four periods, menu 11 none within its period, menu
        // 12 has no nomenclature.
        QVERIFY(row("menu", {{"id", 10}, {"uuid", "m10"}, {"name", "Пицца"}, {"nomenclature_id", 50}, {"price", 50000}}));
        // Has a nomenclature but one recipe whose period is over, so the name loads while the list
        // stays empty.
        QVERIFY(row("menu", {{"id", 11}, {"uuid", "m11"}, {"name", "Салат"}, {"nomenclature_id", 51}, {"price", 20000}}));
        QVERIFY(row("menu", {{"id", 12}, {"uuid", "m12"}, {"name", "Хлеб"}, {"nomenclature_id", null}}));
        // These four share the price 1000 and differ in quantity_in, which divides it.
        QVERIFY(recipe("quantity 0", 50, "08:00", {{"quantity_in", 0}}));
        QVERIFY(recipe("quantity 3", 50, "08:01", {{"quantity_in", 3}}));
        QVERIFY(recipe("quantity 1.5", 50, "08:02", {{"quantity_in", 1.5}}));
        QVERIFY(recipe("quantity NULL", 50, "08:03", {{"quantity_in", null}}));
        // Were the deleted or the inactive recipe listed, its time of 07:00 would put it before
        // the 08:00 ones and shift their expected row numbers.
        QVERIFY(recipe("deleted", 50, "07:00", {{"deleted_at", created}}));
        QVERIFY(recipe("inactive", 50, "07:00", {{"is_active", 0}}));
        // Both ends of a period belong to it: starting or ending exactly at `now` is listed, while
        // a second past the end or a second before the start is not.
        QVERIFY(recipe("starts now", 50, "08:04", {{"active_from", now}}));
        QVERIFY(recipe("ends now", 50, "08:05", {{"active_to", now}}));
        QVERIFY(recipe("ended a second ago", 50, "08:06", {{"active_to", now - 1}}));
        QVERIFY(recipe("starts in a second", 50, "08:07", {{"active_from", now + 1}}));
        QVERIFY(recipe("period as text", 50, "08:08", {{"active_from", iso(now - 3600)}, {"active_to", iso(now + 3600)}}));
        // Not a date in any form. The bound is then treated as missing, so the recipe is listed.
        QVERIFY(recipe("unreadable start", 50, "08:09", {{"active_from", "вчера"}}));
        // Inserted after the others but created first, so row 0 shows that the order comes from
        // the creation time and not from the id.
        QVERIFY(recipe("oldest", 50, "06:00", {}));
        QVERIFY(recipe("over", 51, "08:00", {{"active_to", now - 100}}));
    }

    void kegsOnTapsOfTheItem_data()
    {
        // `uuid` picks the keg and the other columns hold what its row must show. For a keg that
        // is not listed only rottedAt = -1 is read.
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("tapName");
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("markcode");
        QTest::addColumn<qint64>("rottedAt");
        QTest::newRow("both dates: the earlier; Base64 code decoded")
            << "k1" << "Кран 1" << 1.0 << QString::fromUtf8("0104600000000001215Ж\x1d" "93abcd") << qint64(1700000000);
        QTest::newRow("spoil date only: that date") << "k2" << "Кран 2" << 25.0 << "" << qint64(1800000000);
        QTest::newRow("a tap that is gone; expiry date only: that date") << "k7" << "" << 20.0 << "" << qint64(1700000000);
        QTest::newRow("empty") << "k3" << "" << 0.0 << "" << qint64(-1);
        QTest::newRow("poured over") << "k4" << "" << 0.0 << "" << qint64(-1);
        QTest::newRow("on no tap") << "k5" << "" << 0.0 << "" << qint64(-1);
        QTest::newRow("deleted") << "k6" << "" << 0.0 << "" << qint64(-1);
    }

    // rottedAt -1 marks a keg that is not listed.
    void kegsOnTapsOfTheItem()
    {
        QFETCH(QString, uuid);
        QFETCH(qint64, rottedAt);
        AppEnv env;
        TapKegViewModel model(&env);
        // Watches the model for as long as it lives and reports a broken signal or index as a test
        // failure, beside the explicit checks below.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle(model.filterByMenuId(1));
        // Of the seven kegs of menu 1, k1, k2 and k7 remain. Checking the count for each data row
        // also catches a keg listed by mistake.
        QCOMPARE(model.rowCount(), 3);
        const int row = rowOfKeg(model, uuid);
        if (rottedAt < 0) {
            QCOMPARE(row, -1);
            // Leaves before the role checks, which need a valid index.
            return;
        }
        QVERIFY(row >= 0);
        const QModelIndex keg = model.index(row, 0);
        QTEST(keg.data(TapKegViewModel::TapNameRole).toString(), "tapName");
        QTEST(keg.data(TapKegViewModel::QuantityRole).toDouble() - keg.data(TapKegViewModel::UsedQuantityRole).toDouble(), "left");
        QTEST(keg.data(TapKegViewModel::MarkcodeRole).toString(), "markcode");
        QCOMPARE(keg.data(TapKegViewModel::RottedAtRole).toLongLong(), rottedAt);
        QCOMPARE(keg.data(TapKegViewModel::PriceRole).toInt(), 25000);
        QCOMPARE(keg.data(TapKegViewModel::MenuNameRole).toString(), QStringLiteral("Пиво светлое"));
        // Compared as a QVariant, so a missing value does not pass for false.
        QCOMPARE(keg.data(TapKegViewModel::IsHorecaRole), QVariant(false));
    }

    void headerRolesAndRowsInPlace()
    {
        AppEnv env;
        TapKegViewModel model(&env);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts the announcements of the header, that is name, description and price, from the
        // first load on.
        QSignalSpy header(&model, &TapKegViewModel::propertyChanged);
        settle(model.filterByMenuId(1));
        QCOMPARE(header.count(), 1);
        QCOMPARE(model.menuName(), QStringLiteral("Пиво светлое"));
        QCOMPARE(model.menuDescription(), QStringLiteral("0,5 л"));
        QCOMPARE(model.price(), 25000);
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.size(), 12);
        for (const char *name : {"isHoreca", "kegUuid", "markcode", "markcodeDescription", "markcodeStatus", "price",
                                 "quantity", "rottedAt", "tapName", "usedQuantity", "tapId", "menuName"})
            QVERIFY2(names.key(name, 0) != 0, name);
        // Twelve roles are named above; the numbers 0 and 13 past Qt::UserRole must answer
        // nothing.
        QVERIFY(!model.index(0, 0).data(Qt::UserRole).isValid() && !model.index(0, 0).data(Qt::UserRole + 13).isValid());
        // Rows 0 to 2 exist, so row 3 gives an invalid index, which data() must answer with an
        // empty value.
        QVERIFY(!model.data(model.index(0, 0).siblingAtRow(3), TapKegViewModel::KegUuidRole).isValid());

        // Three kegs become five: two rows join at the end, the first three change in place.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        settle(model.filterByMenuId(2));
        QCOMPARE(inserted.count(), 1);
        // The arguments of rowsInserted are parent, first and last: rows 3 and 4 join the existing
        // 0 to 2.
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        QCOMPARE(inserted.first().at(2).toInt(), 4);
        QCOMPARE(changed.count(), 1);
        // One signal covers the changed rows, its bottom right index ending at row 2.
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model.menuName(), QStringLiteral("Сидр"));

        // An item without kegs: no rows, the header stays, still announced.
        settle(model.filterByMenuId(3));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.menuName(), QStringLiteral("Сидр"));
        // One announcement for each of the three loads, the one without rows included.
        QCOMPARE(header.count(), 3);
    }

    // Id 0 is refused before anything is read: the future comes back finished, and the rows of the
    // previous item stay.
    void withoutAnItemTheLoadFails()
    {
        AppEnv env;
        TapKegViewModel model(&env);
        settle(model.filterByMenuId(1));
        const QFuture<void> none = model.filterByMenuId(0);
        QVERIFY(none.isFinished());
        try {
            // waitForFinished() throws the exception stored in the future. It is called on a copy
            // because `none` is const.
            QFuture<void>(none).waitForFinished();
            QFAIL("no failure");
        } catch (const AppException &error) {
            QCOMPARE(error.message(), QStringLiteral("Не верно указан menu.id"));
            QCOMPARE(error.description(), QString());
        }
        QCOMPARE(model.rowCount(), 3);
    }

    void reloadsOnItsTablesOnceFiltered()
    {
        AppEnv env;
        TapKegViewModel model(&env);
        // Before the first item: a change only owes a reload, which then runs for no item.
        AppEnv::postTablesChanged(&env, {QStringLiteral("keg")});
        // The change is posted as an event, so it reaches the model here and not inside the call
        // above.
        QCoreApplication::sendPostedEvents();
        QVERIFY(model.isDirty() && !model.isLoading());
        QSignalSpy header(&model, &TapKegViewModel::propertyChanged);
        settle(model.filterByMenuId(1));
        QVERIFY(!model.isDirty() && !model.isLoading());
        // The spy was set after the change was posted: one announcement means that the filter's
        // load also settled the owed reload.
        QCOMPARE(header.count(), 1);

        AppEnv::postTablesChanged(&env, {QStringLiteral("order")});
        QCoreApplication::sendPostedEvents();
        // A change of "order" alone concerns none of the model's tables.
        QVERIFY(!model.isLoading());
        QVERIFY(exec(QStringLiteral("UPDATE keg SET used_quantity = 0 WHERE uuid = 'k3'")));
        // One table the model reads is enough, whatever else the list names. k3 now has 50 left on
        // tap 1 and becomes the fourth row.
        AppEnv::postTablesChanged(&env, {QStringLiteral("tap"), QStringLiteral("order")});
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 4, 20000);
        QVERIFY(exec(QStringLiteral("UPDATE keg SET used_quantity = 50 WHERE uuid = 'k3'")));
    }

    void failedLoadsFailTheirFutures()
    {
        AppEnv env;
        TapKegViewModel model(&env);
        settle(model.filterByMenuId(1));
        // Declared outside the block so that the failures are examined after the table is back and
        // the log sink is removed.
        QFuture<void> filtered;
        QFuture<void> reloaded;
        QStringList texts;
        {
            Warnings warnings("TapKegViewModel");
            // Without the table the models' reads of taps fail, which stands in for a database
            // error.
            QVERIFY(exec(QStringLiteral("ALTER TABLE tap RENAME TO tap_away")));
            filtered = model.filterByMenuId(2);
            settle(filtered);
            reloaded = model.update();
            // Each load is settled before the next begins, so that both fail on their own and
            // neither replaces the other.
            settle(reloaded);
            QVERIFY(exec(QStringLiteral("ALTER TABLE tap_away RENAME TO tap")));
            // Taken while the collector lives; its list goes with the block.
            texts = warnings.texts;
        }
        // The add-item action sees the failure instead of the previous item's kegs.
        QVERIFY_THROWS_EXCEPTION(AppException, filtered.waitForFinished());
        QVERIFY_THROWS_EXCEPTION(AppException, reloaded.waitForFinished());
        QCOMPARE(texts.size(), 2);
        QVERIFY(!texts.at(0).contains(QLatin1String("[VMODEL][TAPKEG]")));
        QVERIFY(texts.at(1).startsWith(QLatin1String("[VMODEL][TAPKEG] op=load status=error msg=\"")));
        // A failed load leaves the last good rows and header in place, here those of menu 1.
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.menuName(), QStringLiteral("Пиво светлое"));
    }

    void onlyTheItemAskedForLastShowsItsKegs()
    {
        AppEnv env;
        TapKegViewModel model(&env);
        // Both loads are started before the event loop runs again, so the second request overtakes
        // the first.
        const QFuture<void> first = model.filterByMenuId(1);
        const QFuture<void> second = model.filterByMenuId(2);
        settle(second);
        settle(first);
        // The first ends canceled, unless its rows were in place before the second was asked for.
        QFuture<void>(first).waitForFinished();
        // The latest request must run to its end, whatever became of the earlier one.
        QVERIFY(!second.isCanceled());
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(rowOfKeg(model, QStringLiteral("k1")), -1);
        QCOMPARE(model.menuName(), QStringLiteral("Сидр"));

        // A reload of the same item beside a filter: both end, the item's rows stay.
        const QFuture<void> again = model.filterByMenuId(2);
        const QFuture<void> reload = model.update();
        settle(again);
        settle(reload);
        QVERIFY(!again.isCanceled());
        QCOMPARE(model.rowCount(), 5);
    }

    void recipesOfTheItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("recipePrice");
        QTest::newRow("quantity_in 0: the price itself") << "quantity 0" << 1 << 1000;
        // 1000 / 3 in integers is 333; the real quantity in the next row gives 1000 / 1.5 =
        // 666.67, rounded to 667.
        QTest::newRow("integer quantity_in divides as integers") << "quantity 3" << 2 << 333;
        QTest::newRow("real quantity_in divides as reals, rounded") << "quantity 1.5" << 3 << 667;
        QTest::newRow("NULL quantity_in") << "quantity NULL" << 4 << 0;
        QTest::newRow("period starting now") << "starts now" << 5 << 1000;
        QTest::newRow("period ending now") << "ends now" << 6 << 1000;
        QTest::newRow("period as ISO text") << "period as text" << 7 << 1000;
        QTest::newRow("an unreadable bound leaves the side open") << "unreadable start" << 8 << 1000;
        QTest::newRow("oldest first") << "oldest" << 0 << 1000;
        // The price column of an unlisted recipe is a filler, since the case returns before
        // comparing it.
        QTest::newRow("ended a second ago") << "ended a second ago" << -1 << 0;
        QTest::newRow("starts in a second") << "starts in a second" << -1 << 0;
        QTest::newRow("deleted") << "deleted" << -1 << 0;
        QTest::newRow("inactive") << "inactive" << -1 << 0;
    }

    void recipesOfTheItem()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        // The model asks this function for the time, so the tests of the period's ends do not
        // depend on the clock.
        RecipeViewModel model([] { return now; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy named(&model, &RecipeViewModel::menuNameChanged);
        settle(model.update(10));
        QCOMPARE(named.count(), 1);
        QCOMPARE(model.menuName(), QStringLiteral("Пицца"));
        // Nine of the thirteen recipes: the deleted, the inactive, the ended and the not yet
        // started one fall out.
        QCOMPARE(model.rowCount(), 9);
        QStringList names;
        for (int i = 0; i < model.rowCount(); ++i)
            names << model.index(i, 0).data(RecipeViewModel::NameRole).toString();
        // indexOf() answers -1 for a missing name, the same value the data uses for it.
        QCOMPARE(names.indexOf(name), row);
        if (row < 0)
            return;
        const QModelIndex recipe = model.index(row, 0);
        QTEST(recipe.data(RecipeViewModel::RecipePriceRole).toInt(), "recipePrice");
        QCOMPARE(recipe.data(RecipeViewModel::MenuPriceRole).toInt(), 50000);
        QCOMPARE(recipe.data(RecipeViewModel::RecipeUuidRole).toString(), name);
        QCOMPARE(model.rowAt(row).id, recipe.data(RecipeViewModel::RecipeIdRole).toInt());
        // rowAt() and indexOf() must be each other's inverse for a listed recipe.
        QCOMPARE(model.indexOf(model.rowAt(row).id), recipe);
    }

    void recipesOfOtherItems()
    {
        RecipeViewModel model([] { return now; });
        settle(model.update(10));
        QSignalSpy named(&model, &RecipeViewModel::menuNameChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Every recipe outside its period: no rows, the item's name.
        settle(model.update(11));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.menuName(), QStringLiteral("Салат"));
        // No nomenclature, and an id that is no item: no rows and no name.
        for (const int id : {12, 999}) {
            settle(model.update(10));
            settle(model.update(id));
            QCOMPARE(model.rowCount(), 0);
            QCOMPARE(model.menuName(), QString());
        }
        // Five loads follow the spy: 11, 10, 12, 10 and 999. Each one changes the name, and each
        // one resets the rows.
        QCOMPARE(named.count(), 5);
        QCOMPARE(resets.count(), 5);
        // Outside the list rowAt() gives a record with id 0, which no recipe here has. The list is
        // empty by now, so row 0 is outside too.
        QCOMPARE(model.rowAt(-1).id, 0);
        QCOMPARE(model.rowAt(0).id, 0);
        // Id 1 exists in the table but is not among the rows.
        QVERIFY(!model.indexOf(1).isValid());
        QVERIFY(!model.data(model.index(0, 0), RecipeViewModel::NameRole).isValid());
    }

    void recipeLoadsFailOrGiveWayToTheLatestItem()
    {
        RecipeViewModel model([] { return now; });
        settle(model.update(10));
        const QFuture<void> first = model.update(11);
        const QFuture<void> second = model.update(10);
        settle(first);
        settle(second);
        // The first ends canceled, unless its rows were in place before the second was asked for.
        QFuture<void>(first).waitForFinished();
        QVERIFY(!second.isCanceled());
        QCOMPARE(model.menuName(), QStringLiteral("Пицца"));
        QCOMPARE(model.rowCount(), 9);

        QFuture<void> failed;
        QStringList texts;
        {
            Warnings warnings("RecipeViewModel");
            QVERIFY(exec(QStringLiteral("ALTER TABLE recipe RENAME TO recipe_away")));
            failed = model.update(11);
            settle(failed);
            QVERIFY(exec(QStringLiteral("ALTER TABLE recipe_away RENAME TO recipe")));
            texts = warnings.texts;
        }
        QVERIFY_THROWS_EXCEPTION(AppException, failed.waitForFinished());
        QCOMPARE(texts.size(), 1);
        // The rows and the name of menu 10 outlive the failed load of menu 11.
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.menuName(), QStringLiteral("Пицца"));
    }

private:
    PointDbFixture m_db;
    // The last recipe id given out by recipe().
    int m_recipes = 0;
};

// Runs on a QCoreApplication, as the models need an event loop but no windows. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestMenuChoices)
#include "tst_menuchoices.moc"
