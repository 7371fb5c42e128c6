#include "fixturerows.h"
#include "modeltestsupport.h"

#include "models/barcodemodel.h"
#include "models/departmentmodel.h"
#include "models/financecategorymodel.h"
#include "models/kkttaskmodel.h"
#include "models/printertaskmodel.h"
#include "models/warehousewriteoffreasonmodel.h"
#include "models/hallmodel.h"
#include "models/kktpaymentobjectmodel.h"
#include "models/legalentitymodel.h"
#include "models/orderstatusmodel.h"
#include "models/paymenttypemodel.h"
#include "models/tablemodel.h"
#include "shared/exceptions/textexception.h"
#include "shared/markirovkaparser.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

using namespace TestSupport;

class TestReferenceModels : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<PointDbFixture>();
        QVERIFY(m_db->isValid());
    }
    void cleanup() { m_db.reset(); }

    void orderStatuses()
    {
        QVERIFY(addRow("order_status", {{"id", 3}, {"name", "ready"}, {"title", "Готов"}, {"color", "#0f0"}, {"is_active", 1}}));
        QVERIFY(addRow("order_status", {{"id", 1}, {"name", "new"}, {"title", "Новый"}, {"color", "#fff"}, {"is_active", 1}}));
        QVERIFY(addRow("order_status", {{"id", 2}, {"name", "old"}, {"title", "Старый"}, {"is_active", 0}}));
        QVERIFY(addRow("order_status", {{"id", 4}, {"name", ""}, {"title", "Без имени"}, {"is_active", 1}}));
        OrderStatusModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.orderStatusByName(QStringLiteral("new")).isValid());
        QVERIFY(waitFor(model.update()));
        QCOMPARE(roleColumn(model, 257), (QStringList{"new", "ready", ""}));
        QCOMPARE(model.orderStatusByName(QStringLiteral("ready")).title, QStringLiteral("Готов"));
        QVERIFY(!model.orderStatusByName(QStringLiteral("READY")).isValid());
        QVERIFY(!model.orderStatusByName(QStringLiteral("old")).isValid());
        QCOMPARE(model.orderStatusByName(QString()).id, 4);
        QCOMPARE(model.indexByName(QStringLiteral("ready")), 1);
        QCOMPARE(model.indexByName(QStringLiteral("x")), -1);
        QCOMPARE(model.firstActiveName(), QStringLiteral("new"));
        checkRoleNames(model, {{257, "nameRole"}, {258, "textRole"}, {259, "colorRole"}, {260, "activeRole"}});
        QCOMPARE(model.data(model.index(0), 258), QVariant(QStringLiteral("Новый")));
        QCOMPARE(model.data(model.index(0), 259), QVariant(QStringLiteral("#fff")));
        QCOMPARE(model.data(model.index(0), 260), QVariant(true));
        // Nothing is purged through it.
        QVERIFY(model.removeOldEntity(0).isFinished());
    }

    void tablesAndHalls()
    {
        QVERIFY(addRow("hall", {{"id", 1}, {"uuid", "h10"}, {"name", "Веранда"}, {"created_at", "2024-05-01T10:00:00.000Z"}}));
        QVERIFY(addRow("hall", {{"id", 2}, {"uuid", "h9"}, {"name", "Зал"}, {"created_at", 1714554000}})); // 09:00
        QVERIFY(addRow("hall", {{"id", 3}, {"uuid", "hnull"}, {"name", "Без даты"}, {"created_at", QVariant()}}));
        QVERIFY(addRow("hall", {{"id", 4}, {"uuid", "hgone"}, {"name", "Снесён"}, {"deleted_at", 1}}));
        QVERIFY(addRow("hall", {{"id", 5}, {"uuid", "hkept"}, {"name", "Со столом"}, {"deleted_at", 1}}));
        QVERIFY(addRow("table", {{"id", 1}, {"uuid", "t1"}, {"hall_uuid", "h9"}, {"name", "1"}, {"x", 1.5}, {"y", 2},
                                 {"width", 3}, {"height", 4}, {"shape", "circle"}, {"max_guests", 6}}));
        QVERIFY(addRow("table", {{"id", 2}, {"uuid", "t2"}, {"hall_uuid", QVariant()}, {"name", "2"}}));
        QVERIFY(addRow("table", {{"id", 3}, {"uuid", "tgone"}, {"hall_uuid", "hgone"}, {"name", "3"}, {"deleted_at", 1}}));
        QVERIFY(addRow("table", {{"id", 4}, {"uuid", "tkept"}, {"hall_uuid", "hkept"}, {"name", "4"}, {"deleted_at", 1}}));
        QVERIFY(addRow("order", {{"uuid", "o1"}, {"table_uuid", "tkept"}, {"deleted_at", 1}}));

        HallModel halls;
        TableModel tables;
        QAbstractItemModelTester hallTester(&halls, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tableTester(&tables, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(halls.firstUuid(), QString());
        QCOMPARE(halls.indexById(1), -1);
        QVERIFY(!tables.tableByUuid(QStringLiteral("t1")).isValid());
        QVERIFY(waitFor(halls.update()));
        QVERIFY(waitFor(tables.update()));

        // Oldest first, whether the time is text or seconds; no time at all comes first.
        QCOMPARE(roleColumn(halls, 258), (QStringList{"hnull", "h9", "h10"}));
        QCOMPARE(halls.firstUuid(), QStringLiteral("hnull"));
        QCOMPARE(halls.indexById(1), 2);
        QCOMPARE(halls.hallByUuid(QStringLiteral("h9")).name, QStringLiteral("Зал"));
        QVERIFY(!halls.hallByUuid(QStringLiteral("H9")).isValid());
        checkRoleNames(halls, {{257, "idRole"}, {258, "uuidRole"}, {259, "textRole"}});
        QCOMPARE(halls.data(halls.index(1), 259), QVariant(QStringLiteral("Зал")));

        QCOMPARE(tables.rowCount(), 2);
        const Table t1 = tables.tableByUuid(QStringLiteral("t1"));
        QCOMPARE(t1.hall_uuid, QStringLiteral("h9"));
        QVERIFY(!tables.tableByUuid(QStringLiteral("T1")).isValid());
        QVERIFY(!tables.tableByUuid(QStringLiteral("tgone")).isValid());
        checkRoleNames(tables, {{257, "idRole"}, {258, "uuidRole"}, {259, "hallUuidRole"}, {260, "nameRole"},
                                {261, "xRole"}, {262, "yRole"}, {263, "widthRole"}, {264, "heightRole"},
                                {265, "shapeRole"}, {266, "maxGuestRole"}});
        const int row = roleColumn(tables, 258).indexOf(QStringLiteral("t1"));
        QCOMPARE(tables.data(tables.index(row), 261), QVariant(1.5));
        QCOMPARE(tables.data(tables.index(row), 265), QVariant(QStringLiteral("circle")));
        QCOMPARE(tables.data(tables.index(row), 266), QVariant(6));
        QCOMPARE(tables.data(tables.index(1 - row), 259), QVariant(QString()));

        // A deleted table that an order names stays, and so does its deleted hall; a deleted table
        // nothing names goes, and its deleted hall goes right after it in the same pass.
        QVERIFY(waitFor(tables.removeOldEntity(30)));
        QVERIFY(waitFor(halls.removeOldEntity()));
        QCOMPARE(column("SELECT uuid FROM `table` ORDER BY uuid"), (QStringList{"t1", "t2", "tkept"}));
        QCOMPARE(column("SELECT uuid FROM hall ORDER BY uuid"), (QStringList{"h10", "h9", "hkept", "hnull"}));
    }

    void paymentTypes()
    {
        QVERIFY(addRow("payment_type", {{"id", 1}, {"type", "cash"}, {"name", "Наличные"}, {"is_active", 1},
                                        {"is_fiscal", 1}, {"icon", "cash.svg"}, {"created_at", 200}}));
        QVERIFY(addRow("payment_type", {{"id", 2}, {"type", "cashless"}, {"name", "Карта"}, {"is_active", 1},
                                        {"created_at", "1970-01-01T00:01:40.000Z"}}));
        QVERIFY(addRow("payment_type", {{"id", 3}, {"type", "cash"}, {"name", "Выключен"}, {"is_active", 0}}));
        QVERIFY(addRow("payment_type", {{"id", 4}, {"type", "cash"}, {"name", "Удалён"}, {"is_active", 1}, {"deleted_at", 1}}));
        QVERIFY(addRow("payment_type", {{"id", 5}, {"type", "cash"}, {"name", "Оплачен"}, {"is_active", 1}, {"deleted_at", 1}}));
        QVERIFY(addRow("receipt_payment", {{"uuid", "p"}, {"payment_type_id", 5}, {"receipt_uuid", "r"}}));
        PaymentTypeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.paymentTypes().isEmpty());
        QVERIFY(waitFor(model.update()));
        QCOMPARE(roleColumn(model, 259), (QStringList{"Карта", "Наличные"}));
        QCOMPARE(model.paymentTypes().size(), 2);
        QCOMPARE(model.paymentTypeAt(1).id, 1);
        QVERIFY(!model.paymentTypeAt(2).isValid());
        checkRoleNames(model, {{257, "idRole"}, {258, "typeRole"}, {259, "nameRole"}, {260, "isFiscalRole"},
                               {261, "iconRole"}, {262, "imageRole"}});
        QCOMPARE(model.data(model.index(1), 258), QVariant(QStringLiteral("cash")));
        QCOMPARE(model.data(model.index(1), 260), QVariant(true));
        QCOMPARE(model.data(model.index(1), 261), QVariant(QStringLiteral("cash.svg")));
        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM payment_type ORDER BY id"), (QStringList{"1", "2", "3", "5"}));
    }

    void legalEntities()
    {
        QVERIFY(addRow("legal_entity", {{"id", 2}, {"uuid", "le2"}, {"parent_id", 9}, {"type", "ooo"}, {"taxation", "osn"},
                                        {"name", "ООО Ромашка"}, {"reverse_name", "Ромашка ООО"}, {"inn", "7700"},
                                        {"kpp", "7701"}, {"legal_address", "Москва"}, {"post_address", "Москва, а/я"},
                                        {"created_at", 1700000000}}));
        QVERIFY(addRow("legal_entity", {{"id", 1}, {"uuid", "le1"}, {"name", "ИП"}}));
        QVERIFY(addRow("legal_entity", {{"id", 3}, {"uuid", "le3"}, {"name", "Закрыт"}, {"deleted_at", 1}}));
        QVERIFY(addRow("legal_entity", {{"id", 4}, {"uuid", "le4"}, {"name", "Продавал"}, {"deleted_at", 1}}));
        QVERIFY(addRow("receipt", {{"uuid", "r"}, {"order_uuid", "o"}, {"legal_entity_uuid", "le4"}}));
        LegalEntityModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.legalEntityByUuid(QStringLiteral("le1")).isValid());
        QVERIFY(waitFor(model.update()));
        QCOMPARE(roleColumn(model, 258), (QStringList{"le1", "le2"}));
        QCOMPARE(model.legalEntityByUuid(QStringLiteral("le2")).taxation, QStringLiteral("osn"));
        QVERIFY(!model.legalEntityByUuid(QStringLiteral("LE2")).isValid());
        QVERIFY(!model.legalEntityByUuid(QStringLiteral("le3")).isValid());
        QCOMPARE(model.legalEntityById(2).name, QStringLiteral("ООО Ромашка"));
        QCOMPARE(model.legalEntityAt(0).id, 1);
        QVERIFY(!model.legalEntityAt(2).isValid());
        QCOMPARE(model.indexById(2), 1);
        QCOMPARE(model.indexById(3), -1);

        checkRoleNames(model, {{257, "idRole"}, {258, "uuidRole"}, {259, "parentIdRole"}, {261, "taxationRole"},
                               {262, "reverseNameRole"}, {263, "nameRole"}, {264, "innRole"}, {265, "kppRole"},
                               {266, "legalAdressRole"}, {267, "postAdressRole"}, {268, "createdAtRole"},
                               {269, "updatedAtRole"}, {270, "deletedAtRole"}});
        const QModelIndex le2 = model.index(1);
        QVERIFY(!model.data(le2, 260).isValid());
        QCOMPARE(model.data(le2, 259), QVariant(9));
        QCOMPARE(model.data(le2, 262), QVariant(QStringLiteral("Ромашка ООО")));
        QCOMPARE(model.data(le2, 263), QVariant(QStringLiteral("ООО Ромашка")));
        QCOMPARE(model.data(le2, 267), QVariant(QStringLiteral("Москва, а/я")));
        QCOMPARE(model.data(le2, 268), QVariant(qint64(1700000000)));
        QCOMPARE(model.data(le2, 270), QVariant(qint64(0)));

        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(column("SELECT uuid FROM legal_entity ORDER BY uuid"), (QStringList{"le1", "le2", "le4"}));
    }

    void paymentObjects()
    {
        QVERIFY(addRow("kkt_payment_object", {{"id", 7}, {"system_code", "33"}, {"system_name", "ТМ"}, {"created_at", 60}}));
        QVERIFY(addRow("kkt_payment_object", {{"id", 5}, {"system_code", "31"}, {"system_name", "АТМ"}, {"name", "Маркированный"}}));
        KktPaymentObjectModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.paymentObject(5).isValid());
        QVERIFY(waitFor(model.update()));
        QCOMPARE(roleColumn(model, 257), (QStringList{"5", "7"}));
        QCOMPARE(model.paymentObject(7).system_code, 33);
        QVERIFY(!model.paymentObject(6).isValid());
        QVERIFY(!model.roleNames().contains(257));
        QCOMPARE(model.data(model.index(0), 258), QVariant(31));
        QCOMPARE(model.data(model.index(0), 260), QVariant(QStringLiteral("Маркированный")));
        QCOMPARE(model.data(model.index(1), 261).toDateTime(), QDateTime::fromSecsSinceEpoch(60, Qt::UTC));
        QVERIFY(!model.data(model.index(0), 263).isValid());
    }

    void barcodes_data()
    {
        QTest::addColumn<QByteArray>("scanned");
        QTest::addColumn<int>("id");
        QTest::newRow("13 digits") << QByteArray("4601234567890") << 1;
        QTest::newRow("with blanks and a line feed") << QByteArray(" 4601234567890\n") << 1;
        QTest::newRow("the 14-digit gtin") << QByteArray("04601234567890") << 1;
        QTest::newRow("weight code, other weight") << QByteArray("2212345099999") << 4;
        QTest::newRow("weight code of another product") << QByteArray("2254321000000") << 0;
        QTest::newRow("a plain code never finds a weight code") << QByteArray("12345000000") << 0;
        QTest::newRow("empty code") << QByteArray() << 0;
        QTest::newRow("blank code") << QByteArray("  ") << 0;
        QTest::newRow("weight code too short for a product") << QByteArray("2") << 0;
        QTest::newRow("deleted barcode") << QByteArray("4600000000777") << 0;
    }

    void barcodes()
    {
        QFETCH(QByteArray, scanned);
        QFETCH(int, id);
        // Barcode 1 is stored twice (ids 1 and 3, menus 10 and 3); an empty and a short weight barcode
        // must not catch empty or short scans.
        QVERIFY(addRow("barcode", {{"id", 1}, {"menu_id", 10}, {"barcode", "4601234567890"}, {"created_at", 100}}));
        QVERIFY(addRow("barcode", {{"id", 2}, {"menu_id", 5}, {"barcode", ""}}));
        QVERIFY(addRow("barcode", {{"id", 3}, {"menu_id", 3}, {"barcode", "4601234567890"},
                                   {"created_at", "1970-01-01T00:05:00.000Z"}}));
        QVERIFY(addRow("barcode", {{"id", 4}, {"menu_id", QVariant()}, {"barcode", "2212345000000"}, {"created_at", QVariant()}}));
        QVERIFY(addRow("barcode", {{"id", 5}, {"menu_id", 6}, {"barcode", "2"}}));
        QVERIFY(addRow("barcode", {{"id", 6}, {"menu_id", 7}, {"barcode", "4600000000777"}, {"deleted_at", 1}}));
        BarcodeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.barcodeByCode(MarkirovkaParser(scanned)).isValid());
        QVERIFY(waitFor(model.update()));

        // The lookup runs on a pool thread, as the add-item flow calls it.
        QFuture<Barcode> found = QtConcurrent::run([&model, scanned] { return model.barcodeByCode(MarkirovkaParser(scanned)); });
        QVERIFY(waitFor(found));
        QCOMPARE(found.result().id, id);

        QCOMPARE(roleColumn(model, 257), (QStringList{"1", "2", "4", "5"}));
        checkRoleNames(model, {{257, "idRole"}, {258, "menuIdRole"}, {259, "barcodeRole"}, {260, "createdAtRole"},
                               {261, "updatedAtRole"}, {262, "deletedAtRole"}});
        const QModelIndex merged = model.index(0);
        QCOMPARE(model.data(merged, 258), QVariant(10));
        QCOMPARE(model.data(merged, 259), QVariant(QByteArray("4601234567890")));
        QCOMPARE(model.data(merged, 260), QVariant(qint64(300)));
        QCOMPARE(model.data(merged, 262), QVariant(qint64(0)));
        QCOMPARE(model.data(model.index(2), 258), QVariant(0));
        QCOMPARE(model.data(model.index(2), 260), QVariant(qint64(0)));

        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM barcode ORDER BY id"), (QStringList{"1", "2", "3", "4", "5"}));
    }

    void departments()
    {
        QVERIFY(addRow("department", {{"id", 3}, {"name", "Кухня"}, {"created_at", 100}}));
        QVERIFY(addRow("department", {{"id", 1}, {"name", "Бар"}, {"deleted_at", 1700000000}}));
        QVERIFY(addRow("department", {{"id", 2}, {"name", "Склад"}, {"deleted_at", 1}}));
        QVERIFY(addRow("menu", {{"id", 1}, {"uuid", "m"}, {"name", "Снят"}, {"department_id", 1}, {"deleted_at", 1}}));
        QVERIFY(addRow("menu", {{"id", 2}, {"uuid", "m2"}, {"name", "Без цеха"}, {"department_id", QVariant()}}));
        DepartmentModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.departmentById(3).isValid());
        QVERIFY(!model.departmentAt(0).isValid());
        QVERIFY(waitFor(model.update()));
        // Deleted departments are rows like any other.
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.departmentById(1).name, QStringLiteral("Бар"));
        QCOMPARE(model.departmentById(3).name, QStringLiteral("Кухня"));
        QVERIFY(!model.departmentById(4).isValid());
        QVERIFY(!model.departmentAt(3).isValid());
        checkRoleNames(model, {{257, "idRole"}, {258, "nameRole"}, {259, "createdAtRole"}, {260, "updatedAtRole"},
                               {261, "deletedAtRole"}});
        const int bar = roleColumn(model, 257).indexOf(QStringLiteral("1"));
        QCOMPARE(model.departmentAt(bar).id, 1);
        QCOMPARE(model.data(model.index(bar), 261), QVariant(qint64(1700000000)));
        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM department ORDER BY id"), (QStringList{"1", "3"}));
    }

    void financeCategoriesAndWriteoffReasons()
    {
        QVERIFY(addRow("finance_category", {{"id", 1}, {"parent_id", 0}, {"name", "Инкассация"}, {"is_active", 1},
                                            {"allow_expense", 1}, {"allow_in_terminal", 1}}));
        QVERIFY(addRow("finance_category", {{"id", 2}, {"name", "Только в облаке"}, {"allow_in_terminal", 0}}));
        QVERIFY(addRow("finance_category", {{"id", 3}, {"name", "Удалена"}, {"allow_in_terminal", 1}, {"deleted_at", 1}}));
        QVERIFY(addRow("finance_category", {{"id", 4}, {"name", "В ходу"}, {"allow_in_terminal", 1}, {"deleted_at", 1}}));
        QVERIFY(addRow("shift_transaction", {{"uuid", "st"}, {"finance_category_id", 4}}));
        FinanceCategoryModel categories;
        QAbstractItemModelTester tester(&categories, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(categories.update()));
        QCOMPARE(roleColumn(categories, 257), QStringList{"1"});
        QCOMPARE(categories.financeCategoryById(1).name, QStringLiteral("Инкассация"));
        QVERIFY(!categories.financeCategoryById(2).isValid());
        checkRoleNames(categories, {{257, "idRole"}, {258, "parentIdRole"}, {259, "nameRole"}, {260, "isActiveRole"},
                                    {261, "allowReplenishmentRole"}, {262, "allowExpenseRole"},
                                    {263, "allowTransferRole"}, {264, "createdAtRole"}, {265, "updatedAtRole"},
                                    {266, "deletedAtRole"}});
        QCOMPARE(categories.data(categories.index(0), 262), QVariant(true));
        QCOMPARE(categories.data(categories.index(0), 261), QVariant(false));
        QVERIFY(waitFor(categories.removeOldEntity()));
        QCOMPARE(column("SELECT id FROM finance_category ORDER BY id"), (QStringList{"1", "2", "4"}));

        QVERIFY(addRow("warehouse_writeoff_reason", {{"id", 2}, {"uuid", "w2"}, {"name", "Порча"}, {"for_writeoff", 1},
                                                     {"for_receipt_item", 1}}));
        QVERIFY(addRow("warehouse_writeoff_reason", {{"id", 1}, {"uuid", "w1"}, {"name", "Бой"}, {"for_writeoff", 0}}));
        QVERIFY(addRow("warehouse_writeoff_reason", {{"id", 3}, {"uuid", "w3"}, {"name", "Старая"}, {"deleted_at", 1}}));
        WarehouseWriteoffReasonModel reasons;
        QAbstractItemModelTester reasonTester(&reasons, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(reasons.update()));
        QCOMPARE(roleColumn(reasons, 258), (QStringList{"w1", "w2"}));
        checkRoleNames(reasons, {{257, "idRole"}, {258, "uuidRole"}, {259, "nameRole"}, {260, "forWriteoffRole"},
                                 {261, "forReceiptItemRole"}});
        QCOMPARE(reasons.data(reasons.index(0), 260), QVariant(false));
        QCOMPARE(reasons.data(reasons.index(1), 261), QVariant(true));
    }

    void taskQueues()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(addRow("printer_task", {{"uuid", "p1"}, {"name", "check"}, {"status", "error"}, {"attempts", 3},
                                        {"updated_at", now - 10 * 86400}}));
        QVERIFY(addRow("printer_task", {{"uuid", "p2"}, {"status", "new"}, {"updated_at", now - 3600}}));
        QVERIFY(addRow("printer_task", {{"uuid", "p3"}, {"status", "error"}, {"is_completed", 1}, {"updated_at", now - 60}}));
        QVERIFY(addRow("printer_task", {{"uuid", "p4"}, {"status", ""}, {"updated_at", QVariant()}}));
        PrinterTaskModel prints;
        QAbstractItemModelTester printTester(&prints, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(prints.update()));
        QCOMPARE(roleColumn(prints, 257), (QStringList{"p3", "p2", "p1", "p4"}));
        QStringList failed;
        for (const PrinterTask& task : prints.failedTasks())
            failed.append(task.uuid());
        QCOMPARE(failed, (QStringList{"p1", "p4"}));
        QCOMPARE(prints.printerTaskByUuid(QStringLiteral("p1")).attempts(), 3);
        QVERIFY(prints.printerTaskByUuid(QStringLiteral("P1")).uuid().isEmpty());
        QCOMPARE(prints.roleNames().value(259), QByteArray("jsonTask"));
        QCOMPARE(prints.roleNames().size(), 13);
        QCOMPARE(prints.data(prints.index(2), 262), QVariant(3));
        QCOMPARE(prints.data(prints.index(2), 269), QVariant(now - 10 * 86400));
        QVERIFY(!prints.data(prints.index(2), 270).isValid());
        // By the age of the last change: a NULL time is never purged.
        QVERIFY(waitFor(prints.removeOldEntity(7)));
        QCOMPARE(column("SELECT uuid FROM printer_task ORDER BY uuid"), (QStringList{"p2", "p3", "p4"}));
        QVERIFY(waitFor(prints.removeOldEntity(-1)));
        QCOMPARE(column("SELECT uuid FROM printer_task ORDER BY uuid"), (QStringList{"p2", "p3", "p4"}));
        QVERIFY(waitFor(prints.removeOldEntity(0)));
        QCOMPARE(column("SELECT uuid FROM printer_task ORDER BY uuid"), QStringList{"p4"});

        QVERIFY(addRow("kkt_task_raw", {{"uuid", "k1"}, {"name", "Sell"}, {"updated_at", now - 60}}));
        QVERIFY(addRow("kkt_task_raw", {{"uuid", "k2"}, {"name", "XReport"}, {"error_code", 7}, {"updated_at", now + 3600}}));
        QVERIFY(addRow("kkt_task_raw", {{"uuid", "k3"}, {"name", "XReport"}, {"is_completed", 1}, {"updated_at", now - 120}}));
        KktTaskModel fiscal;
        QAbstractItemModelTester fiscalTester(&fiscal, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(fiscal.update()));
        QCOMPARE(roleColumn(fiscal, 257), (QStringList{"k2", "k1", "k3"}));
        // A sale is never repeated, nor a completed task.
        QCOMPARE(roleColumn(fiscal, 264), (QStringList{"true", "false", "false"}));
        QCOMPARE(fiscal.data(fiscal.index(0), 265), QVariant(7));
        QCOMPARE(fiscal.kktTaskByUuid(QStringLiteral("k1")).name(), QStringLiteral("Sell"));
        QCOMPARE(fiscal.roleNames().size(), 14);
        QVERIFY(!fiscal.data(fiscal.index(0), 271).isValid());
        // Day 0: everything changed before the current second (k2 lies ahead).
        QVERIFY(waitFor(fiscal.removeOldEntity(0)));
        QCOMPARE(column("SELECT uuid FROM kkt_task_raw"), QStringList{"k2"});
    }

    void errorTextQuotesBothParts()
    {
        const TextException error(QStringLiteral("Ошибка \"БД\""), QStringLiteral("no such table: a\\b\n\tend"));
        QCOMPARE(modelErrorText(QStringLiteral("[MODEL][HALL] op=load status=error msg="), error),
                 QStringLiteral("[MODEL][HALL] op=load status=error msg=\"Ошибка \\\"БД\\\"\" desc="
                                "\"no such table: a\\\\b\\n\\tend\""));
    }

    void failedLoadsKeepRowsAndLogOnce_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("owner");
        QTest::newRow("halls") << "hall" << "HALL" << "HallModel";
        QTest::newRow("payment types") << "payment_type" << "PAYMENTTYPE" << "PaymentTypeModel";
        QTest::newRow("legal entities") << "legal_entity" << "LEGALENTITY" << "LegalEntityModel";
    }

    void failedLoadsKeepRowsAndLogOnce()
    {
        QFETCH(QString, table);
        QFETCH(QString, tag);
        QFETCH(QString, owner);
        QVERIFY(addRow("hall", {{"id", 1}, {"uuid", "h"}, {"name", "Зал"}}));
        QVERIFY(addRow("payment_type", {{"id", 1}, {"type", "cash"}, {"name", "Наличные"}, {"is_active", 1}}));
        QVERIFY(addRow("legal_entity", {{"id", 1}, {"uuid", "le"}, {"name", "ИП"}}));
        HallModel halls;
        PaymentTypeModel payments;
        LegalEntityModel entities;
        const QHash<QString, EntityModel*> models{{"hall", &halls}, {"payment_type", &payments}, {"legal_entity", &entities}};
        EntityModel* model = models.value(table);
        QVERIFY(waitFor(model->update()));
        QCOMPARE(model->rowCount(), 1);
        checkFailedLoadKeepsRows(*model, table, tag, owner);
    }

private:
    std::unique_ptr<PointDbFixture> m_db;
};

QTEST_MAIN(TestReferenceModels)
#include "tst_referencemodels.moc"
