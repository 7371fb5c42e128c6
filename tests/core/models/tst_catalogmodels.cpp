// The catalogue models (recipes, products, modifier groups and choices, menu categories), the
// marking check log and the promo images over a migrated point database.
#include "modeltestsupport.h"

#include "models/chzlogmodel.h"
#include "models/menucategoriesmodel.h"
#include "models/nomenclaturemodel.h"
#include "models/promoimagemodel.h"
#include "models/recipechangemodel.h"
#include "models/recipechangetomodel.h"
#include "models/recipemodel.h"
#include "shared/exceptions/appexception.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

using namespace TestSupport;

namespace {

QString secondsAgo(qint64 seconds)
{
    return QString::number(QDateTime::currentSecsSinceEpoch() - seconds);
}

} // namespace

class TestCatalogModels : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<PointDbFixture>();
        QVERIFY(m_db->isValid());
    }
    void cleanup() { m_db.reset(); }

    // Thousands of recipes share a few portion names: a load holds each name once.
    void recipeNamesHeldOncePerLoad()
    {
        QVERIFY(addRow("recipe", {{"id", 3}, {"uuid", "r3"}, {"name", "Порция"}}));
        QVERIFY(addRow("recipe", {{"id", 5}, {"uuid", "r5"}, {"name", "Порция"}}));
        RecipeModel model;
        QVERIFY(waitFor(model.update()));
        QCOMPARE(model.recipeById(5).name, QStringLiteral("Порция"));
        QVERIFY(model.recipeById(3).name.constData() == model.recipeById(5).name.constData());
    }

    void recipes()
    {
        QVERIFY(addRow("recipe", {{"id", 7}, {"uuid", "r7"}, {"name", "Большой"}, {"deleted_at", 1}}));
        QVERIFY(addRow("recipe", {{"id", 3}, {"uuid", "r3"}, {"nomenclature_id", 40}, {"is_default", 1},
                                  {"name", "Обычный"}, {"price", 25000}, {"quantity", 0.33}, {"active_from", 1700000000.9},
                                  {"active_to", "2024-05-01T00:00:00.000Z"}, {"created_at", "abc"},
                                  {"updated_at", 86400}, {"quantity_in", 2.5}, {"min_quantity_in", 0.5},
                                  {"step_quantity_in", 0.25}, {"process_description", "Взбить"}}));
        QVERIFY(addRow("recipe", {{"id", 5}, {"uuid", "r5"}, {"name", "Малый"}}));
        RecipeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Before the first load every lookup misses.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.recipeById(5).isValid());
        QCOMPARE(model.indexOfId(5), -1);

        QVERIFY(waitFor(model.update()));
        // Ascending id, deleted recipes included.
        QCOMPARE(roleColumn(model, 257), (QStringList{"3", "5", "7"}));
        QCOMPARE(model.indexOfId(7), 2);
        QCOMPARE(model.recipeById(5).name, QStringLiteral("Малый"));
        QVERIFY(!model.recipeById(0).isValid());
        QCOMPARE(model.recipeByUuid(QStringLiteral("r7")).id, 7);
        QVERIFY(!model.recipeByUuid(QStringLiteral("R7")).isValid());
        // The modifier view asks on the GUI thread; flows may ask from the pool.
        QFuture<Recipe> found = QtConcurrent::run([&model] { return model.recipeById(3); });
        QVERIFY(waitFor(found));
        QCOMPARE(found.result().price, 25000);

        checkRoleNames(model, {{257, "idRole"}, {258, "uuidRole"}, {259, "nomenclatureIdRole"}, {260, "isDefaultRole"},
                               {261, "nameRole"}, {262, "priceRole"}, {263, "quantityRole"}, {264, "activeFromRole"},
                               {265, "activeToRole"}, {266, "createdAtRole"}, {267, "updatedAtRole"},
                               {268, "deletedAtRole"}, {269, "quantityInRole"}, {270, "minQuantityInRole"},
                               {271, "stepQuantityInRole"}, {272, "processDescriptionRole"}});
        const QList<QPair<int, QVariant>> first{
            {258, QStringLiteral("r3")}, {259, 40}, {260, true}, {261, QStringLiteral("Обычный")}, {262, 25000},
            {263, 0.33}, {264, 1700000000.0}, {265, 1714521600.0}, {266, qint64(0)}, {267, qint64(86400)},
            {268, qint64(0)}, {269, 2.5}, {270, 0.5}, {271, 0.25}, {272, QStringLiteral("Взбить")}};
        for (const auto& [role, value] : first)
            QVERIFY2(model.data(model.index(0), role) == value, qPrintable(QString::number(role)));
        QCOMPARE(model.data(model.index(2), 268), QVariant(qint64(1)));

        // Every deleted recipe goes whatever the day count; the rows wait for the next load.
        QVERIFY(waitFor(model.removeOldEntity(30)));
        QCOMPARE(column("SELECT id FROM recipe ORDER BY id"), (QStringList{"3", "5"}));
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(waitFor(model.update()));
        QCOMPARE(model.rowCount(), 2);
        checkFailedLoadKeepsRows(model, QStringLiteral("recipe"), QStringLiteral("RECIPE"), QStringLiteral("RecipeModel"));
    }

    void products()
    {
        QVERIFY(addRow("nomenclature", {{"id", 2}, {"uuid", "n2"}, {"category_id", 9}, {"type", "goods"},
                                        {"name", "Пиво"}, {"description", "Светлое"}, {"created_at", 100},
                                        {"sale_specification", "keg_alcohol"}}));
        QVERIFY(addRow("nomenclature", {{"id", 1}, {"uuid", "n1"}, {"name", "Соль"}, {"deleted_at", 1}}));
        NomenclatureModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(model.update()));
        QCOMPARE(roleColumn(model, 259), (QStringList{"Соль", "Пиво"}));
        checkRoleNames(model, {{257, "idRole"}, {258, "uuidRole"}, {259, "nameRole"}, {260, "categoryIdRole"},
                               {261, "typeRole"}, {262, "descriptionRole"}, {263, "createdAtRole"}, {264, "deleteAtRole"}});
        const QModelIndex beer = model.index(1);
        QCOMPARE(model.data(beer, 258), QVariant(QStringLiteral("n2")));
        QCOMPARE(model.data(beer, 260), QVariant(9));
        QCOMPARE(model.data(beer, 261), QVariant(QStringLiteral("goods")));
        QCOMPARE(model.data(beer, 262), QVariant(QStringLiteral("Светлое")));
        QCOMPARE(model.data(beer, 263), QVariant(qint64(100)));
        QCOMPARE(model.data(beer, 264), QVariant(qint64(0)));
        QCOMPARE(model.data(model.index(0), 264), QVariant(qint64(1)));
        QVERIFY(model.rows().at(1).isKeg());

        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM nomenclature"), QStringList{"2"});
        checkFailedLoadKeepsRows(model, QStringLiteral("nomenclature"), QStringLiteral("NOMENCLATURE"),
                                 QStringLiteral("NomenclatureModel"));
    }

    void modifierGroupsAndChoices()
    {
        QVERIFY(execAll({"INSERT INTO recipe_change (id, uuid, nomenclature_id, is_active, name, type, created_at, "
                         "updated_at, deleted_at) VALUES "
                         "(4, '', 10, NULL, 'Соусы', 'add', 1, 2, NULL), "
                         "(2, '', 11, 0, 'Гарнир', 'change', NULL, NULL, NULL), "
                         "(6, 'g6', 12, 1, 'Удалена', 'add', 1, 1, 1)",
                         "INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_recipe_id, nomenclature_id, "
                         "is_sub_free, price, created_at, updated_at, deleted_at) VALUES "
                         "(9, 4, 3, 30, 1, 4500, 10, 20, NULL), (8, 2, 0, 31, 0, 0, NULL, NULL, 1)"}));
        RecipeChangeModel groups;
        RecipeChangeToModel choices;
        QAbstractItemModelTester groupTester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester choiceTester(&choices, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!groups.recipeChangeById(4).isValid());
        QVERIFY(!choices.recipeChangeToById(9).isValid());
        QVERIFY(waitFor(groups.update()));
        QVERIFY(waitFor(choices.update()));

        QCOMPARE(roleColumn(groups, 257), (QStringList{"2", "4", "6"}));
        QCOMPARE(groups.recipeChangeById(4).type, QStringLiteral("add"));
        QVERIFY(groups.recipeChangeById(4).is_active);
        QVERIFY(!groups.recipeChangeById(2).is_active);
        QVERIFY(!groups.recipeChangeById(5).isValid());
        // Two groups share the empty uuid: the later row answers.
        QCOMPARE(groups.recipeChangeByUuid(QString()).id, 4);
        QCOMPARE(groups.recipeChangeByUuid(QStringLiteral("g6")).id, 6);
        QVERIFY(!groups.recipeChangeByUuid(QStringLiteral("G6")).isValid());
        QCOMPARE(groups.recipeChangeAt(0).id, 2);
        QVERIFY(!groups.recipeChangeAt(3).isValid());
        QCOMPARE(groups.indexOfId(6), 2);
        QCOMPARE(groups.indexOfId(5), -1);
        checkRoleNames(groups, {{257, "idRole"}, {258, "uuidRole"}, {259, "priceRole"}, {260, "nameRole"},
                                {261, "createdAtRole"}, {262, "updatedAtRole"}});
        QVERIFY(!groups.data(groups.index(1), 259).isValid());
        QCOMPARE(groups.data(groups.index(1), 260), QVariant(QStringLiteral("Соусы")));
        QCOMPARE(groups.data(groups.index(1), 262), QVariant(qint64(2)));
        QCOMPARE(groups.data(groups.index(0), 261), QVariant(qint64(0)));

        QCOMPARE(roleColumn(choices, 257), (QStringList{"8", "9"}));
        const RecipeChangeTo choice = choices.recipeChangeToById(9);
        QVERIFY(choice.is_sub_free);
        QCOMPARE(choice.recipe_change_id, 4);
        QCOMPARE(choices.recipeChangeToAt(0).id, 8);
        QCOMPARE(choices.indexOfId(9), 1);
        checkRoleNames(choices, {{257, "idRole"}, {258, "priceRole"}, {259, "recipeChangeUuidRole"},
                                 {260, "nomenclatureIdRole"}, {261, "nomenclatureRecipeIdRole"}, {262, "createdAtRole"},
                                 {263, "updatedAtRole"}});
        const QModelIndex row = choices.index(1);
        QCOMPARE(choices.data(row, 258), QVariant(4500));
        QVERIFY(!choices.data(row, 259).isValid());
        QCOMPARE(choices.data(row, 260), QVariant(30));
        QCOMPARE(choices.data(row, 261), QVariant(3));
        QCOMPARE(choices.data(row, 262), QVariant(qint64(10)));

        // The day count changes nothing: every deleted row goes, the rows stay until the next load.
        QVERIFY(waitFor(groups.removeOldEntity(30)));
        QVERIFY(waitFor(choices.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM recipe_change ORDER BY id"), (QStringList{"2", "4"}));
        QCOMPARE(column("SELECT id FROM recipe_change_to"), QStringList{"9"});
        QCOMPARE(groups.rowCount(), 3);
        QVERIFY(groups.recipeChangeById(6).isValid());
        checkFailedLoadKeepsRows(choices, QStringLiteral("recipe_change_to"), QStringLiteral("RECIPECHANGETO"),
                                 QStringLiteral("RecipeChangeToModel"));
    }

    void choiceLookupsDuringReloadsFromPoolThreads()
    {
        // The money computations ask for groups and choices on pool threads while the tables reload.
        QVERIFY(execAll({"INSERT INTO recipe_change (id, uuid, name, type) VALUES (1, 'g1', 'Соусы', 'change')",
                         "INSERT INTO recipe_change_to (id, recipe_change_id, price) VALUES (1, 1, 100), (2, 1, 200)"}));
        RecipeChangeModel groups;
        RecipeChangeToModel choices;
        QVERIFY(waitFor(groups.update()));
        QVERIFY(waitFor(choices.update()));
        std::atomic<bool> stop = false;
        std::atomic<int> misses = 0;
        // The readers spin on threads of their own: on the global pool they would take every thread
        // of a machine with few cores, and the reloads they race with could never run.
        QThreadPool spinning;
        spinning.setMaxThreadCount(3);
        const auto halt = qScopeGuard([&] {
            stop = true;
            spinning.waitForDone();
        });
        QList<QFuture<void>> readers;
        for (int i = 0; i < 3; ++i)
            readers.append(QtConcurrent::run(&spinning, [&] {
                while (!stop) {
                    if (choices.recipeChangeToById(2).price != 200 || choices.recipeChangeToById(1).price != 100)
                        ++misses;
                    if (groups.recipeChangeById(1).type != QStringLiteral("change")
                        || groups.recipeChangeByUuid(QStringLiteral("g1")).id != 1)
                        ++misses;
                }
            }));
        for (int round = 0; round < 30; ++round) {
            QVERIFY(waitFor(groups.update()));
            QVERIFY(waitFor(choices.update()));
        }
        stop = true;
        for (QFuture<void>& reader : readers)
            QVERIFY(waitFor(reader));
        QCOMPARE(misses.load(), 0);
    }

    void menuCategories()
    {
        // Listed: with a menu row (even a deleted one) or a live child; ordered by position, unset
        // last by id. Left out: a deleted category, and a leaf with neither menu rows nor children.
        QVERIFY(execAll({"INSERT INTO menu_category (id, uuid, parent_id, name, icon, icon_color, background_color, "
                         "image, sort_position, created_at, updated_at, deleted_at) VALUES "
                         "(1, 'c1', NULL, 'Напитки', 'cup', '#111', '#222', 'c1.png', 2, 10, 20, NULL), "
                         "(2, 'c2', NULL, 'Старое', '', '', '', '', NULL, 1, 1, NULL), "
                         "(3, 'c3', NULL, 'Кухня', '', '', '', '', 5, 1, 1, NULL), "
                         "(4, 'c4', '3', 'Пустая', '', '', '', '', 1, 1, 1, NULL), "
                         "(5, 'c5', NULL, 'Удалена', '', '', '', '', 1, 1, 1, 1), "
                         "(6, 'c6', NULL, 'Прочее', '', '', '', '', NULL, 1, 1, NULL), "
                         "(7, 'c7', '1', 'Соки', '', '', '', '', 1, 1, 1, NULL), "
                         "(8, 'c8', '7', 'Свежие', '', '', '', '', 0, 1, 1, NULL), "
                         "(9, 'c9', NULL, 'Забыта', '', '', '', '', 1, 1, 1, 1)"}));
        // Menu rows by category; the one of category 2 is switched off and deleted.
        const QList<QPair<int, int>> menuRows{{1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 1}};
        for (const auto& [id, category] : menuRows)
            QVERIFY(addRow("menu", {{"id", id}, {"uuid", QStringLiteral("m%1").arg(id)}, {"category_id", category},
                                    {"name", "Позиция"}, {"is_active", category == 2 ? 0 : 1},
                                    {"deleted_at", category == 2 ? QVariant(1) : QVariant()}}));
        MenuCategoriesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.categoryById(1).id, 0);
        QVERIFY(waitFor(model.update()));
        QCOMPARE(roleColumn(model, 257), (QStringList{"8", "7", "1", "3", "2", "6"}));

        checkRoleNames(model, {{257, "menuId"}, {258, "menuUuid"}, {259, "parentId"}, {260, "name"}, {261, "image"},
                               {262, "icon"}, {263, "iconColor"}, {264, "backgroundColor"}, {265, "sortPosition"},
                               {266, "createdAt"}, {267, "updatedAt"}, {268, "deletedAt"}});
        const QModelIndex drinks = model.index(2);
        const QList<QPair<int, QVariant>> values{
            {258, QStringLiteral("c1")}, {259, 0}, {260, QStringLiteral("Напитки")}, {261, QStringLiteral("c1.png")},
            {262, QStringLiteral("cup")}, {263, QStringLiteral("#111")}, {264, QStringLiteral("#222")}, {265, 2},
            {266, qint64(10)}, {267, qint64(20)}, {268, qint64(0)}};
        for (const auto& [role, value] : values)
            QVERIFY2(model.data(drinks, role) == value, qPrintable(QString::number(role)));
        QCOMPARE(model.data(model.index(4), 265), QVariant(0));
        QCOMPARE(model.data(model.index(1), 259), QVariant(1));

        QCOMPARE(model.categoryById(7).name, QStringLiteral("Соки"));
        const MenuCategories missing = model.categoryById(4);
        QCOMPARE(missing.id, 0);
        QCOMPARE(missing.name, QString());
        QVERIFY(!missing.created_at.isValid());
        QCOMPARE(model.categoryAt(0).id, 8);
        QCOMPARE(model.categoryAt(6).id, 0);
        QCOMPARE(model.parentIdById(8), 7);
        QCOMPARE(model.parentIdById(4), 0);
        QCOMPARE(model.categoriesByParentId(0).size(), 4);
        QCOMPARE(model.categoriesByParentId(1).first().id, 7);
        QVERIFY(model.categoriesByParentId(2).isEmpty());
        // One pass down the rows: the grandchild listed before its parent is not found.
        QCOMPARE(model.descendantIds(1), QList<int>{7});
        QCOMPARE(model.descendantIds(7), QList<int>{8});
        QVERIFY(model.descendantIds(6).isEmpty());

        // The menu page filters the categories by parent through the role number.
        QSortFilterProxyModel roots;
        roots.setSourceModel(&model);
        roots.setFilterRole(MenuCategoriesModel::ParentIdRole);
        roots.setFilterFixedString(QStringLiteral("0"));
        QCOMPARE(roots.rowCount(), 4);

        // A deleted category that a menu row names stays; one that none names goes.
        QVERIFY(waitFor(model.removeOldEntity(30)));
        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM menu_category WHERE deleted_at IS NOT NULL"), QStringList{"5"});
        QCOMPARE(model.rowCount(), 6);
        checkFailedLoadKeepsRows(model, QStringLiteral("menu_category"), QStringLiteral("MENUCATEGORIES"),
                                 QStringLiteral("MenuCategoriesModel"));
    }

    void markingCheckLog()
    {
        ChzLogModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        checkRoleNames(model, {{257, "reqIdRole"}, {258, "reqTimestampRole"}, {259, "codeRole"}, {260, "isSyncRole"}});
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QVERIFY(model.update().isFinished());
        QCOMPARE(resets.size(), 1);

        // Written from a flow's worker: the reset still comes on the model's thread, and the model
        // stays empty.
        ModelLog log;
        const ChzLog entry(QStringLiteral("q1"), secondsAgo(60), QStringLiteral("010460"), QString(), QString());
        QFuture<void> first = QtConcurrent::run([&model, entry] { model.insert(entry).waitForFinished(); });
        QVERIFY(waitFor(first));
        first.waitForFinished();
        QCOMPARE(resets.size(), 2);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(column("SELECT code FROM chz_logs"), QStringList{"010460"});

        // The same request id again: the failure comes out of the future, unlogged, with no reset.
        QFuture<void> again = model.insert(entry);
        QVERIFY(waitFor(again));
        QVERIFY_THROWS_EXCEPTION(AppException, again.waitForFinished());
        QCOMPARE(resets.size(), 2);
        QCOMPARE(log.count(QStringLiteral("[MODEL][CHZLOG]")), 0);
    }

    void markingCheckLogPurge_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("kept");
        // "old" is two days back, "recent" a minute back, "nine" nine digits (sorts after any
        // ten-digit time as text), "ahead" a minute ahead.
        QTest::newRow("a day keeps the last 24 hours") << 1 << QStringList{"ahead", "nine", "recent"};
        QTest::newRow("zero days keeps only what lies ahead") << 0 << QStringList{"ahead", "nine"};
        QTest::newRow("three days keeps everything") << 3 << QStringList{"ahead", "nine", "old", "recent"};
    }

    void markingCheckLogPurge()
    {
        QFETCH(int, day);
        QFETCH(QStringList, kept);
        for (const auto& [id, time] : QList<QPair<QString, QString>>{{"old", secondsAgo(2 * 86400)},
                                                                    {"recent", secondsAgo(60)},
                                                                    {"nine", "999999999"},
                                                                    {"ahead", secondsAgo(-60)}})
            QVERIFY(addRow("chz_logs", {{"req_id", id}, {"req_timestamp", time}, {"code", "c"}, {"is_sync", 0}}));
        ChzLogModel model;
        QVERIFY(waitFor(model.removeOldEntity(day)));
        QCOMPARE(column("SELECT req_id FROM chz_logs ORDER BY req_id"), kept);
    }

    void markingCheckLogFailedPurge()
    {
        ChzLogModel model;
        QVERIFY(execAll({"DROP TABLE chz_logs"}));
        ModelLog log;
        QFuture<void> purge = model.removeOldEntity(30);
        QVERIFY(waitFor(purge));
        purge.waitForFinished();
        const QString prefix = QStringLiteral("[MODEL][CHZLOG] op=remove status=error msg=\"");
        QCOMPARE(log.count(prefix), 1);
        QCOMPARE(log.levelOf(prefix), 3);
        QCOMPARE(log.functionOf(prefix), QStringLiteral("ChzLogModel::removeOldEntity::<lambda_2>::operator ()"));
    }

    void promoImages()
    {
        PromoImageModel model;
        QSignalSpy updated(&model, &PromoImageModel::updated);
        QVERIFY(waitFor(model.update()));
        QTRY_COMPARE(updated.size(), 1);
        QCOMPARE(updated.takeFirst().at(0).toJsonObject(),
                 (QJsonObject{{QStringLiteral("promo_images"), QJsonArray()}}));

        QVERIFY(execAll({"INSERT INTO promo_image (uuid, name, is_active, image, is_order_screen, is_queue, start_at, "
                         "end_at, schedule, timeout, created_by, created_at, updated_at, deleted_at) VALUES "
                         "('p1', 'Акция', 0, 'a.png', 1, 0, '2024-05-01T10:00:00.500Z', NULL, '{\"days\":[1,2]}', 15, "
                         "'abc', '2024-05-01T09:00:00.000Z', '', '2024-06-01T00:00:00.000Z'), "
                         "('', 'Без uuid', 1, 'b.png', 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                         "('p3', 'Не для экрана', 1, 'c.png', 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                         "('p4', 'Список', 1, 'd.png', 1, 1, 'не дата', NULL, '[1]', NULL, '42', NULL, NULL, NULL), "
                         "('p5', 'Пусто', 1, 'e.png', 1, 1, NULL, NULL, '', NULL, NULL, NULL, NULL, NULL)"}));
        QVERIFY(waitFor(model.update()));
        QTRY_COMPARE(updated.size(), 1);
        const QJsonArray images = updated.takeFirst().at(0).toJsonObject().value(QStringLiteral("promo_images")).toArray();
        QCOMPARE(images.size(), 3);
        QJsonObject byUuid;
        for (const QJsonValue& image : images)
            byUuid.insert(image.toObject().value(QStringLiteral("uuid")).toString(), image);
        QCOMPARE(byUuid.keys(), (QStringList{"p1", "p4", "p5"}));

        const QJsonObject expected = QJsonDocument::fromJson(R"({
            "uuid": "p1", "name": "Акция", "is_active": false, "image": "a.png", "is_order_screen": true,
            "is_queue": false, "start_at": "2024-05-01T10:00:00Z", "end_at": "", "schedule": {"days": [1, 2]},
            "created_by": 0, "created_at": "2024-05-01T09:00:00Z", "updated_at": "",
            "deleted_at": "2024-06-01T00:00:00Z", "timeout": 15})").object();
        QCOMPARE(byUuid.value(QStringLiteral("p1")).toObject(), expected);
        const QJsonObject list = byUuid.value(QStringLiteral("p4")).toObject();
        QCOMPARE(list.value(QStringLiteral("schedule")).toObject(), QJsonObject());
        QCOMPARE(list.value(QStringLiteral("start_at")).toString(), QString());
        QCOMPARE(list.value(QStringLiteral("created_by")).toInt(), 42);
        QCOMPARE(byUuid.value(QStringLiteral("p5")).toObject().value(QStringLiteral("schedule")).toObject(), QJsonObject());

        // A failed read emits nothing and passes the failure on.
        QVERIFY(execAll({"DROP TABLE promo_image"}));
        QFuture<void> failed = model.update();
        QVERIFY(waitFor(failed));
        QVERIFY_THROWS_EXCEPTION(AppException, failed.waitForFinished());
        QCOMPARE(updated.size(), 0);
    }

private:
    std::unique_ptr<PointDbFixture> m_db;
};

QTEST_MAIN(TestCatalogModels)
#include "tst_catalogmodels.moc"
