#include "modeltestsupport.h"

#include "models/discountmodel.h"
#include "models/discountstepmodel.h"
#include "models/menumodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

using namespace TestSupport;

namespace {

QList<int> menuIds(const MenuModel& model)
{
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), 257).toInt());
    return ids;
}

const char* const menuColumns = "INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, "
                                "is_free_price, sort_position, deleted_at, created_at, updated_at) VALUES ";

} // namespace

class TestMenuDiscountModels : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<PointDbFixture>();
        QVERIFY(m_db->isValid());
        QVERIFY(execAll({QString::fromLatin1(menuColumns)
                         + "(1, 'm1', 10, 'Чай', 9000, 0, 1, 0, 5, NULL, 1, 1), "
                           "(2, 'm2', 10, 'Кофе', 15000, 0, 1, 0, 99, NULL, 1, 1), "
                           "(3, 'm3', 11, 'Сок', 12000, 0, 1, 0, 5, NULL, 1, 1), "
                           "(4, 'm4', 11, 'Снят', 100, 0, 0, 0, 1, NULL, 1, 1), "
                           "(5, 'm5', 11, 'Удалён', 100, 0, 1, 0, 1, 1700000000, 1, 1), "
                           "(6, 'm6', 12, 'Суп', 30000, 1, 1, 0, 2, NULL, 1, 1)"}));
    }
    void cleanup() { m_db.reset(); }

    void menuLoadRolesAndLookup()
    {
        MenuModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Before the first load: the empty item with its full caps.
        QVERIFY(model.menuById(1).uuid().isEmpty());
        QCOMPARE(model.menuById(1).max_discount_percent(), 100.0);

        QVERIFY(waitFor(model.update()));
        // By position, equal positions by id; inactive and deleted items left out.
        QCOMPARE(menuIds(model), (QList<int>{6, 1, 3, 2}));
        QCOMPARE(model.menuById(3).name(), QStringLiteral("Сок"));
        QCOMPARE(model.menuById(6).price(), 30000);
        // A NULL cap reads as the full 100 %.
        QCOMPARE(model.menuById(6).max_discount_percent(), 100.0);
        for (int id : {4, 5, 0, 99})
            QVERIFY2(model.menuById(id).uuid().isEmpty(), qPrintable(QString::number(id)));

        // No role names of its own: the roles are reached by number.
        QVERIFY(!model.roleNames().contains(257));
        const QModelIndex soup = model.index(0);
        QCOMPARE(model.data(soup, 257), QVariant(6));
        QCOMPARE(model.data(soup, 258), QVariant(QStringLiteral("m6")));
        QCOMPARE(model.data(soup, 260), QVariant(12));
        QCOMPARE(model.data(soup, 261), QVariant(QStringLiteral("Суп")));
        QCOMPARE(model.data(soup, 264), QVariant(30000));
        QCOMPARE(model.data(soup, 265), QVariant(true));
        QCOMPARE(model.data(soup, 269), QVariant(2));
        QCOMPARE(model.data(soup, 273).toDateTime(), QDateTime::fromSecsSinceEpoch(1, Qt::UTC));
        QCOMPARE(model.data(soup, 275).metaType(), QMetaType::fromType<QDateTime>());
        QCOMPARE(model.data(soup, 289), QVariant(false));
        for (int role : {int(Qt::DisplayRole), 256, 267, 293})
            QVERIFY2(!model.data(soup, role).isValid(), qPrintable(QString::number(role)));
        QVERIFY(!model.data(model.index(4), 257).isValid());
    }

    // A load holds a text that repeats over its items once, and a reload takes the texts the held
    // items hold where they read the same, the changed ones as read; none of it counts as a change
    // of the item.
    void menuReloadKeepsTheHeldTexts()
    {
        QVERIFY(execAll({"UPDATE menu SET measurement = 'шт'"}));
        MenuModel model;
        QVERIFY(waitFor(model.update()));
        const Menu tea = model.menuById(1);
        QCOMPARE(tea.measurement(), QStringLiteral("шт"));
        QVERIFY(tea.measurement().constData() == model.menuById(2).measurement().constData());
        QVERIFY(execAll({"UPDATE menu SET name = 'Морс' WHERE id = 3"}));
        QVERIFY(waitFor(model.update()));
        const Menu reloaded = model.menuById(1);
        QCOMPARE(reloaded.name(), QStringLiteral("Чай"));
        QVERIFY(reloaded.name().constData() == tea.name().constData());
        QVERIFY(reloaded.uuid().constData() == tea.uuid().constData());
        QCOMPARE(reloaded.changed_mask(), quint64(0));
        QCOMPARE(model.menuById(3).name(), QStringLiteral("Морс"));
        QCOMPARE(model.menuById(3).changed_mask(), quint64(0));
    }

    void menuInsert_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::newRow("on the model's thread") << false;
        QTest::newRow("from a worker") << true;
    }

    void menuInsert()
    {
        QFETCH(bool, fromWorker);
        MenuModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(model.update()));
        auto store = [&model, fromWorker](const Menu& menu) {
            if (!fromWorker)
                return waitFor(model.insert(menu));
            QFuture<void> done = QtConcurrent::run([&model, menu] { model.insert(menu).waitForFinished(); });
            return waitFor(done);
        };

        // A held item changed: replaced in place, written to the table.
        Menu stopped = model.menuById(1);
        stopped.setIsStopped(true);
        stopped.setStoppedComment(QStringLiteral("закончился"));
        QVERIFY(store(stopped));
        QCOMPARE(menuIds(model), (QList<int>{6, 1, 3, 2}));
        QVERIFY(model.menuById(1).is_stopped());
        QCOMPARE(column("SELECT stopped_comment FROM menu WHERE id = 1"), QStringList{"закончился"});

        // A held item deleted: its row goes, the rows below move up and stay found.
        Menu deleted = model.menuById(1);
        deleted.setDeletedAt(QDateTime::currentDateTimeUtc());
        QVERIFY(store(deleted));
        QCOMPARE(menuIds(model), (QList<int>{6, 3, 2}));
        QVERIFY(model.menuById(1).uuid().isEmpty());
        QCOMPARE(model.menuById(2).name(), QStringLiteral("Кофе"));
        QCOMPARE(model.menuById(3).name(), QStringLiteral("Сок"));

        // An item not held goes last, whatever its state, until the next load.
        Menu fresh;
        fresh.setId(7);
        fresh.setUuid(QStringLiteral("m7"));
        fresh.setName(QStringLiteral("Новое"));
        fresh.setIsActive(false);
        QVERIFY(store(fresh));
        QCOMPARE(menuIds(model), (QList<int>{6, 3, 2, 7}));
        QCOMPARE(model.menuById(7).name(), QStringLiteral("Новое"));
        QVERIFY(waitFor(model.update()));
        QCOMPARE(menuIds(model), (QList<int>{6, 3, 2}));
    }

    void menuFailedWriteIsPassedOnAndChangesNothing()
    {
        MenuModel model;
        QVERIFY(waitFor(model.update()));
        QVERIFY(execAll({"DROP TABLE menu"}));
        ModelLog log;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        Menu changed = model.menuById(3);
        changed.setName(QStringLiteral("Не записан"));
        changed.setDeletedAt(QDateTime::currentDateTimeUtc());
        QFuture<void> write = QtConcurrent::run([&model, changed] { model.insert(changed).waitForFinished(); });
        QVERIFY(waitFor(write));
        QVERIFY_THROWS_EXCEPTION(AppException, write.waitForFinished());
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.menuById(3).name(), QStringLiteral("Сок"));
        QCOMPARE(log.count(QStringLiteral("[MODEL][MENU] op=save status=error msg=\"")), 1);
        QCOMPARE(log.functionOf(QStringLiteral("op=save")), QStringLiteral("MenuModel::insert::<lambda_2>::operator ()"));

        // A failed load keeps the rows and is not passed on.
        QFuture<void> load = model.update();
        QVERIFY(waitFor(load));
        load.waitForFinished();
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(log.count(QStringLiteral("[MODEL][MENU] op=load status=error msg=\"")), 1);
    }

    void menuPurge_data()
    {
        QTest::addColumn<QString>("receiptItems");
        QTest::addColumn<QStringList>("kept");
        const QStringList live{"1", "2", "3", "4", "6"};
        QTest::newRow("a deleted item nothing names goes") << QString() << live;
        QTest::newRow("a receipt item without an item holds nothing back") << QStringLiteral("NULL") << live;
        QTest::newRow("a deleted item a receipt item names stays")
            << QStringLiteral("5") << QStringList{"1", "2", "3", "4", "5", "6"};
    }

    void menuPurge()
    {
        QFETCH(QString, receiptItems);
        QFETCH(QStringList, kept);
        if (!receiptItems.isEmpty())
            QVERIFY(execAll({QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id) VALUES ('ri', 'r', %1)").arg(receiptItems)}));
        MenuModel model;
        for (int day : {0, 30})
            QVERIFY(waitFor(model.removeOldEntity(day)));
        QCOMPARE(column("SELECT id FROM menu ORDER BY id"), kept);
    }

    void discountRolesLookupsAndPurge()
    {
        QVERIFY(execAll({"INSERT INTO discount (id, uuid, type, name, percent, sum, description, entity, entity_io_type, "
                         "calc_type, `for`, is_active, is_default, is_steps, schedule, created_at, deleted_at) VALUES "
                         "(2, 'd2', 'simple', 'Десять', 1000, 0, 'описание', 'e', 'io', 'percent', 'receipt', 1, 1, 1, "
                         "'{}', 1700000000, NULL), "
                         "(1, 'd1', 'simple', 'Удалённая', 0, 15000, '', 'e', 'io', 'sum', 'receipt_item', 0, 0, 0, "
                         "'', 1, 1700000500), "
                         "(3, 'd3', 'simple', 'Брошенная', 0, 0, '', 'e', 'io', 'sum', 'receipt', 0, 0, 0, '', 1, 1)",
                         "INSERT INTO discount_step (id, discount_id, step, percent, up_amount, created_at, deleted_at) "
                         "VALUES (1, 2, 1, 500, 100000, 1700000000, NULL), (2, 2, 2, 700, 200000, NULL, 1)",
                         "INSERT INTO receipt_item (uuid, receipt_uuid, discount_id) VALUES ('ri', 'r', 1)"}));
        DiscountModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.discountById(2).isValid());
        QVERIFY(waitFor(model.update()));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.discountAt(0).id, 1);
        QCOMPARE(model.indexOfId(3), 2);
        QCOMPARE(model.indexOfId(9), -1);
        QVERIFY(!model.discountAt(3).isValid());
        // Deleted and inactive discounts are found like any other.
        QCOMPARE(model.discountById(1).name, QStringLiteral("Удалённая"));
        QVERIFY(!model.discountById(0).isValid());

        const QModelIndex ten = model.index(1);
        struct RoleCase { int role; QByteArray name; QVariant value; };
        const QList<RoleCase> roles{
            {257, "idRole", 2},
            {258, "typeRole", QStringLiteral("simple")},
            {259, "nameRole", QStringLiteral("Десять")},
            {260, "percentRole", 1000},
            {261, "sumRole", 0},
            {262, "descriptionRole", QStringLiteral("описание")},
            {263, "entityRole", QVariant()},
            {264, "entityIoTypeRole", QVariant()},
            {265, "calcTypeRole", QStringLiteral("percent")},
            {266, "forEntityRole", QStringLiteral("receipt")},
            {267, "isActiveRole", true},
            {268, "isDefaultRole", QVariant()},
            {269, "isStepsRole", QVariant()},
            {270, "createdAtRole", QVariant()},
            {271, "updatedAtRole", QVariant()},
            {272, "deletedAtRole", qint64(0)},
            {273, "scheduleRole", QStringLiteral("{}")},
        };
        QCOMPARE(model.roleNames().size(), roles.size());
        for (const RoleCase& role : roles) {
            QCOMPARE(model.roleNames().value(role.role), role.name);
            QVERIFY2(model.data(ten, role.role) == role.value, role.name.constData());
        }
        QCOMPARE(model.data(model.index(0), 272), QVariant(qint64(1700000500)));
        for (int role : {int(Qt::DisplayRole), 256, 274})
            QVERIFY(!model.data(ten, role).isValid());

        DiscountStepModel steps;
        QAbstractItemModelTester stepTester(&steps, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(steps.update()));
        QCOMPARE(steps.stepsByDiscountId(2).size(), 2);
        QCOMPARE(steps.discountStepById(2).percent, 700);
        QCOMPARE(steps.data(steps.index(0), 261), QVariant(100000));
        QCOMPARE(steps.data(steps.index(0), 262), QVariant(qint64(1700000000)));
        QCOMPARE(steps.data(steps.index(1), 262), QVariant(qint64(0)));
        QVERIFY(!steps.data(steps.index(0), 264).isValid());

        // Referenced discounts stay (by a receipt item, by a step); the purge leaves the rows until a load.
        QVERIFY(waitFor(model.removeOldEntity(30)));
        QVERIFY(waitFor(steps.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM discount ORDER BY id"), (QStringList{"1", "2"}));
        QCOMPARE(column("SELECT id FROM discount_step ORDER BY id"), QStringList{"1"});
        QCOMPARE(model.rowCount(), 3);
    }

    void lookupsFromPoolThreadsDuringReloadsAndInserts()
    {
        MenuModel menu;
        DiscountModel discounts;
        QVERIFY(execAll({"INSERT INTO discount (id, uuid, type, name, percent, sum, entity, entity_io_type, calc_type) "
                         "VALUES (1, 'd1', 'simple', 'Десять', 1000, 0, 'e', 'io', 'percent')"}));
        QVERIFY(waitFor(menu.update()));
        QVERIFY(waitFor(discounts.update()));
        std::atomic<bool> stop = false;
        std::atomic<int> misses = 0;
        // The readers spin on threads of their own: on the global pool they would take every thread
        // of a machine with few cores, and the reloads they race with could never run.
        QThreadPool spinning;
        spinning.setMaxThreadCount(4);
        const auto halt = qScopeGuard([&] {
            stop = true;
            spinning.waitForDone();
        });
        QList<QFuture<void>> readers;
        for (int i = 0; i < 3; ++i)
            readers.append(QtConcurrent::run(&spinning, [&] {
                while (!stop) {
                    // Every held id answers with its own item: row and index always match.
                    for (int id : {1, 2, 3, 6})
                        if (menu.menuById(id).id() != id)
                            ++misses;
                    if (discounts.discountById(1).name != QStringLiteral("Десять"))
                        ++misses;
                }
            }));
        QFuture<void> writer = QtConcurrent::run(&spinning, [&menu] {
            for (int round = 0; round < 20; ++round) {
                Menu tea = menu.menuById(1);
                tea.setIsFavorite(round % 2 == 0);
                menu.insert(tea).waitForFinished();
            }
        });
        for (int round = 0; round < 20; ++round) {
            QVERIFY(waitFor(menu.update()));
            QVERIFY(waitFor(discounts.update()));
        }
        QVERIFY(waitFor(writer));
        stop = true;
        for (QFuture<void>& reader : readers)
            QVERIFY(waitFor(reader));
        QCOMPARE(misses.load(), 0);
    }

private:
    std::unique_ptr<PointDbFixture> m_db;
};

QTEST_MAIN(TestMenuDiscountModels)
#include "tst_menudiscountmodels.moc"
