/*
 * Drives the model behind the choice of modifiers for a dish: replacements, extras and ingredients
 * to leave out. The fixture catalogue is filled once. Most cases then follow one path: change the
 * catalogue where needed, build a Bench, load with filterByMenuId(), tap rows through setData()
 * and compare the rows and modItems(). Catalogue changes must come before the Bench, whose
 * environment reads its lists when it is built, and a scope guard undoes them for the cases that
 * follow. Rows, taps and modifications are written as short texts, which the helpers translate to
 * and from the model's roles.
 */
#include "appcore/envmathcorecontext.h"
#include "fixturerows.h"
#include "heldpool.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "pages/menu/models/recipechangeviewmodel.h"
#include "pointdbfixture.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <limits>
#include <memory>

using TestSupport::PointDbFixture;

// Lets LinePrice be a column of a test data table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LinePrice)

namespace {

// Creation time of the fixture rows, also used as a deletion time where a row needs to count as
// deleted.
const QString created = QStringLiteral("2026-12-16T08:00:00.000Z");

// Keeps the event loop running until the load ends, because its result is delivered through that
// loop. A timeout fails the test but returns from this helper alone.
void settle(const QFuture<void> &future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    // Delivers what was posted together with the end of the load, so that callers see the rows and
    // signals complete.
    QCoreApplication::processEvents();
}

// "type:name", the way the tables below name a row.
QString rowName(const QAbstractItemModel &model, int row)
{
    // The type is part of the name because one product can stand in several sections, as the
    // tomato does under "add" and "remove".
    const QModelIndex index = model.index(row, 0);
    return index.data(RecipeChangeViewModel::TypeRole).toString() + u':'
           + index.data(RecipeChangeViewModel::NameRole).toString();
}

// A name may end in "#k" for the k-th row of that name: a kept choice and a live one of one product.
int rowOf(const QAbstractItemModel &model, const QString &name)
{
    // "add:Фри#2" splits into the plain name and 2; without a mark the first row of the name is
    // meant.
    const qsizetype mark = name.lastIndexOf(u'#');
    const QString plain = mark < 0 ? name : name.left(mark);
    int wanted = mark < 0 ? 1 : name.mid(mark + 1).toInt();
    for (int row = 0; row < model.rowCount(); ++row) {
        // The count goes down only on a row with the right name, since && skips the decrement
        // otherwise. For "#2" the first match leaves 1 and the second reaches 0.
        if (rowName(model, row) == plain && --wanted == 0)
            return row;
    }
    // Also the answer when there are fewer rows of the name than the number asks for.
    return -1;
}

// "type:name|checked|quantity|maxStep", or "type:name|absent".
QString state(const QAbstractItemModel &model, const QString &name)
{
    // A row that is not there gets a text of its own, so that the tables can expect its absence
    // like a state.
    if (rowOf(model, name) < 0)
        return name + QStringLiteral("|absent");
    const QModelIndex index = model.index(rowOf(model, name), 0);
    // The name goes in as it was asked for, "#2" included, so the text can equal the expected one.
    // Quantities print without trailing zeros: 1, 2.5, 0.5.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(name, index.data(RecipeChangeViewModel::IsCheckedRole).toBool() ? QStringLiteral("1") : QStringLiteral("0"),
             QString::number(index.data(RecipeChangeViewModel::QuantityRole).toDouble()),
             index.data(RecipeChangeViewModel::MaxStepRole).toString());
}

// The state of each row the expected states name, in their order.
QStringList states(const QAbstractItemModel &model, const QStringList &expected)
{
    // Takes the name in front of the first "|" of each expected text and builds the actual state
    // for it. A failed comparison then shows expected and actual rows side by side, and rows not
    // named are not judged.
    QStringList got;
    for (const QString &row : expected)
        got << state(model, row.section(u'|', 0, 0));
    return got;
}

// The groups in the order the dialog shows them, "type" and group number for each run of rows.
QString sections(const QAbstractItemModel &model)
{
    // Collapses neighbouring rows of one group, so 13 rows become seven entries such as "change12
    // change14 add10". A group torn apart by another one would appear twice and so be noticed.
    QStringList runs;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QString run = index.data(RecipeChangeViewModel::TypeRole).toString()
                            + index.data(RecipeChangeViewModel::GroupNumberRole).toString();
        if (runs.isEmpty() || runs.constLast() != run)
            runs << run;
    }
    return runs.join(u' ');
}

// The modifications sent: "choice x quantity @ price", a left-out ingredient as "-nomenclature".
QStringList sent(const RecipeChangeViewModel &model)
{
    // Reduces each modification to a short text in the order sent: choice 102 taken twice at 7000
    // is "102x2@7000", and the left-out cucumber, nomenclature 6, is "-6".
    QStringList out;
    const QJsonArray items = model.modItems().value(QStringLiteral("modItems")).toArray();
    for (const QJsonValue &item : items) {
        const QJsonObject entry = item.toObject();
        // isRemoved has to decide, because remove_nomenclature_id is filled for a chosen extra as
        // well, for example with 2 for bacon.
        out << (entry.value(QStringLiteral("isRemoved")).toBool()
                    ? QStringLiteral("-%1").arg(entry.value(QStringLiteral("remove_nomenclature_id")).toInt())
                    : QStringLiteral("%1x%2@%3")
                          .arg(entry.value(QStringLiteral("recipeChangeToId")).toInt())
                          .arg(entry.value(QStringLiteral("qty")).toDouble())
                          .arg(entry.value(QStringLiteral("price")).toInt()));
    }
    return out;
}

} // namespace

// A burger (menu 1) with recipe 1 (yield 2, size 5) and recipe 2 (yield 0, size 0). Its groups, in
// the order the dialog shows them:
// - "Замена лука" (12): onion (4) replaced by red onion (1500) or jalapeño (by write-off: 4000 per
//   unit of the recipe's yield);
// - "Лук иначе" (14): onion replaced by potatoes (500); its onion row is the one above;
// - "Добавки" (10): multiple, at most 3 steps: cheese (5000, at most 2), bacon (7000), sauce of the
//   "Острый" semi-product (2000, 2500 and step 30 for size 5), tomato (900);
// - "Гарнир" (11): single, required: fries (0, at least 1), salad (1000, at least 1);
// - "Порция" (16): single, a group limit that single groups do not have: potatoes (300);
// then the removable cucumber (6) and tomato (7). Group 15 has no live, active choice.
// The line it5 holds cheese (1, at 50,00), bacon (2, at 65,00 when it was added), red onion in place of
// onion and no cucumber; its side dish was never chosen. The line it6 holds fries, red onion in place
// of onion and cheese; the line it7 fries, cheese ×2 and bacon: the extras' group full.
class TestRecipeChangeViewModel : public QObject
{
    Q_OBJECT

    bool row(const char *table, const QVariantMap &values)
    {
        return TestSupport::insertRow(m_db.database(), QString::fromLatin1(table), values, created);
    }

    bool exec(const QString &sql) { return TestSupport::execSql(m_db.database(), sql); }

    // Kept in one place because keptChoicesGoDownNotUp() compares a row's first change with this
    // text to decide on an extra check.
    static QString baconGoneStatement() { return QStringLiteral("UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 102"); }

    // Inserts a group that, unless `values` says otherwise, is active, applies to every dish, is
    // not required and allows a single choice.
    bool group(int id, const char *type, const char *name, const QVariantMap &values)
    {
        QVariantMap columns{{"id", id}, {"uuid", QStringLiteral("rc%1").arg(id)}, {"name", name}, {"type", type},
                            {"is_to_all", 1}, {"is_active", 1}, {"is_required", 0}, {"is_multiple", 0}};
        // insert() overwrites an existing key, so `values` wins over the defaults above.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            columns.insert(it.key(), it.value());
        return row("recipe_change", columns);
    }

    // Inserts a choice of a group. Its price is in kopecks, 5000 being shown as 50,00.
    bool choice(int id, int groupId, int nomenclatureId, int price, const QVariantMap &values = {})
    {
        // The sort position defaults to the id, so choices appear in the order of their ids unless
        // a test sets another.
        QVariantMap columns{{"id", id}, {"recipe_change_id", groupId}, {"nomenclature_id", nomenclatureId},
                            {"price", price}, {"is_active", 1}, {"by_writeoff", 0}, {"sort_position", id}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            columns.insert(it.key(), it.value());
        return row("recipe_change_to", columns);
    }

    // An environment with the lists the model looks records up in.
    struct Bench
    {
        // Builds the chain the model depends on, then fills the four lists of the environment and
        // makes the model active. A change to the catalogue made after this point is not in those
        // lists unless they are loaded again.
        Bench()
            : logic(&env), context(&env, &logic), math(&context), model(&env, &math)
        {
            // Loaded one after the other and settled, so that no lookup meets a half-filled list.
            for (EntityModel *list : std::initializer_list<EntityModel *>{&env.menuModel, &env.recipeModel,
                                                                          &env.recipeChangeModel, &env.recipeChangeToModel})
                settle(list->update());
            // An inactive model stores a request without reading, and the loads of the cases would
            // not finish.
            model.setActive(true);
        }
        // The order of these members matters: each one is handed pointers to members above it, and
        // destruction runs the other way, so the model goes before what it uses.
        AppEnv env;
        LogicService logic;
        EnvMathCoreContext context;
        MathCoreService math;
        RecipeChangeViewModel model;
    };

    // Runs "type:name|role|value" taps; answers setData's result and the dataChanged emitted of the last.
    static bool tap(RecipeChangeViewModel &model, const QString &op, QList<QList<QVariant>> *emitted = nullptr)
    {
        // The parts are row name, role word and value. A fourth part, such as "refused", is left
        // to the caller.
        const QStringList parts = op.split(u'|');
        const int row = rowOf(model, parts.at(0));
        // A tap on a missing row would test nothing, so the run is aborted. The data-driven cases
        // that change the catalogue check for the row first, to fail with a readable message
        // instead.
        if (row < 0)
            qFatal("no row %s", qPrintable(parts.at(0)));
        // Any word other than "quantity" and "checked" selects the name role, which a tap must not
        // be able to write.
        const int role = parts.at(1) == QLatin1String("quantity") ? RecipeChangeViewModel::QuantityRole
                         : parts.at(1) == QLatin1String("checked") ? RecipeChangeViewModel::IsCheckedRole
                                                                   : RecipeChangeViewModel::NameRole;
        // A check takes true for "1" and false otherwise. "nan" is spelled out so that the refusal
        // of a value that is no number can be tested.
        const QVariant value = role == RecipeChangeViewModel::IsCheckedRole ? QVariant(parts.at(2) == QLatin1String("1"))
                               : parts.at(2) == QLatin1String("nan") ? QVariant(std::numeric_limits<double>::quiet_NaN())
                                                                     : QVariant(parts.at(2).toDouble());
        // Set up directly before the write, so it records the signals of this tap alone.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const bool result = model.setData(model.index(row, 0), value, role);
        // The spy is itself a list of argument lists and is copied out before it goes out of
        // scope.
        if (emitted)
            *emitted = changed;
        return result;
    }

private slots:
    // Fills the catalogue described above the class and the stored modifiers of the lines it1 to
    // it7. Should a statement fail, Qt Test skips the cases.
    void initTestCase()
    {
        QVERIFY(m_db.isValid());
        const QVariant null;
        // Gives each product the uuid "n" plus its id; a stored modifier names the left-out
        // ingredient by that uuid, the cucumber being "n6".
        const auto goods = [this](int id, const char *name) {
            return row("nomenclature", {{"id", id}, {"uuid", QStringLiteral("n%1").arg(id)}, {"name", name},
                                        {"image", QStringLiteral("img%1.png").arg(id)}});
        };
        QVERIFY(goods(100, "Бургер") && goods(1, "Сыр") && goods(2, "Бекон") && goods(3, "Соус") && goods(4, "Лук")
                && goods(5, "Красный лук") && goods(6, "Огурец") && goods(7, "Томат") && goods(8, "Халапеньо")
                && goods(9, "Картофель") && goods(11, "Фри") && goods(12, "Салат"));
        QVERIFY(row("menu", {{"id", 1}, {"uuid", "m1"}, {"name", "Бургер"}, {"nomenclature_id", 100}, {"price", 45000},
                             {"is_active", 1}}));
        // The yield of 2 halves the write-off price of the jalapeño, 4000 / 2 = 2000, and size 5
        // selects the sauce's own price.
        QVERIFY(row("recipe", {{"id", 1}, {"uuid", "re1"}, {"name", "Классический"}, {"nomenclature_id", 100},
                               {"quantity_in", 2}, {"recipe_size_id", 5}, {"is_active", 1}}));
        // A yield of 0 leaves a write-off price nothing to divide by, and no size price belongs to
        // size 0.
        QVERIFY(row("recipe", {{"id", 2}, {"uuid", "re2"}, {"name", "Без выхода"}, {"nomenclature_id", 100},
                               {"quantity_in", 0}, {"recipe_size_id", 0}, {"is_active", 1}}));
        // Not a dish but the semi-product the sauce refers to; its name appears in brackets, "Соус
        // (Острый)".
        QVERIFY(row("recipe", {{"id", 30}, {"uuid", "re30"}, {"name", "Острый"}, {"nomenclature_id", 3}, {"is_active", 1}}));
        const auto ingredient = [this](int id, int recipeId, int nomenclatureId, double writeoff, int removable) {
            return row("recipe_item", {{"id", id}, {"recipe_id", recipeId}, {"nomenclature_id", nomenclatureId},
                                       {"quantity_writeoff", writeoff}, {"can_remove", removable}});
        };
        // In recipe 1 the cucumber and the tomato can be left out. The potatoes could be too, but
        // their row is deleted at once, so they must not appear among the removable rows.
        QVERIFY(ingredient(1, 1, 4, 0.5, 0) && ingredient(2, 1, 6, 0.1, 1) && ingredient(3, 1, 7, 0.1, 1)
                && ingredient(4, 1, 8, 1, 0) && ingredient(5, 2, 4, 0.5, 0) && ingredient(6, 2, 8, 1, 0)
                && ingredient(7, 1, 9, 0.1, 1) && exec("UPDATE recipe_item SET deleted_at = 'x' WHERE id = 7"));

        QVERIFY(group(12, "change", "Замена лука", {{"nomenclature_id", 4}, {"sort_position", 1}}));
        QVERIFY(choice(121, 12, 5, 1500) && choice(122, 12, 8, 4000, {{"by_writeoff", 1}}));
        // Replaces the same ingredient as group 12. The onion must still get one row, shared by
        // both groups.
        QVERIFY(group(14, "change", "Лук иначе", {{"nomenclature_id", 4}, {"sort_position", 2}}));
        QVERIFY(choice(141, 14, 9, 500));
        QVERIFY(group(10, "add", "Добавки", {{"is_multiple", 1}, {"max_steps", 3}, {"sort_position", 1}}));
        // The bounds differ on purpose: cheese has a most of its own, bacon has a null least and
        // no most, and the sauce has a step of 20 that the size row below overrides.
        QVERIFY(choice(101, 10, 1, 5000, {{"step_max", 2}}) && choice(102, 10, 2, 7000, {{"step_min", null}})
                && choice(103, 10, 3, 2000, {{"nomenclature_recipe_id", 30}, {"step_quantity", 20}})
                && choice(104, 10, 7, 900));
        // For size 5 this replaces the sauce's price 2000 with 2500 and its step 20 with 30.
        QVERIFY(row("recipe_change_to_size", {{"id", 1}, {"recipe_change_to_id", 103}, {"recipe_size_id", 5},
                                              {"price", 2500}, {"step_quantity", 30}}));
        // Required and single, so a new dish starts with one choice taken: the fries, first in
        // order.
        QVERIFY(group(11, "add", "Гарнир", {{"is_required", 1}, {"sort_position", 2}}));
        QVERIFY(choice(111, 11, 11, 0, {{"step_min", 1}}) && choice(112, 11, 12, 1000, {{"step_min", 1}}));
        // max_steps is set although the group is single; the row must show 999 and not 5.
        QVERIFY(group(16, "add", "Порция", {{"max_steps", 5}, {"sort_position", 3}}));
        QVERIFY(choice(161, 16, 9, 300));
        // Sorted before the other extras, so it would stand out at once if it were shown. Its two
        // choices are deleted and inactive.
        QVERIFY(group(15, "add", "Пусто", {{"sort_position", 0}}));
        QVERIFY(choice(151, 15, 1, 100, {{"deleted_at", created}}) && choice(152, 15, 2, 100, {{"is_active", 0}}));

        // The item being edited: bacon at 2.5, red onion in place of onion, no cucumber, fries; a
        // deleted cheese; potatoes of another item.
        const auto modifier = [this](int id, const char *item, const QVariantMap &values) {
            // A modifier counts once unless the row says otherwise. It names a choice of the
            // catalogue or, for a left-out ingredient, the product's uuid.
            QVariantMap columns{{"id", id}, {"uuid", QStringLiteral("rirc%1").arg(id)}, {"receipt_item_uuid", item}, {"quantity", 1}};
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                columns.insert(it.key(), it.value());
            return row("receipt_item_recipe_change", columns);
        };
        QVERIFY(modifier(1, "it1", {{"recipe_change_to_id", 102}, {"quantity", 2.5}}));
        QVERIFY(modifier(2, "it1", {{"recipe_change_to_id", 121}}));
        QVERIFY(modifier(3, "it1", {{"is_removed", 1}, {"removed_nomenclature_uuid", "n6"}}));
        QVERIFY(modifier(4, "it1", {{"recipe_change_to_id", 101}, {"deleted_at", created}}));
        QVERIFY(modifier(5, "it1", {{"recipe_change_to_id", 111}}));
        // 2.5 is not a whole number of steps, which the stepper case needs.
        QVERIFY(modifier(6, "it2", {{"recipe_change_to_id", 161}, {"quantity", 2.5}}));
        QVERIFY(modifier(7, "it3", {{"recipe_change_to_id", 111}}));
        QVERIFY(modifier(8, "it5", {{"recipe_change_to_id", 101}, {"base_price", 5000}}));
        // The stored price 6500 and step 15 differ from the live 7000, so the tests can tell
        // whether the line's terms or the catalogue's are sent.
        QVERIFY(modifier(9, "it5", {{"recipe_change_to_id", 102}, {"quantity", 2}, {"base_price", 6500},
                                    {"step_quantity", 15}}));
        QVERIFY(modifier(10, "it5", {{"recipe_change_to_id", 121}, {"base_price", 1500}}));
        QVERIFY(modifier(11, "it5", {{"is_removed", 1}, {"removed_nomenclature_uuid", "n6"}}));
        QVERIFY(modifier(12, "it6", {{"recipe_change_to_id", 111}, {"base_price", 0}}));
        QVERIFY(modifier(13, "it6", {{"recipe_change_to_id", 121}, {"base_price", 1500}}));
        QVERIFY(modifier(14, "it6", {{"recipe_change_to_id", 101}, {"base_price", 5000}}));
        // Cheese twice and bacon once make 3 steps, exactly the limit of the extras' group.
        QVERIFY(modifier(15, "it7", {{"recipe_change_to_id", 111}, {"base_price", 0}}));
        QVERIFY(modifier(16, "it7", {{"recipe_change_to_id", 101}, {"quantity", 2}, {"base_price", 5000}}));
        QVERIFY(modifier(17, "it7", {{"recipe_change_to_id", 102}, {"base_price", 7000}}));
    }

    // Loads the dish with recipe 1 and no line, and compares the complete list, so an additional,
    // missing or misplaced row fails too.
    void choicesOfANewItem()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy summary(&model, &RecipeChangeViewModel::summaryChanged);
        settle(model.filterByMenuId(1, 1));
        // One load announces the summary once, however many rows it brings.
        QCOMPARE(summary.count(), 1);
        QCOMPARE(model.itemName(), QStringLiteral("Бургер"));

        // Each text is the row's state followed by group number, price, quantity held by the line
        // at the start and, if so, "required". Names are unique here, so looking a row up by name
        // finds the row itself.
        QStringList rows;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex index = model.index(i, 0);
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(state(model, rowName(model, i)), index.data(RecipeChangeViewModel::GroupNumberRole).toString(),
                             index.data(RecipeChangeViewModel::PriceRole).toString(),
                             index.data(RecipeChangeViewModel::BeginQuantityRole).toString(),
                             index.data(RecipeChangeViewModel::IsRequiredRole).toBool() ? QStringLiteral("required")
                                                                                        : QString());
        }
        // One onion row for both groups that replace it; the group limit of the extras applies at
        // once; the required side dish starts chosen.
        QCOMPARE(rows, (QStringList{
                           "change:Лук|1|0|999|12|0|0|",
                           "change:Красный лук|0|0|999|12|1500|0|",
                           "change:Халапеньо|0|0|999|12|2000|0|",
                           "change:Картофель|0|0|999|14|500|0|",
                           "add:Сыр|0|0|2|10|5000|0|",
                           "add:Бекон|0|0|3|10|7000|0|",
                           "add:Соус (Острый)|0|0|3|10|2500|0|",
                           "add:Томат|0|0|3|10|900|0|",
                           "add:Фри|1|1|999|11|0|0|required",
                           "add:Салат|0|1|999|11|1000|0|required",
                           "add:Картофель|0|0|999|16|300|0|",
                           "remove:Огурец|1|0|0|-1|0|0|",
                           "remove:Томат|1|0|0|-1|0|0|",
                       }));
        // Its step is 30 and not 20, because the recipe's size has terms of its own.
        const QModelIndex sauce = model.index(rowOf(model, "add:Соус (Острый)"), 0);
        QCOMPARE(sauce.data(RecipeChangeViewModel::StepQuantityRole).toDouble(), 30.0);
        QCOMPARE(sauce.data(RecipeChangeViewModel::ImageRole).toString(), QStringLiteral("img3.png"));
        // The group travels as JSON text. It is compared byte by byte, so the order of the keys,
        // which QJsonObject sorts, counts as well.
        QCOMPARE(sauce.data(RecipeChangeViewModel::GroupNameRole).toByteArray(),
                 QByteArray(R"({"groupName":"Добавки","groupNumber":10,"maxSteps":3,"typeName":"add"})"));
        // Ingredients to leave out belong to no group: number -1, no name and no limit.
        const QModelIndex cucumber = model.index(rowOf(model, "remove:Огурец"), 0);
        QCOMPARE(cucumber.data(RecipeChangeViewModel::GroupNameRole).toByteArray(),
                 QByteArray(R"({"groupName":"","groupNumber":-1,"maxSteps":0,"typeName":"remove"})"));
        QVERIFY(cucumber.data(RecipeChangeViewModel::IsMultipleRole).toBool());
        // An empty text is expected and not a missing value, hence the comparison of variants.
        QCOMPARE(cucumber.data(RecipeChangeViewModel::IconRole), QVariant(QString()));
        QCOMPARE(cucumber.data(RecipeChangeViewModel::CreatedAtRole).toLongLong(), 0);
        QCOMPARE(cucumber.data(RecipeChangeViewModel::UpdatedAtRole).toLongLong(), 0);
        // Twenty roles are named; the numbers 0 and 21 past Qt::UserRole must answer nothing.
        QVERIFY(!cucumber.data(Qt::UserRole).isValid() && !cucumber.data(Qt::UserRole + 21).isValid());
        // Rows before the first and after the last give invalid indexes. data() is called with
        // them directly, since a view could do so too.
        QVERIFY(!model.data(cucumber.siblingAtRow(-1), RecipeChangeViewModel::NameRole).isValid());
        QVERIFY(!model.data(cucumber.siblingAtRow(model.rowCount()), RecipeChangeViewModel::NameRole).isValid());
        QCOMPARE(model.roleNames().size(), 20);
        // The fries chosen at the start already answer the required group.
        QCOMPARE(model.missingRequiredGroup(), QString());
    }

    // Line it1 is loaded without asking to edit it. What it stores and the catalogue still offers
    // must come back chosen, with the stored quantities.
    void choicesOfAnEditedItem()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        settle(model.filterByMenuId(1, 1, QStringLiteral("it1")));
        // Both rows of the replaced choice carry its quantity on the item; the onion is no longer chosen.
        QCOMPARE(state(model, "change:Лук"), QStringLiteral("change:Лук|0|1|999"));
        // The stored choice is the red onion of group 12; a stored replacement leaves the
        // ingredient it replaces unchecked.
        QCOMPARE(state(model, "change:Красный лук"), QStringLiteral("change:Красный лук|1|1|999"));
        // 2.5 of the group's 3 steps are taken by the bacon itself, so its own bound stays 3.
        QCOMPARE(state(model, "add:Бекон"), QStringLiteral("add:Бекон|1|2.5|3"));
        QCOMPARE(model.index(rowOf(model, "add:Бекон"), 0).data(RecipeChangeViewModel::BeginQuantityRole).toDouble(), 2.5);
        // The deleted cheese counts for nothing; the group has half a step of room.
        QCOMPARE(state(model, "add:Сыр"), QStringLiteral("add:Сыр|0|0|0"));
        QCOMPARE(state(model, "add:Фри"), QStringLiteral("add:Фри|1|1|999"));
        // Unchecked means left out. The tomato below, which the line does not mention, stays in
        // the dish.
        QCOMPARE(state(model, "remove:Огурец"), QStringLiteral("remove:Огурец|0|0|0"));
        QCOMPARE(state(model, "remove:Томат"), QStringLiteral("remove:Томат|1|0|0"));
    }

    // The menu changed since it5 was made, one way per row. Opened for editing, the line shows what it
    // holds, so that saving it untouched sends exactly its modifications; a new dish and a repeat of
    // the line take the live offer only, extras raised to their least and the side dish chosen.
    void whatTheLineHoldsAfterTheMenuChanged_data()
    {
        // The changes are SQL statements run before loading. `groups` is the order of the sections
        // and `modifications` is what saving without a tap would send.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("itemUuid");
        QTest::addColumn<bool>("editsItem");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("modifications");

        const QString shown = "change12 change14 add10 add11 add16 remove-1";
        // Bacon is sent at the live 7000 and not at the stored 6500, as its choice is still
        // offered.
        const QStringList held{"121x1@1500", "101x1@5000", "102x2@7000", "-6"};
        // With bacon no longer offered there is no live price, so the price stored on the line,
        // 6500, is sent.
        const QStringList heldWithoutBacon{"121x1@1500", "101x1@5000", "102x2@6500", "-6"};
        // Choosing the fries here would add a modification the line never had. Of the group's 3
        // steps cheese holds 1 and bacon 2, so neither can grow: their bounds are 1 and 2.
        QTest::newRow("editing: the side dish is not chosen for the waiter")
            << QStringList() << "it5" << true << QStringList{"add:Фри|0|1|999", "add:Сыр|1|1|1", "add:Бекон|1|2|2"}
            << shown << held;
        // The kept bacon stays in group 10, so the order of the sections does not change.
        QTest::newRow("editing: an extra's choice deleted")
            << QStringList{"UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 102"} << "it5" << true
            << QStringList{"add:Бекон|1|2|2", "add:Сыр|1|1|1", "add:Фри|0|1|999"} << shown << heldWithoutBacon;
        QTest::newRow("editing: an extra's choice made inactive")
            << QStringList{"UPDATE recipe_change_to SET is_active = 0 WHERE id = 102"} << "it5" << true
            << QStringList{"add:Бекон|1|2|2", "add:Сыр|1|1|1"} << shown << heldWithoutBacon;
        // With the group gone, its kept choices form a section after the live extras. The sauce
        // was not on the line and disappears.
        QTest::newRow("editing: the extras' group deleted")
            << QStringList{"UPDATE recipe_change SET deleted_at = 'x' WHERE id = 10"} << "it5" << true
            << QStringList{"add:Сыр|1|1|1", "add:Бекон|1|2|2", "add:Соус (Острый)|absent"}
            << "change12 change14 add11 add16 add10 remove-1" << heldWithoutBacon;
        // The group still exists but no longer applies to the dish, which must look the same as
        // its deletion.
        QTest::newRow("editing: the extras' group no longer for this dish")
            << QStringList{"UPDATE recipe_change SET is_to_all = 0 WHERE id = 10"} << "it5" << true
            << QStringList{"add:Сыр|1|1|1", "add:Бекон|1|2|2"} << "change12 change14 add11 add16 add10 remove-1"
            << heldWithoutBacon;
        // Raising the cheese to the new least of 2 would change the line without a tap, so its
        // quantity of 1 stands.
        QTest::newRow("editing: an extra below a least raised since")
            << QStringList{"UPDATE recipe_change_to SET step_min = 2 WHERE id = 101"} << "it5" << true
            << QStringList{"add:Сыр|1|1|1", "add:Бекон|1|2|2"} << shown << held;
        // The kept red onion is bounded by the 1 the line holds, not by the 999 of a live
        // replacement.
        QTest::newRow("editing: a replacement's choice deleted")
            << QStringList{"UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 121"} << "it5" << true
            << QStringList{"change:Лук|0|0|999", "change:Красный лук|1|1|1"} << shown << held;
        // Лук иначе replaces the same onion: the kept red onion stands there, in the onion's place.
        QTest::newRow("editing: the replacements' group deleted")
            << QStringList{"UPDATE recipe_change SET deleted_at = 'x' WHERE id = 12"} << "it5" << true
            << QStringList{"change:Лук|0|0|999", "change:Красный лук|1|1|1", "change:Халапеньо|absent"}
            << "change14 add10 add11 add16 remove-1" << held;
        // The cucumber stays listed as left out, because the line holds it so.
        QTest::newRow("editing: a left-out ingredient the recipe no longer lets go")
            << QStringList{"UPDATE recipe_item SET can_remove = 0 WHERE id = 2"} << "it5" << true
            << QStringList{"remove:Огурец|0|0|0", "remove:Томат|1|0|0"} << shown << held;

        // The same stored line without editing: a repeat is a new order, so what is no longer
        // offered is dropped and the required group is answered with the fries.
        QTest::newRow("a repeat: the deleted extra left out, the side dish chosen")
            << QStringList{"UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 102"} << "it5" << false
            << QStringList{"add:Бекон|absent", "add:Фри|1|1|999"} << shown
            << QStringList{"121x1@1500", "101x1@5000", "111x1@0", "-6"};
        // Stored as 1, the cheese comes back as 2, since a new order has to meet the current
        // least.
        QTest::newRow("a repeat: an extra raised to its least")
            << QStringList{"UPDATE recipe_change_to SET step_min = 2 WHERE id = 101"} << "it5" << false
            << QStringList{"add:Сыр|1|2|2"} << shown
            << QStringList{"121x1@1500", "101x2@5000", "102x2@7000", "111x1@0", "-6"};
        // The raised least shows in the quantity of the unchecked cheese, but an unchecked row is
        // not sent.
        QTest::newRow("a new dish: the live offer only")
            << QStringList{"UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 102",
                           "UPDATE recipe_change_to SET step_min = 2 WHERE id = 101"}
            << "" << false << QStringList{"add:Бекон|absent", "add:Сыр|0|2|2", "add:Фри|1|1|999"} << shown
            << QStringList{"111x1@0"};
    }

    void whatTheLineHoldsAfterTheMenuChanged()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, itemUuid);
        QFETCH(bool, editsItem);
        QFETCH(QStringList, rows);
        // The catalogue as the other tests know it, whatever this row leaves behind.
        const auto restore = qScopeGuard([this] {
            exec("UPDATE recipe_change_to SET deleted_at = NULL, is_active = 1 WHERE id IN (101, 102, 121)");
            exec("UPDATE recipe_change_to SET step_min = NULL WHERE id = 101");
            exec("UPDATE recipe_change SET deleted_at = NULL, is_to_all = 1 WHERE id IN (10, 12)");
            exec("UPDATE recipe_item SET can_remove = 1 WHERE id = 2");
        });
        // Run before the Bench is built, so that both its lists and the model's own reads see the
        // changed catalogue.
        for (const QString &change : changes)
            QVERIFY2(exec(change), qPrintable(change));
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The last argument tells an opened line from a repeat. With it the model also shows what
        // the line holds and the catalogue has dropped.
        settle(model.filterByMenuId(1, 1, itemUuid, RecipeChangeViewModel::defaultPriceInfo(), editsItem));
        // Nothing has been tapped, so these are the rows as loaded.
        QCOMPARE(states(model, rows), rows);
        QTEST(sections(model), "groups");
        QTEST(sent(model), "modifications");
        // Saving with the side dish unchosen is refused on an edited line, as before.
        QCOMPARE(model.missingRequiredGroup(), editsItem ? QStringLiteral("Гарнир") : QString());
    }

    // A choice the catalogue has dropped may be reduced or taken off but not raised above what the
    // line holds. Each row applies its changes to line it5 and then its taps; `accepted` is the
    // answer to the last tap.
    void keptChoicesGoDownNotUp_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("modifications");

        const QString baconGone = baconGoneStatement();
        const QString extrasGone = "UPDATE recipe_change SET deleted_at = 'x' WHERE id = 10";
        // Unchecking keeps the quantity in the row, so the bacon can be taken again with its 2; it
        // is merely no longer sent.
        QTest::newRow("a kept extra taken off")
            << QStringList{baconGone} << QStringList{"add:Бекон|checked|0"} << true << QStringList{"add:Бекон|0|2|2"}
            << QStringList{"121x1@1500", "101x1@5000", "-6"};
        // The price per step stays the line's 6500 at a smaller quantity too.
        QTest::newRow("a kept extra stepped down, at the line's price")
            << QStringList{baconGone} << QStringList{"add:Бекон|quantity|1"} << true << QStringList{"add:Бекон|1|1|2"}
            << QStringList{"121x1@1500", "101x1@5000", "102x1@6500", "-6"};
        // The line holds 2, so a request for 3 is refused and the row keeps its state.
        QTest::newRow("a kept extra not raised beyond the line")
            << QStringList{extrasGone} << QStringList{"add:Бекон|quantity|3"} << false << QStringList{"add:Бекон|1|2|2"}
            << QStringList{"121x1@1500", "101x1@5000", "102x2@6500", "-6"};
        // Taken off and on again the row returns to 0.5 and is not rounded to a whole step,
        // although its bound is 1.
        QTest::newRow("a kept half portion taken again stays a half")
            << QStringList{extrasGone, "UPDATE receipt_item_recipe_change SET quantity = 0.5 WHERE id = 9"}
            << QStringList{"add:Бекон|checked|0", "add:Бекон|checked|1"} << true << QStringList{"add:Бекон|1|0.5|1"}
            << QStringList{"121x1@1500", "101x1@5000", "102x0.5@6500", "-6"};
        // Choosing the ingredient itself sends nothing for the group: the dish is then as the
        // recipe has it.
        QTest::newRow("a kept replacement given up for the ingredient")
            << QStringList{"UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 121"}
            << QStringList{"change:Лук|checked|1"} << true << QStringList{"change:Лук|1|1|999", "change:Красный лук|0|0|1"}
            << QStringList{"101x1@5000", "102x2@7000", "-6"};
        // Once put back, the cucumber no longer appears among the modifications.
        QTest::newRow("a kept left-out ingredient put back")
            << QStringList{"UPDATE recipe_item SET can_remove = 0 WHERE id = 2"} << QStringList{"remove:Огурец|checked|1"}
            << true << QStringList{"remove:Огурец|1|1|0"} << QStringList{"121x1@1500", "101x1@5000", "102x2@7000"};
    }

    void keptChoicesGoDownNotUp()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, rows);
        // Also resets the quantity of stored modifier 9, the bacon of it5, which one row sets to a
        // half.
        const auto restore = qScopeGuard([this] {
            exec("UPDATE recipe_change_to SET deleted_at = NULL WHERE id IN (102, 121)");
            exec("UPDATE recipe_change SET deleted_at = NULL WHERE id = 10");
            exec("UPDATE recipe_item SET can_remove = 1 WHERE id = 2");
            exec("UPDATE receipt_item_recipe_change SET quantity = 2 WHERE id = 9");
        });
        for (const QString &change : changes)
            QVERIFY2(exec(change), qPrintable(change));
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle(model.filterByMenuId(1, 1, QStringLiteral("it5"), RecipeChangeViewModel::defaultPriceInfo(), true));
        // Checked before tapping, because tap() aborts the whole run on a missing row.
        for (const QString &op : taps)
            QVERIFY2(rowOf(model, op.section(u'|', 0, 0)) >= 0, qPrintable(op));
        // The first change identifies the rows in which bacon is the dropped choice. The check
        // comes before the taps, which would alter what is sent.
        if (changes.constFirst() == baconGoneStatement()) {
            // The bacon the line holds, sent as it was stored.
            const QJsonArray items = model.modItems().value(QStringLiteral("modItems")).toArray();
            // Third in the order sent, after the red onion and the cheese. The price 6500 and the
            // step 15 are both the stored ones.
            QCOMPARE(items.at(2).toObject(), (QJsonObject{{"qty", 2}, {"price", 6500}, {"recipeChangeToId", 102},
                                                          {"remove_nomenclature_recipe_id", 0}, {"remove_nomenclature_id", 2},
                                                          {"isRemoved", false}, {"stepQuantity", 15}}));
        }
        // These taps just lead up to the last one, whose answer is the one compared.
        for (int i = 0; i < taps.size() - 1; ++i)
            tap(model, taps.at(i));
        QTEST(tap(model, taps.constLast()), "accepted");
        QCOMPARE(states(model, rows), rows);
        QTEST(sent(model), "modifications");
    }

    // The back office re-created a choice of line it6, or its whole group, and deleted the old one: the
    // kept choice stands in the live group that takes its place, and that group's rules hold over it
    // and the live choices alike. "#1" is the live row of a product, "#2" the kept one.
    void keptAndLiveChoicesOfOneProduct_data()
    {
        // A re-created choice has a new id while the line still names the old one, so one product
        // can show twice. The modifications then tell by the id which of the two is chosen.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("editsItem");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("modifications");
        QTest::addColumn<QString>("missing");

        const QString shown = "change12 change14 add10 add11 add16 remove-1";
        // What line it6 holds: red onion, cheese and fries, each under its old choice id.
        const QStringList held{"121x1@1500", "101x1@5000", "111x1@0"};
        // A new choice 113 for the fries in the same group 11, while the old 111 is deleted.
        const QStringList friesAgain{"INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active,"
                                     " by_writeoff, step_min, sort_position, created_at) VALUES (113, 11, 11, 0, 1, 0, 1, 113, 'x')",
                                     "UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 111"};
        // A new group 17 of the same name with fries and salad. The old group is deleted, its
        // choices are not, and they must count as gone with it.
        const QStringList sideDishesAgain{
            "INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required, is_multiple, sort_position,"
            " created_at) VALUES (17, 'rc17', 'Гарнир', 'add', 1, 1, 1, 0, 2, 'x')",
            "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff, step_min,"
            " sort_position, created_at) VALUES (171, 17, 11, 0, 1, 0, 1, 1, 'x'), (172, 17, 12, 1000, 1, 0, 1, 2, 'x')",
            "UPDATE recipe_change SET deleted_at = 'x' WHERE id = 11"};
        const QStringList redOnionAgain{"INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active,"
                                        " by_writeoff, sort_position, created_at) VALUES (123, 12, 5, 1500, 1, 0, 123, 'x')",
                                        "UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 121"};
        // The new group 18 replaces the same onion and offers red onion alone, so the jalapeño is
        // gone with the old group.
        const QStringList onionGroupAgain{
            "INSERT INTO recipe_change (id, uuid, name, type, nomenclature_id, is_to_all, is_active, is_required, is_multiple,"
            " sort_position, created_at) VALUES (18, 'rc18', 'Замена лука', 'change', 4, 1, 1, 0, 0, 1, 'x')",
            "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff, sort_position,"
            " created_at) VALUES (181, 18, 5, 1500, 1, 0, 1, 'x')",
            "UPDATE recipe_change SET deleted_at = 'x' WHERE id = 12"};
        const QString onionGroupShown = "change18 change14 add10 add11 add16 remove-1";
        // Group 17 takes the place of 11 in the order, and the kept fries add no section of their
        // own.
        const QString sideDishesShown = "change12 change14 add10 add17 add16 remove-1";

        // The group allows one choice, so taking the live fries unchecks the kept ones and 113 is
        // sent in place of 111.
        QTest::newRow("a side dish re-created, the new one taken")
            << friesAgain << true << QStringList{"add:Фри#1|checked|1"}
            << QStringList{"add:Салат|0|0|999", "add:Фри#1|1|1|999", "add:Фри#2|0|0|1"} << shown
            << QStringList{"121x1@1500", "101x1@5000", "113x1@0"} << "";
        QTest::newRow("the side dishes re-created, the new fries taken")
            << sideDishesAgain << true << QStringList{"add:Фри#1|checked|1"}
            << QStringList{"add:Фри#1|1|1|999", "add:Салат|0|0|999", "add:Фри#2|0|0|1"} << sideDishesShown
            << QStringList{"121x1@1500", "101x1@5000", "171x1@0"} << "";
        // Another product of the new group pushes the kept fries out just as well.
        QTest::newRow("the side dishes re-created, the salad taken")
            << sideDishesAgain << true << QStringList{"add:Салат|checked|1"}
            << QStringList{"add:Фри#1|0|0|999", "add:Салат|1|1|999", "add:Фри#2|0|0|1"} << sideDishesShown
            << QStringList{"121x1@1500", "101x1@5000", "172x1@1000"} << "";
        // Without a tap the kept fries remain the chosen ones, and the old id 111 is sent again.
        QTest::newRow("the side dishes re-created, saved untouched")
            << sideDishesAgain << true << QStringList{}
            << QStringList{"add:Фри#1|0|1|999", "add:Салат|0|1|999", "add:Фри#2|1|1|1"} << sideDishesShown << held << "";
        // The tap is taken without effect: the kept fries are the only choice in a required group,
        // so they cannot be unchecked.
        QTest::newRow("the side dishes re-created, the kept fries answer the required group")
            << sideDishesAgain << true << QStringList{"add:Фри#2|checked|0"}
            << QStringList{"add:Фри#1|0|1|999", "add:Салат|0|1|999", "add:Фри#2|1|1|1"} << sideDishesShown << held << "";
        QTest::newRow("a replacement re-created, the new one taken")
            << redOnionAgain << true << QStringList{"change:Красный лук#1|checked|1"}
            << QStringList{"change:Лук|0|0|999", "change:Красный лук#1|1|1|999", "change:Красный лук#2|0|0|1"} << shown
            << QStringList{"123x1@1500", "101x1@5000", "111x1@0"} << "";
        // "change:Лук#2|absent" makes sure that the onion is not listed a second time for the kept
        // red onion.
        QTest::newRow("the replacements re-created, the new red onion taken")
            << onionGroupAgain << true << QStringList{"change:Красный лук#1|checked|1"}
            << QStringList{"change:Лук|0|0|999", "change:Лук#2|absent", "change:Красный лук#1|1|1|999",
                           "change:Красный лук#2|0|0|1"}
            << onionGroupShown << QStringList{"181x1@1500", "101x1@5000", "111x1@0"} << "";
        QTest::newRow("the replacements re-created, saved untouched")
            << onionGroupAgain << true << QStringList{}
            << QStringList{"change:Лук|0|0|999", "change:Лук#2|absent", "change:Красный лук#1|0|0|999",
                           "change:Красный лук#2|1|1|1"}
            << onionGroupShown << held << "";
        // The onion pushes out both red onions, live and kept, and the group sends nothing.
        QTest::newRow("the replacements re-created, the onion taken back")
            << onionGroupAgain << true << QStringList{"change:Лук|checked|1"}
            << QStringList{"change:Лук|1|1|999", "change:Красный лук#1|0|0|999", "change:Красный лук#2|0|0|1"}
            << onionGroupShown << QStringList{"101x1@5000", "111x1@0"} << "";

        QTest::newRow("guard: a side dish re-created, saved untouched")
            << friesAgain << true << QStringList{} << QStringList{"add:Фри#1|0|1|999", "add:Фри#2|1|1|1"} << shown << held
            << "";
        // Runs only the last statement of the list, so the fries are deleted without a successor
        // and have a single row.
        QTest::newRow("guard: the kept fries deleted, the salad taken")
            << QStringList{friesAgain.constLast()} << true << QStringList{"add:Салат|checked|1"}
            << QStringList{"add:Салат|1|1|999", "add:Фри|0|0|1"} << shown
            << QStringList{"121x1@1500", "101x1@5000", "112x1@1000"} << "";
        // The kept cheese holds 1 of the group's 3 steps and the live one takes 2, so nothing is
        // left for bacon. Both cheeses are sent, each under its own id.
        QTest::newRow("guard: a cheese re-created stands twice, the group's limit over both")
            << QStringList{"INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff,"
                           " step_max, sort_position, created_at) VALUES (105, 10, 1, 5000, 1, 0, 2, 105, 'x')",
                           "UPDATE recipe_change_to SET deleted_at = 'x' WHERE id = 101"}
            << true << QStringList{"add:Сыр#1|quantity|2"} << QStringList{"add:Сыр#1|1|2|2", "add:Сыр#2|1|1|1", "add:Бекон|0|0|0"}
            << shown << QStringList{"121x1@1500", "105x2@5000", "101x1@5000", "111x1@0"} << "";
        // A new dish has no stored choices, so the product stands once and the live fries, 171,
        // are chosen.
        QTest::newRow("guard: a new dish after the side dishes were re-created")
            << sideDishesAgain << false << QStringList{} << QStringList{"add:Фри|1|1|999", "add:Фри#2|absent", "add:Салат|0|1|999"}
            << sideDishesShown << QStringList{"171x1@0"} << "";
        // Re-created without the fries the line holds: the kept fries stand in it and answer it.
        const QStringList sideDishesWithoutFries{
            sideDishesAgain.at(0),
            "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff,"
            " step_min, sort_position, created_at) VALUES (172, 17, 12, 1000, 1, 0, 1, 2, 'x')",
            sideDishesAgain.at(2)};
        // The new group does not offer fries at all. The kept ones still count as its choice, so
        // nothing is missing.
        QTest::newRow("the side dishes re-created without the fries, saved untouched")
            << sideDishesWithoutFries << true << QStringList{} << QStringList{"add:Салат|0|1|999", "add:Фри|1|1|1"}
            << sideDishesShown << held << "";
        QTest::newRow("the side dishes re-created without the fries, the salad taken")
            << sideDishesWithoutFries << true << QStringList{"add:Салат|checked|1"}
            << QStringList{"add:Салат|1|1|999", "add:Фри|0|0|1"} << sideDishesShown
            << QStringList{"121x1@1500", "101x1@5000", "172x1@1000"} << "";
    }

    void keptAndLiveChoicesOfOneProduct()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, editsItem);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, rows);
        // Deletes the rows the changes insert, by their ids, and revives those they delete. A new
        // id used in the table has to be added here.
        const auto restore = qScopeGuard([this] {
            exec("DELETE FROM recipe_change_to WHERE id IN (105, 113, 123, 171, 172, 181)");
            exec("DELETE FROM recipe_change WHERE id IN (17, 18)");
            exec("UPDATE recipe_change_to SET deleted_at = NULL WHERE id IN (101, 111, 121)");
            exec("UPDATE recipe_change SET deleted_at = NULL WHERE id IN (11, 12)");
        });
        for (const QString &change : changes)
            QVERIFY2(exec(change), qPrintable(change));
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Without editing there is no line at all: the uuid is empty and the dish is a new one.
        settle(model.filterByMenuId(1, 1, editsItem ? QStringLiteral("it6") : QString(),
                                    RecipeChangeViewModel::defaultPriceInfo(), editsItem));
        for (const QString &op : taps) {
            QVERIFY2(rowOf(model, op.section(u'|', 0, 0)) >= 0, qPrintable(op));
            // Every tap of this table must be accepted, even one without effect.
            QVERIFY2(tap(model, op), qPrintable(op));
        }
        QCOMPARE(states(model, rows), rows);
        QTEST(sections(model), "groups");
        QTEST(sent(model), "modifications");
        QTEST(model.missingRequiredGroup(), "missing");
    }

    // The back office re-created a group of line it6 or it7 under the same name, of either kind, with
    // other choices or another limit, and deleted the old one. The kept choices stand in the group of
    // their group's name, before any other group that offers their product, and its rules count them:
    // one choice in a single-choice group, the limit of a multiple one, its required choice. A tap
    // ending in "|refused" expects the model to refuse it. "#1" is a product's first row, live.
    void keptChoicesStandInTheGroupReCreatedUnderTheirName_data()
    {
        // An element of `changes` may hold several statements separated by semicolons. `missing`
        // names the required group left unanswered, or is empty.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("itemUuid");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("modifications");
        QTest::addColumn<QString>("missing");

        // The modifications of it7, which keeps its three steps of extras even when the new limit
        // is lower.
        const QStringList fullExtras{"101x2@5000", "102x1@7000", "111x1@0"};
        // Another single-choice group that offers fries, listed before the side dishes, not required.
        const QString beerSnacks =
            "INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required, is_multiple, sort_position,"
            " created_at) VALUES (19, 'rc19', 'Закуски к пиву', 'add', 1, 1, 0, 0, 0, 'x');"
            "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff,"
            " sort_position, created_at) VALUES (191, 19, 11, 200, 1, 0, 1, 'x')";
        // Builds the statements that replace group 11 with a required group 17 of the given name,
        // kind and limit, offering fries and salad.
        const auto sideDishes = [](const char *name, int multiple, int limit) {
            return QStringLiteral("INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required,"
                                  " is_multiple, max_steps, sort_position, created_at)"
                                  " VALUES (17, 'rc17', '%1', 'add', 1, 1, 1, %2, %3, 2, 'x');"
                                  "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active,"
                                  " by_writeoff, step_min, sort_position, created_at)"
                                  " VALUES (171, 17, 11, 0, 1, 0, 1, 1, 'x'), (172, 17, 12, 1000, 1, 0, 1, 2, 'x');"
                                  "UPDATE recipe_change SET deleted_at = 'x' WHERE id = 11")
                .arg(QString::fromUtf8(name))
                .arg(multiple)
                .arg(limit);
        };
        // Replaces group 10 with a group 20 of the same name that offers cheese, bacon and tomato
        // but no sauce.
        const auto extras = [](int multiple, int limit) {
            return QStringLiteral("INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required,"
                                  " is_multiple, max_steps, sort_position, created_at)"
                                  " VALUES (20, 'rc20', 'Добавки', 'add', 1, 1, 0, %1, %2, 1, 'x');"
                                  "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active,"
                                  " by_writeoff, step_max, sort_position, created_at)"
                                  " VALUES (201, 20, 1, 5000, 1, 0, 2, 1, 'x'), (202, 20, 2, 7000, 1, 0, NULL, 2, 'x'),"
                                  " (204, 20, 7, 900, 1, 0, NULL, 3, 'x');"
                                  "UPDATE recipe_change SET deleted_at = 'x' WHERE id = 10")
                .arg(multiple)
                .arg(limit);
        };
        // The beer snacks have sort position 0 and so come first among the extras.
        const QString withSnacks = "change12 change14 add19 add10 add17 add16 remove-1";
        const QString sideDishesShown = "change12 change14 add10 add17 add16 remove-1";
        const QString extrasShown = "change12 change14 add20 add11 add16 remove-1";

        // Fries are offered by 19 and by 17. The kept ones go to 17 because it bears their old
        // group's name, though 19 comes first.
        QTest::newRow("two groups offer the kept fries, saved untouched")
            << QStringList{beerSnacks, sideDishes("Гарнир", 0, 0)} << "it6" << QStringList{}
            << QStringList{"add:Фри#1|0|0|999", "add:Фри#2|0|1|999", "add:Фри#3|1|1|1"} << withSnacks
            << QStringList{"121x1@1500", "101x1@5000", "111x1@0"} << "";
        QTest::newRow("two groups offer the kept fries, the side dishes' fries taken")
            << QStringList{beerSnacks, sideDishes("Гарнир", 0, 0)} << "it6" << QStringList{"add:Фри#2|checked|1"}
            << QStringList{"add:Фри#1|0|0|999", "add:Фри#2|1|1|999", "add:Фри#3|0|0|1"} << withSnacks
            << QStringList{"121x1@1500", "101x1@5000", "171x1@0"} << "";
        // The snacks are a group of their own, so choosing there leaves the kept fries alone, and
        // both 191 and 111 are sent.
        QTest::newRow("two groups offer the kept fries, the beer snack taken keeps the side dish")
            << QStringList{beerSnacks, sideDishes("Гарнир", 0, 0)} << "it6" << QStringList{"add:Фри#1|checked|1"}
            << QStringList{"add:Фри#1|1|1|999", "add:Фри#2|0|1|999", "add:Фри#3|1|1|1"} << withSnacks
            << QStringList{"121x1@1500", "191x1@200", "101x1@5000", "111x1@0"} << "";

        // The kept cheese already fills the limit of 1. Checking bacon is accepted but changes
        // nothing, unlike a quantity, which would be refused.
        QTest::newRow("the extras re-created with a lower limit: a new extra refused at it")
            << QStringList{extras(1, 1)} << "it6" << QStringList{"add:Бекон|checked|1"}
            << QStringList{"add:Сыр#1|0|0|0", "add:Бекон|0|0|0", "add:Сыр#2|1|1|1"} << extrasShown
            << QStringList{"121x1@1500", "101x1@5000", "111x1@0"} << "";
        // Taking the cheese off frees the one step for bacon. The cheese keeps its quantity of 1
        // but has the bound 0 while bacon holds the place.
        QTest::newRow("the extras re-created with a lower limit: the kept cheese taken off, bacon taken")
            << QStringList{extras(1, 1)} << "it6" << QStringList{"add:Сыр#2|checked|0", "add:Бекон|checked|1"}
            << QStringList{"add:Бекон|1|1|1", "add:Сыр#2|0|1|0"} << extrasShown
            << QStringList{"121x1@1500", "202x1@7000", "111x1@0"} << "";
        // The line holds 3 steps where 2 are allowed. Nothing is cut, but no row may rise: the
        // kept rows are bounded by what they hold and the live ones by 0.
        QTest::newRow("the extras re-created below what the line holds: no row goes up")
            << QStringList{extras(1, 2)} << "it7"
            << QStringList{"add:Томат|quantity|1|refused", "add:Сыр#1|quantity|1|refused", "add:Бекон#1|quantity|1|refused",
                           "add:Сыр#2|quantity|3|refused", "add:Бекон#2|quantity|2|refused", "add:Томат|checked|1"}
            << QStringList{"add:Сыр#1|0|0|0", "add:Бекон#1|0|0|0", "add:Томат|0|0|0", "add:Сыр#2|1|2|2", "add:Бекон#2|1|1|1"}
            << extrasShown << fullExtras << "";
        // One step less leaves 2 where 1 is allowed, so the group is still full and no live extra
        // gets in.
        QTest::newRow("the extras re-created below what the line holds: a kept cheese stepped down, still full")
            << QStringList{extras(1, 1)} << "it7"
            << QStringList{"add:Сыр#2|quantity|1", "add:Томат|checked|1", "add:Сыр#1|quantity|1|refused"}
            << QStringList{"add:Сыр#2|1|1|1", "add:Бекон#2|1|1|1", "add:Томат|0|0|0", "add:Сыр#1|0|0|0"} << extrasShown
            << QStringList{"101x1@5000", "102x1@7000", "111x1@0"} << "";
        QTest::newRow("the extras re-created below what the line holds, saved untouched")
            << QStringList{extras(1, 2)} << "it7" << QStringList{}
            << QStringList{"add:Сыр#2|1|2|2", "add:Бекон#2|1|1|1"} << extrasShown << fullExtras << "";

        // Kept fries and live fries make 2, the limit, so the salad can no longer be taken.
        QTest::newRow("the side dishes re-created as multiple choice: the limit counts the kept fries")
            << QStringList{sideDishes("Гарнир", 1, 2)} << "it6" << QStringList{"add:Фри#1|checked|1", "add:Салат|checked|1"}
            << QStringList{"add:Фри#1|1|1|1", "add:Салат|0|1|0", "add:Фри#2|1|1|1"} << sideDishesShown
            << QStringList{"121x1@1500", "101x1@5000", "171x1@0", "111x1@0"} << "";
        // In a single-choice group the one live choice replaces both kept extras, whatever their
        // quantities.
        QTest::newRow("the extras re-created as single choice: a live one takes the kept ones' place")
            << QStringList{extras(0, 0)} << "it7" << QStringList{"add:Томат|checked|1"}
            << QStringList{"add:Томат|1|1|999", "add:Сыр#2|0|0|2", "add:Бекон#2|0|0|1"} << extrasShown
            << QStringList{"204x1@900", "111x1@0"} << "";
        // Two kept extras stay chosen together in a single-choice group as long as nobody taps:
        // saving must not change the line.
        QTest::newRow("the extras re-created as single choice, saved untouched")
            << QStringList{extras(0, 0)} << "it7" << QStringList{}
            << QStringList{"add:Томат|0|0|999", "add:Сыр#2|1|2|2", "add:Бекон#2|1|1|1"} << extrasShown << fullExtras << "";

        // The name differs by one letter and the group has no fries, so neither name nor product
        // ties the kept fries to it. They stand in their old group 11 at the end and leave the new
        // one unanswered.
        QTest::newRow("guard: a required group new to the dish under another name, without the fries")
            << QStringList{sideDishes("Гарниры", 0, 0), "DELETE FROM recipe_change_to WHERE id = 171"} << "it6" << QStringList{}
            << QStringList{"add:Салат|0|1|999", "add:Фри|1|1|1"} << "change12 change14 add10 add17 add16 add11 remove-1"
            << QStringList{"121x1@1500", "101x1@5000", "111x1@0"} << "Гарниры";
        // The cheese's own most is 2, but the group's limit of 1 is the tighter one.
        QTest::newRow("guard: a new dish after the extras were re-created with a lower limit")
            << QStringList{extras(1, 1)} << "" << QStringList{} << QStringList{"add:Сыр|0|0|1", "add:Сыр#2|absent"}
            << extrasShown << QStringList{"111x1@0"} << "";
        // Only the required group gets a choice at the start, so its fries are taken and those of
        // the snacks are not.
        QTest::newRow("guard: a new dish beside two groups that offer fries")
            << QStringList{beerSnacks, sideDishes("Гарнир", 0, 0)} << "" << QStringList{}
            << QStringList{"add:Фри#1|0|0|999", "add:Фри#2|1|1|999", "add:Фри#3|absent"} << withSnacks
            << QStringList{"171x1@0"} << "";
    }

    void keptChoicesStandInTheGroupReCreatedUnderTheirName()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, itemUuid);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, rows);
        // Deletes by group number, which covers the choices inserted into 17, 19 and 20, and
        // revives the two old groups.
        const auto restore = qScopeGuard([this] {
            exec("DELETE FROM recipe_change_to WHERE recipe_change_id IN (17, 19, 20)");
            exec("DELETE FROM recipe_change WHERE id IN (17, 19, 20)");
            exec("UPDATE recipe_change SET deleted_at = NULL WHERE id IN (10, 11)");
        });
        for (const QString &change : changes) {
            // exec() gets one statement at a time, so the joined ones are split. No text inside
            // them may therefore contain a semicolon.
            for (const QString &statement : change.split(u';'))
                QVERIFY2(exec(statement), qPrintable(statement));
        }
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // In this table a named line is always opened for editing; no uuid means a new dish.
        const bool editsItem = !itemUuid.isEmpty();
        settle(model.filterByMenuId(1, 1, itemUuid, RecipeChangeViewModel::defaultPriceInfo(), editsItem));
        for (const QString &op : taps) {
            QVERIFY2(rowOf(model, op.section(u'|', 0, 0)) >= 0, qPrintable(op));
            // The answer must be true for a plain tap and false for one marked "refused", so the
            // two sides have to differ.
            QVERIFY2(tap(model, op) != op.endsWith(QLatin1String("|refused")), qPrintable(op));
        }
        QCOMPARE(states(model, rows), rows);
        QTEST(sections(model), "groups");
        QTEST(sent(model), "modifications");
        QTEST(model.missingRequiredGroup(), "missing");
    }

    // The same choices under another recipe: prices that depend on yield or size change, and so do
    // the ingredients offered for removal.
    void sizeAndWriteOffPricesFollowTheRecipe()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        // Recipe 2 has no yield: the write-off price has nothing to divide by; no size, no removable ingredient.
        settle(model.filterByMenuId(1, 2));
        const QModelIndex jalapeno = model.index(rowOf(model, "change:Халапеньо"), 0);
        // Priced 0 instead of dividing by the yield of 0, and the price text is then empty.
        QCOMPARE(jalapeno.data(RecipeChangeViewModel::PriceRole).toInt(), 0);
        QCOMPARE(jalapeno.data(RecipeChangeViewModel::PriceTextRole).toString(), QString());
        const QModelIndex sauce = model.index(rowOf(model, "add:Соус (Острый)"), 0);
        // Size 0 has no terms of its own, so the choice's price 2000 and step 20 apply.
        QCOMPARE(sauce.data(RecipeChangeViewModel::PriceRole).toInt(), 2000);
        QCOMPARE(sauce.data(RecipeChangeViewModel::StepQuantityRole).toDouble(), 20.0);
        QCOMPARE(rowOf(model, "remove:Огурец"), -1);
        // A recipe the environment does not hold: only the extras that apply to the item.
        settle(model.filterByMenuId(1, 77));
        // Without the recipe its ingredients are unknown, so there is no onion to replace.
        QCOMPARE(rowOf(model, "change:Лук"), -1);
        QVERIFY(rowOf(model, "add:Сыр") >= 0);
    }

    // Covers the text shown beside a choice: price times quantity, empty where nothing is charged.
    void priceTextOfAChoice()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        settle(model.filterByMenuId(1, 1));
        QVERIFY(tap(model, "add:Бекон|quantity|3"));
        const auto text = [&](const char *name) {
            return model.index(rowOf(model, name), 0).data(RecipeChangeViewModel::PriceTextRole).toString();
        };
        // Three steps of 7000 make 21000 kopecks.
        QCOMPARE(text("add:Бекон"), QStringLiteral("+210,00 Р"));
        // Not chosen and with quantity 0, the cheese shows the price of one step, so that the
        // waiter sees what it would cost.
        QCOMPARE(text("add:Сыр"), QStringLiteral("+50,00 Р"));
        QCOMPARE(text("change:Лук"), QString());
        QCOMPARE(text("remove:Огурец"), QString());
        // A replacement is priced for each unit of the item.
        settle(model.filterByMenuId(1, 1, QString(), LinePrice{45000, 0, 3.0}));
        // The third value of LinePrice is the quantity of the dish: 1500 for each of 3 units.
        QCOMPARE(text("change:Красный лук"), QStringLiteral("+45,00 Р"));
        // A new currency shows in the texts without another load.
        bench.env.currency.set(QStringLiteral("₸"));
        QCOMPARE(text("add:Сыр"), QStringLiteral("+50,00 ₸"));
    }

    // `announced` tells which rows the last tap reports as changed: "all" for the whole list,
    // "one" for the tapped row, "none" for no signal. `accepted` is the answer of setData(), which
    // is also true for taps that are ignored.
    void selectionRules_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QStringList>("rows");

        // Two of the 3 steps are taken, so one is free: cheese and bacon may go from 1 to 2, and
        // the sauce, not chosen, up to 1.
        QTest::newRow("the group limit lowers every choice's bound")
            << QStringList{"add:Сыр|quantity|1", "add:Бекон|quantity|1"} << true << "all"
            << QStringList{"add:Сыр|1|1|2", "add:Бекон|1|1|2", "add:Соус (Острый)|0|0|1"};
        // 2 + 1 fill the group. Each chosen row is bounded by what it has and the others by 0.
        QTest::newRow("a full group leaves no room to the unchosen")
            << QStringList{"add:Сыр|quantity|1", "add:Бекон|quantity|1", "add:Сыр|quantity|2"} << true << "all"
            << QStringList{"add:Сыр|1|2|2", "add:Бекон|1|1|1", "add:Соус (Острый)|0|0|0"};
        // 2 + 2 would be 4 of 3. The refusal announces the tapped row although its values stay, so
        // that a view reads the old quantity back.
        QTest::newRow("beyond the group limit is refused")
            << QStringList{"add:Сыр|quantity|2", "add:Бекон|quantity|2"} << false << "one"
            << QStringList{"add:Сыр|1|2|2", "add:Бекон|0|0|1"};
        // The group would have room for 3, but the cheese's own most is 2.
        QTest::newRow("beyond the choice's bound is refused")
            << QStringList{"add:Сыр|quantity|3"} << false << "one" << QStringList{"add:Сыр|0|0|2"};
        // The salad's least is 1; a half is refused and does not choose it.
        QTest::newRow("below the choice's least is refused")
            << QStringList{"add:Салат|quantity|0.5"} << false << "one" << QStringList{"add:Салат|0|1|999"};
        // Comparisons with a NaN are false, so it can slip through range checks written as "below"
        // or "above"; it must be refused all the same.
        QTest::newRow("not a number is refused")
            << QStringList{"add:Бекон|quantity|nan"} << false << "one" << QStringList{"add:Бекон|0|0|3"};
        // Replacements and ingredients have no stepper: the tap is accepted and has no effect.
        QTest::newRow("a quantity for a replacement is ignored")
            << QStringList{"change:Красный лук|quantity|2"} << true << "none" << QStringList{"change:Красный лук|0|0|999"};
        QTest::newRow("a quantity for an ingredient is ignored")
            << QStringList{"remove:Огурец|quantity|2"} << true << "none" << QStringList{"remove:Огурец|1|0|0"};
        // Taking the only choice away would leave the required group unanswered, by quantity 0
        // here and by unchecking in the next row.
        QTest::newRow("the last choice of a required group keeps its quantity")
            << QStringList{"add:Фри|quantity|0"} << true << "none" << QStringList{"add:Фри|1|1|999"};
        QTest::newRow("the last choice of a required group stays checked")
            << QStringList{"add:Фри|checked|0"} << true << "none" << QStringList{"add:Фри|1|1|999"};
        // Checking a choice in a full group is no error, just without effect, so nothing is
        // announced.
        QTest::newRow("a choice in a full group is ignored")
            << QStringList{"add:Сыр|quantity|2", "add:Бекон|quantity|1", "add:Соус (Острый)|checked|1"} << true << "none"
            << QStringList{"add:Соус (Острый)|0|0|0"};
        // The bacon remembers its 2 while unchecked. Meanwhile cheese takes 2 of the 3 steps, so
        // it comes back with 1.
        QTest::newRow("a choice taken again comes back as far as there is room")
            << QStringList{"add:Бекон|quantity|2", "add:Бекон|checked|0", "add:Сыр|quantity|2", "add:Бекон|checked|1"}
            << true << "all" << QStringList{"add:Бекон|1|1|1", "add:Сыр|1|2|2"};
        // Unchecked, the bacon does not count against the limit, and the cheese has its full bound
        // of 2 again.
        QTest::newRow("a choice put back keeps its quantity")
            << QStringList{"add:Бекон|quantity|2", "add:Бекон|checked|0"} << true << "all"
            << QStringList{"add:Бекон|0|2|3", "add:Сыр|0|0|2"};
        // The fries give way with quantity 0 even though their group is required, because the
        // salad answers it.
        QTest::newRow("single choice: checking takes the other's place")
            << QStringList{"add:Салат|checked|1"} << true << "all" << QStringList{"add:Фри|0|0|999", "add:Салат|1|1|999"};
        // A quantity alone is enough to choose the salad, and in a single group it may exceed 1.
        QTest::newRow("single choice: a quantity chooses and takes the other's place")
            << QStringList{"add:Салат|quantity|2"} << true << "all" << QStringList{"add:Фри|0|0|999", "add:Салат|1|2|999"};
        QTest::newRow("single choice: checking the chosen one again")
            << QStringList{"add:Фри|checked|1"} << true << "none" << QStringList{"add:Фри|1|1|999"};
        QTest::newRow("a replacement takes the ingredient's place")
            << QStringList{"change:Красный лук|checked|1"} << true << "all"
            << QStringList{"change:Лук|0|0|999", "change:Красный лук|1|1|999", "change:Халапеньо|0|0|999"};
        QTest::newRow("the chosen replacement again")
            << QStringList{"change:Красный лук|checked|1", "change:Красный лук|checked|1"} << true << "none"
            << QStringList{"change:Лук|0|0|999", "change:Красный лук|1|1|999"};
        // The onion is not checked again by itself: after this tap nothing in the group is chosen.
        QTest::newRow("a replacement taken back alone")
            << QStringList{"change:Красный лук|checked|1", "change:Красный лук|checked|0"} << true << "all"
            << QStringList{"change:Лук|0|0|999", "change:Красный лук|0|1|999"};
        QTest::newRow("an ingredient removed")
            << QStringList{"remove:Огурец|checked|0"} << true << "all" << QStringList{"remove:Огурец|0|0|0", "remove:Томат|1|0|0"};
        // A removable ingredient loads with quantity 0 and has 1 after being put back.
        QTest::newRow("an ingredient put back")
            << QStringList{"remove:Огурец|checked|0", "remove:Огурец|checked|1"} << true << "all"
            << QStringList{"remove:Огурец|1|1|0"};
        // Writing to a role that cannot be edited is accepted and changes nothing.
        QTest::newRow("another role")
            << QStringList{"add:Сыр|name|2"} << true << "none" << QStringList{"add:Сыр|0|0|2"};
    }

    void selectionRules()
    {
        QFETCH(QStringList, taps);
        QFETCH(QString, announced);
        QFETCH(QStringList, rows);
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle(model.filterByMenuId(1, 1));
        // Connected after the load, whose own announcement would otherwise be counted.
        QSignalSpy summary(&model, &RecipeChangeViewModel::summaryChanged);
        for (int i = 0; i < taps.size() - 1; ++i)
            tap(model, taps.at(i));
        QList<QList<QVariant>> emitted;
        // The earlier taps have announced the summary too, so the count before the last tap is the
        // baseline.
        const int before = int(summary.count());
        QTEST(tap(model, taps.constLast(), &emitted), "accepted");
        QCOMPARE(states(model, rows), rows);

        // The row the last tap was aimed at, which a single-row announcement must name.
        const int edited = rowOf(model, taps.constLast().section(u'|', 0, 0));
        if (announced == QLatin1String("none")) {
            QCOMPARE(emitted.size(), 0);
        } else {
            QCOMPARE(emitted.size(), 1);
            const bool all = announced == QLatin1String("all");
            // The two arguments are the first and the last changed index: rows 0 to rowCount() - 1
            // for "all", the tapped row twice for "one".
            QCOMPARE(emitted.first().at(0).toModelIndex().row(), all ? 0 : edited);
            QCOMPARE(emitted.first().at(1).toModelIndex().row(), all ? model.rowCount() - 1 : edited);
        }
        // Every announced change also announces the summary.
        QCOMPARE(summary.count() - before, emitted.size());
    }

    void rowsOutsideTheListAreNotWritten()
    {
        Bench bench;
        settle(bench.model.filterByMenuId(1, 1));
        QSignalSpy changed(&bench.model, &QAbstractItemModel::dataChanged);
        const QModelIndex first = bench.model.index(0, 0);
        // siblingAtRow() gives an invalid index for -1 and for rowCount(). setData() must refuse
        // both without a signal.
        QVERIFY(!bench.model.setData(first.siblingAtRow(-1), 1, RecipeChangeViewModel::QuantityRole));
        QVERIFY(!bench.model.setData(first.siblingAtRow(bench.model.rowCount()), true, RecipeChangeViewModel::IsCheckedRole));
        QCOMPARE(changed.count(), 0);
    }

    // `sent` holds the values written one after the other and `kept` the quantity the row shows
    // after each.
    void stepperStopsAtTheItemsQuantity_data()
    {
        QTest::addColumn<QString>("itemUuid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("sent");
        QTest::addColumn<QList<double>>("kept");
        // Starts at the stored 2.5. Down to 1.5 stops at the whole 2; up to 3 crosses 2.5 and
        // stops there; up to 3.5 stops at 3. On the way back 3 to 2 halts at 2.5 again, so the
        // line's own quantity can be reached from both sides.
        QTest::newRow("fractional quantity on the item")
            << "it2" << "add:Картофель" << QList<double>{1.5, 3, 3.5, 4, 3, 2, 1.5, 1} << QList<double>{2, 2.5, 3, 4, 3, 2.5, 2, 1};
        // A whole quantity puts no stop in between, and each value is kept as sent.
        QTest::newRow("whole quantity on the item") << "it3" << "add:Фри" << QList<double>{2, 3, 2} << QList<double>{2, 3, 2};
    }

    // The view's stepper sends the shown quantity plus or minus one.
    void stepperStopsAtTheItemsQuantity()
    {
        QFETCH(QString, itemUuid);
        QFETCH(QString, name);
        QFETCH(QList<double>, sent);
        QFETCH(QList<double>, kept);
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        settle(model.filterByMenuId(1, 1, itemUuid));
        const QModelIndex index = model.index(rowOf(model, name), 0);
        QList<double> got;
        for (const double value : sent) {
            // The index stays valid through the loop because an edit changes rows in place. Each
            // write is accepted even when the quantity kept is another one.
            QVERIFY(model.setData(index, value, RecipeChangeViewModel::QuantityRole));
            got << index.data(RecipeChangeViewModel::QuantityRole).toDouble();
        }
        QCOMPARE(got, kept);
    }

    // `modified` is the cost of the modifiers, `total` the price of the whole line and
    // `modifications` the number of entries sent. The values of LinePrice are the menu price, the
    // card's price and the quantity of the dish.
    void summaryAndModifications_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<LinePrice>("price");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("modified");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("modifications");
        const LinePrice plain = RecipeChangeViewModel::defaultPriceInfo();
        // The fries chosen at the start count as a modifier and cost nothing, so the text has no
        // sum.
        QTest::newRow("only the required side dish, free") << QStringList{} << plain << "1 модификатор" << 0 << 0 << 1;
        // Cheese is 2 × 5000 = 10000 regardless of the 2 dishes, while the card is 2 × 1000. With
        // the dishes at 2 × 45000 the total is 102000.
        QTest::newRow("an extra counts once for the line, the card per unit")
            << QStringList{"add:Сыр|quantity|2"} << LinePrice{45000, 1000, 2.0}
            << "2 модификатора +100,00 Р · Тех. карта +20,00 Р" << 10000 << 102000 << 2;
        // Unlike an extra, the red onion is multiplied by the quantity of the dish: 3 × 1500 =
        // 4500.
        QTest::newRow("a replacement counts for each unit of the item")
            << QStringList{"change:Красный лук|checked|1"} << LinePrice{0, 0, 3.0} << "2 модификатора +45,00 Р" << 4500
            << 4500 << 2;
        QTest::newRow("a removed ingredient is listed and costs nothing")
            << QStringList{"remove:Огурец|checked|0"} << plain << "2 модификатора" << 0 << 0 << 2;
        // The extra tomato and the left-out tomato are one product. The removal is sent and the
        // extra with its 900 is not, which leaves the fries and the removal.
        QTest::newRow("an extra that is a removed ingredient is not sent")
            << QStringList{"add:Томат|quantity|1", "remove:Томат|checked|0"} << plain << "2 модификатора" << 0 << 0 << 2;
        // 5000 + 7000 + 1500 = 13500; the removal and the fries are free. One, two and five also
        // cover the three Russian plural forms.
        QTest::newRow("five modifications")
            << QStringList{"add:Сыр|quantity|1", "add:Бекон|quantity|1", "change:Красный лук|checked|1", "remove:Огурец|checked|0"}
            << plain << "5 модификаторов +135,00 Р" << 13500 << 13500 << 5;
        // Half of 1 kopeck is rounded up to 1, not down to nothing.
        QTest::newRow("the card is rounded up to the kopeck")
            << QStringList{} << LinePrice{0, 1, 0.5} << "1 модификатор · Тех. карта +0,01 Р" << 0 << 1 << 1;
        QTest::newRow("an extra on the menu price")
            << QStringList{"add:Сыр|quantity|1"} << LinePrice{12000, 0, 1.0} << "2 модификатора +50,00 Р" << 5000 << 17000 << 2;
        // 3 × 1000 + 5000 = 8000 does not divide by 3. The price per unit is rounded up to 2667,
        // and 3 × 2667 = 8001.
        QTest::newRow("the total is one that whole unit prices reach")
            << QStringList{"add:Сыр|quantity|1"} << LinePrice{1000, 0, 3.0} << "2 модификатора +50,00 Р" << 5000 << 8001 << 2;
    }

    void summaryAndModifications()
    {
        QFETCH(QStringList, taps);
        QFETCH(LinePrice, price);
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        // An empty uuid makes it a new dish, so the price given here is the only thing that
        // differs before the taps.
        settle(model.filterByMenuId(1, 1, QString(), price));
        for (const QString &op : taps)
            QVERIFY(tap(model, op));
        QTEST(model.summaryText(), "summary");
        QTEST(model.modItemsTotal(), "modified");
        QTEST(model.totalPrice(), "total");
        // Cast to int because QTEST compares with a column of exactly that type.
        QTEST(int(model.modItems().value(QStringLiteral("modItems")).toArray().size()), "modifications");
    }

    // Checks the complete entries, key by key. They come in the order of the list, replacements,
    // extras and then removals, not in the order of the taps.
    void modificationsAsTheItemFlowsReadThem()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        settle(model.filterByMenuId(1, 1));
        QVERIFY(tap(model, "add:Соус (Острый)|quantity|2"));
        QVERIFY(tap(model, "remove:Огурец|checked|0"));
        QVERIFY(tap(model, "change:Халапеньо|checked|1"));
        const QJsonArray items = model.modItems().value(QStringLiteral("modItems")).toArray();
        QCOMPARE(items.size(), 4);
        // The price is the one after dividing by the yield, 2000 and not 4000.
        // remove_nomenclature_id holds the chosen product, the jalapeño, and not the onion.
        QCOMPARE(items.at(0).toObject(), (QJsonObject{{"qty", 1}, {"price", 2000}, {"recipeChangeToId", 122},
                                                      {"remove_nomenclature_recipe_id", 0}, {"remove_nomenclature_id", 8},
                                                      {"isRemoved", false}, {"stepQuantity", 0}}));
        // Carries recipe 30 of the semi-product, and the price and step of size 5.
        QCOMPARE(items.at(1).toObject(), (QJsonObject{{"qty", 2}, {"price", 2500}, {"recipeChangeToId", 103},
                                                      {"remove_nomenclature_recipe_id", 30}, {"remove_nomenclature_id", 3},
                                                      {"isRemoved", false}, {"stepQuantity", 30}}));
        // The fries were not tapped; they are the choice made at the start for the required group.
        QCOMPARE(items.at(2).toObject()[QLatin1String("recipeChangeToId")].toInt(), 111);
        // A removal has neither choice, quantity nor price; the product and the flag say it all.
        QCOMPARE(items.at(3).toObject(), (QJsonObject{{"qty", 0}, {"price", 0}, {"recipeChangeToId", 0},
                                                      {"remove_nomenclature_recipe_id", 0}, {"remove_nomenclature_id", 6},
                                                      {"isRemoved", true}, {"stepQuantity", 0}}));
        // An empty model: nothing chosen, nothing to pay.
        settle(model.filterByMenuId(1));
        // The array is present even when empty, so a reader finds the key in either case.
        QCOMPARE(model.modItems(), (QJsonObject{{"modItems", QJsonArray()}}));
        QCOMPARE(model.summaryText(), QStringLiteral("Без модификаторов"));
        QCOMPARE(model.totalPrice(), 0);
        QCOMPARE(model.missingRequiredGroup(), QString());
    }

    // Follows one model through an emptying request, two requests at once and a request while
    // hidden. The reset count goes up by one for each finished load and shows which of them really
    // ran.
    void clearingAndQueuedLoads()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        settle(model.filterByMenuId(1, 1));
        QSignalSpy summary(&model, &RecipeChangeViewModel::summaryChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // No recipe: the rows go, the name stays.
        settle(model.filterByMenuId(1));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.itemName(), QStringLiteral("Бургер"));
        QCOMPARE(resets.count(), 1);
        // Emptying the list announces the summary as a load does.
        QCOMPARE(summary.count(), 1);

        // A second request during a load waits for it and loads its own arguments after it.
        const QFuture<void> first = model.filterByMenuId(1, 2);
        // Asked before the first has ended. It must wait its turn and not cancel the first.
        const QFuture<void> second = model.filterByMenuId(1, 1, QStringLiteral("it1"));
        settle(first);
        settle(second);
        QVERIFY(!first.isCanceled() && !second.isCanceled());
        // One reset for the emptying and one for each of the two loads: a request that replaced
        // the other would give 2.
        QCOMPARE(resets.count(), 3);
        // The rows are those of the later request, which names the line it1.
        QCOMPARE(state(model, "add:Бекон"), QStringLiteral("add:Бекон|1|2.5|3"));

        // Hidden, the model only stores the request: the price moves, the summary is not announced.
        model.setActive(false);
        // Baseline for the check that a hidden model announces nothing.
        const int announced = int(summary.count());
        model.filterByMenuId(1, 1, QString(), LinePrice{10000, 0, 1.0});
        // Marks that a read is owed; it is made when the model becomes active.
        QVERIFY(model.isDirty());
        QCOMPARE(summary.count(), announced);
        // The new dish price 10000 already counts, together with the choices still standing from
        // it1: bacon 2.5 × 7000 = 17500 and red onion 1500.
        QCOMPARE(model.totalPrice(), 10000 + 17500 + 1500);
        model.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(resets.count(), 4, 20000);
        // The owed read has replaced the rows of it1: as a new dish it has no bacon.
        QCOMPARE(state(model, "add:Бекон"), QStringLiteral("add:Бекон|0|0|3"));
    }

    void tapsWaitForTheReadOfTheirRequest_data()
    {
        // `how` names the situation in which the second request is made; the case branches on it.
        QTest::addColumn<QString>("how");
        QTest::newRow("the same dish read again") << "again";
        QTest::newRow("a request queued behind another read") << "queued";
        QTest::newRow("asked while the page is hidden") << "hidden";
    }

    // Opening the dialog again reads the dish's choices again while the rows of the last opening
    // stand. Until the read asked for has replaced them a tap is refused: taken, it would be
    // overwritten by that read.
    void tapsWaitForTheReadOfTheirRequest()
    {
        QFETCH(QString, how);
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle(model.filterByMenuId(1, 1));
        QVERIFY(model.isReady());
        // Leaves a trace in the old rows that a new read wipes out, so it can be told which rows
        // are standing.
        QVERIFY(tap(model, "add:Салат|checked|1"));

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy readyChanges(&model, &RecipeChangeViewModel::readyChanged);
        // Notes the number of resets at the moment the model turns ready, which shows after which
        // read it did.
        QList<qsizetype> resetsWhenReady;
        connect(&model, &RecipeChangeViewModel::readyChanged, &model, [&] {
            if (model.isReady())
                resetsWhenReady << resets.count();
        });
        // The pool is held, so that no read lands before the taps below.
        TestSupport::HeldPool held;

        // Both branches come before the request under test: it then meets a hidden model, or a
        // read already under way for recipe 2.
        if (how == QLatin1String("hidden"))
            model.setActive(false);
        if (how == QLatin1String("queued"))
            model.filterByMenuId(1, 2);
        const QFuture<void> read = model.filterByMenuId(1, 1);
        // Readiness ends inside the call, before any event is processed, so no tap can slip in
        // between.
        QVERIFY(!model.isReady());
        // Two requests in the queued case still make one change, as the model was no longer ready
        // at the second.
        QCOMPARE(readyChanges.count(), 1);
        QList<QList<QVariant>> emitted;
        // Refused outright and without a signal, unlike a quantity out of bounds, which announces
        // its row.
        QVERIFY(!tap(model, "add:Фри|checked|1", &emitted));
        QVERIFY(!tap(model, "add:Бекон|quantity|1"));
        QCOMPARE(emitted.size(), 0);
        // The rows on show are still those of the first load, with the salad taken.
        QCOMPARE(state(model, "add:Салат"), QStringLiteral("add:Салат|1|1|999"));
        // From here on the held reads may run.
        held.release();

        if (how == QLatin1String("hidden")) {
            // Gives a hidden model the chance to read by mistake. It must wait until it is active
            // again, so the future is not waited for in this branch.
            QCoreApplication::processEvents();
            QVERIFY(!model.isReady());
            model.setActive(true);
            QTRY_VERIFY_WITH_TIMEOUT(model.isReady(), 20000);
        } else {
            settle(read);
        }
        QVERIFY(model.isReady());
        // Once to not ready and once back, with no flicker between two queued reads.
        QCOMPARE(readyChanges.count(), 2);
        // A read that started before the last request does not make the rows ready.
        QCOMPARE(resetsWhenReady, QList<qsizetype>{how == QLatin1String("queued") ? 2 : 1});
        // The new read brings the choices of a new dish, fries taken and salad not, so the salad
        // tapped before it is gone.
        QCOMPARE(state(model, "add:Фри"), QStringLiteral("add:Фри|1|1|999"));
        QCOMPARE(state(model, "add:Салат"), QStringLiteral("add:Салат|0|1|999"));
        QVERIFY(tap(model, "add:Салат|checked|1"));
        // Lets anything still pending arrive: a late read would undo the tap just made.
        QCoreApplication::processEvents();
        QCOMPARE(state(model, "add:Салат"), QStringLiteral("add:Салат|1|1|999"));
        QCOMPARE(state(model, "add:Фри"), QStringLiteral("add:Фри|0|0|999"));
    }

    void failedLoadKeepsTheChoices()
    {
        Bench bench;
        RecipeChangeViewModel &model = bench.model;
        settle(model.filterByMenuId(1, 1));
        QStringList warnings;
        // The sink writes to a local list, so it has to be removed before the function ends.
        setLogSink([&warnings](const QString &text, const QString &, const QString &function, int, int level) {
            if (function.startsWith(QLatin1String("RecipeChangeViewModel")) && level == LogLevel::Warning)
                warnings << text;
        });
        // The edited item's modifiers cannot be read after the groups were.
        QVERIFY(exec("ALTER TABLE receipt_item_recipe_change RENAME TO rirc_away"));
        // Asks for a line, which makes the model read the stored modifiers from the table that is
        // now away.
        const QFuture<void> load = model.filterByMenuId(1, 2, QStringLiteral("it1"));
        settle(load);
        // Removed as soon as the load is over, before the checks, which may leave the function
        // early.
        setLogSink({});
        QVERIFY(exec("ALTER TABLE rirc_away RENAME TO receipt_item_recipe_change"));
        QVERIFY_THROWS_EXCEPTION(AppException, QFuture<void>(load).waitForFinished());
        // One failed load gives one warning, tagged with the model and the operation.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().startsWith(QLatin1String("[VMODEL][RECIPECHANGE] op=load status=error msg=\"")));
        // The 13 rows of recipe 1 are still there.
        QCOMPARE(model.rowCount(), 13);
        QCOMPARE(model.itemName(), QStringLiteral("Бургер"));
        // They are not the rows asked for: not chosen from.
        QVERIFY(!model.isReady());
        // The rows belong to the earlier request, so a choice made in them would be taken for the
        // dish asked for last.
        QVERIFY(!tap(model, "add:Салат|checked|1"));
    }

private:
    // Created with the test object, so it is open before initTestCase() and is shared by the
    // cases.
    PointDbFixture m_db;
};

// Runs on a QCoreApplication, which gives the loads their event loop without a display. The
// include below brings in the meta-object code for the Q_OBJECT class declared in this source
// file.
QTEST_GUILESS_MAIN(TestRecipeChangeViewModel)
#include "tst_recipechangeviewmodel.moc"
