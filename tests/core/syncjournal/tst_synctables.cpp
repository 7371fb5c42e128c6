#include "services/syncdb/local/synctables.h"

#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace LocalSync;

class TestSyncTables : public QObject
{
    Q_OBJECT

private slots:
    void tableOrder_data();
    void tableOrder();
    void stableSortByTableOrder();
    void subscriptionTables_data();
    void subscriptionTables();
    void listsAgree();
    void syncedConfigKey_data();
    void syncedConfigKey();
    void parentLinksOfTable();
    void newRowDefaults_data();
    void newRowDefaults();
    void taskStatusRank_data();
    void taskStatusRank();
};

void TestSyncTables::tableOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << "shift" << 0;
    QTest::newRow("receipt before its items") << "receipt" << 5;
    QTest::newRow("items") << "receipt_item" << 6;
    QTest::newRow("ordered but not synchronised") << "receipt_item_status_at" << 7;
    QTest::newRow("last") << "max_logs" << 29;
    QTest::newRow("synchronised but unordered") << "menu_category" << 30;
    QTest::newRow("case matters") << "Shift" << 30;
    QTest::newRow("untrimmed") << " shift" << 30;
    QTest::newRow("empty") << "" << 30;
}

void TestSyncTables::tableOrder()
{
    QFETCH(QString, table);
    QFETCH(int, position);
    QCOMPARE(LocalSync::tableOrder(table), position);
}

void TestSyncTables::stableSortByTableOrder()
{
    // Journal entries as (table, journal id): parents go up first, one table keeps its journal order.
    QList<QPair<QString, int>> entries = {
        {"receipt_item", 1}, {"menu_category", 2}, {"receipt", 3}, {"receipt_item", 4},
        {"hall", 5},         {"receipt", 6},       {"shift", 7},
    };
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return LocalSync::tableOrder(a.first) < LocalSync::tableOrder(b.first);
    });
    QList<int> ids;
    for (const auto &entry : entries)
        ids << entry.second;
    QCOMPARE(ids, (QList<int>{7, 3, 6, 1, 4, 2, 5}));
}

void TestSyncTables::subscriptionTables_data()
{
    QTest::addColumn<QString>("appType");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<bool>("hasConfig");
    QTest::newRow("waiter") << "wt" << 42 << QStringList{"config", "user_general", "client"}
                            << QStringList{"menu_tag_group", "menu_tag", "receipt_item_tag"} << true;
    QTest::newRow("cash desk") << "tr" << 64 << QStringList{"user_general", "client", "shift"}
                               << QStringList{"receipt_item_tag", "receipt_item_status_at", "max_logs"} << false;
    QTest::newRow("case matters") << "WT" << 64 << QStringList{"user_general", "client", "shift"}
                                  << QStringList{"receipt_item_tag", "receipt_item_status_at", "max_logs"} << false;
}

void TestSyncTables::subscriptionTables()
{
    QFETCH(QString, appType);
    QFETCH(int, count);
    QFETCH(QStringList, head);
    QFETCH(QStringList, tail);
    QFETCH(bool, hasConfig);

    const QStringList tables = LocalSync::subscriptionTables(appType);
    QCOMPARE(tables.size(), count);
    QCOMPARE(tables.mid(0, head.size()), head);
    QCOMPARE(tables.mid(tables.size() - tail.size()), tail);
    QCOMPARE(tables.contains("config"), hasConfig);
    QCOMPARE(QSet<QString>(tables.begin(), tables.end()).size(), tables.size());
}

void TestSyncTables::listsAgree()
{
    QCOMPARE(syncedTables().size(), 63);
    QCOMPARE(orderedTables().size(), 30);

    // The waiter's tables are synchronised tables and leave out devices, tasks and stock.
    const QStringList waiter = LocalSync::subscriptionTables("wt");
    for (const QString &table : waiter)
        QVERIFY2(syncedTables().contains(table), qPrintable(table));
    for (const char *left : {"kkt", "printer", "kkt_task", "printer_task", "warehouse", "table_booking"})
        QVERIFY(!waiter.contains(QString::fromLatin1(left)));

    // Every parent is uploaded before its children.
    for (const QString &child : orderedTables()) {
        for (const ParentLink &link : parentLinks(child))
            QVERIFY2(LocalSync::tableOrder(link.second) <= LocalSync::tableOrder(child), qPrintable(child));
    }

    QCOMPARE(taskTables(), (QStringList{"kkt_task", "printer_task"}));
    QVERIFY(isTaskTable("printer_task"));
    QVERIFY(!isTaskTable("kkt_task_raw"));
    QVERIFY(isMenuTable("menu"));
    QVERIFY(!isMenuTable("menu_category"));
}

void TestSyncTables::syncedConfigKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("synced");
    QTest::newRow("own key of the lan sync") << "local-sync-hub" << false;
    QTest::newRow("any local-sync key") << "local-sync-anything" << false;
    QTest::newRow("terminal") << "terminal" << false;
    QTest::newRow("last update") << "last_update" << false;
    QTest::newRow("capital letter") << "Local-sync-hub" << true;
    QTest::newRow("capital terminal") << "Terminal" << true;
    QTest::newRow("point") << "point" << true;
    QTest::newRow("empty") << "" << true;
}

void TestSyncTables::syncedConfigKey()
{
    QFETCH(QString, key);
    QFETCH(bool, synced);
    QCOMPARE(isSyncedConfigKey(key), synced);
}

void TestSyncTables::parentLinksOfTable()
{
    const QList<ParentLink> receipt = parentLinks("receipt");
    QCOMPARE(receipt.size(), 3);
    QCOMPARE(receipt.at(0), ParentLink("shift_uuid", "shift"));
    QCOMPARE(receipt.at(1), ParentLink("order_uuid", "order"));
    QCOMPARE(receipt.at(2), ParentLink("return_uuid", "receipt"));
    QVERIFY(parentLinks("shift").isEmpty());
    QVERIFY(parentLinks("menu").isEmpty());

    int links = 0;
    for (const QString &table : orderedTables())
        links += int(parentLinks(table).size());
    QCOMPARE(links, 18);
}

void TestSyncTables::newRowDefaults_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QJsonObject>("defaults");
    QTest::newRow("task") << "kkt_task" << QJsonObject{{"attempts", 0}, {"is_completed", false}};
    QTest::newRow("client flags default on")
        << "client" << QJsonObject{{"is_male", true}, {"bonus_balance", 0}, {"is_active", true}, {"total_spent", 0}};
    QTest::newRow("order") << "order"
                           << QJsonObject{{"number_guests", 0}, {"is_paid", false}, {"is_closed", false},
                                          {"is_shipped", false}, {"is_delivery", false},
                                          {"is_printed_predcheck", false}};
    QTest::newRow("unset date stays null")
        << "receipt_item_status_at" << QJsonObject{{"preparing_at", QJsonValue::Null}, {"created_by", 0}};
    QTest::newRow("record without such columns") << "receipt_item_tag" << QJsonObject{};
    QTest::newRow("booking") << "table_booking" << QJsonObject{};
    QTest::newRow("shift cash row") << "shift_amount" << QJsonObject{{"amount", 0}};
    QTest::newRow("age check flags")
        << "max_logs" << QJsonObject{{"is_adult", false}, {"response_is_ok", false}};
    QTest::newRow("menu has no record defaults") << "menu" << QJsonObject{};
}

void TestSyncTables::newRowDefaults()
{
    QFETCH(QString, table);
    QFETCH(QJsonObject, defaults);
    QCOMPARE(LocalSync::newRowDefaults(table), defaults);
}

void TestSyncTables::taskStatusRank_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("rank");
    QTest::newRow("new") << "new" << 0;
    QTest::newRow("in progress") << "in_progress" << 1;
    QTest::newRow("interrupted") << "interrupted" << 1;
    QTest::newRow("done") << "done" << 2;
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("case matters") << "NEW" << 2;
}

void TestSyncTables::taskStatusRank()
{
    QFETCH(QString, status);
    QFETCH(int, rank);
    QCOMPARE(LocalSync::taskStatusRank(status), rank);
}

QTEST_GUILESS_MAIN(TestSyncTables)
#include "tst_synctables.moc"
