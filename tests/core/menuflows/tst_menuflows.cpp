#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "flowtestlog.h"

#include "flows/changedeliveryorderstatusflow.h"
#include "logic/logicservice.h"
#include "services/env/appenv.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace {

QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The stop list, the favourites and the delivery status: flows that turn one field of a row by
// what the table holds.
class TestMenuFlows : public QObject
{
    Q_OBJECT

private:
    QStringList run(const QString &key, const QJsonObject &args) { return m_bench->run(key, args); }
    QString value(const QString &sql) { return m_bench->value(sql).toString(); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }
    AppEnv *env() const { return m_bench->env(); }

    // "is_stopped|comment|stopped_by|stopped_at set" of a menu row, and the same of the list's row.
    QString stopState(int id)
    {
        return value(QStringLiteral("SELECT IFNULL(is_stopped, 0) || '|' || IFNULL(stopped_comment, '') || '|' || "
                                    "IFNULL(stopped_by, 0) || '|' || (stopped_at IS NOT NULL) FROM menu WHERE id = %1")
                         .arg(id));
    }
    QString listStopState(int id)
    {
        const Menu menu = env()->menuModel.menuById(id);
        return QStringLiteral("%1|%2|%3|%4")
            .arg(int(menu.is_stopped()))
            .arg(menu.stopped_comment())
            .arg(menu.stopped_by())
            .arg(int(menu.stopped_at().isValid()));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_mathContext);
        QVERIFY(m_bench->isValid());
        exec(QStringLiteral("UPDATE menu SET is_stopped = 1, stopped_comment = 'нет', stopped_by = 2, "
                            "stopped_at = '2026-12-16T09:00:00.000Z' WHERE id = 11"));
        exec(QStringLiteral("UPDATE menu SET is_favorite = 1, favorite_by = 2, "
                            "favorite_at = '2026-12-16T09:00:00.000Z' WHERE id = 12"));
        QFuture<void> load = env()->menuModel.update();
        QDeadlineTimer deadline(10000);
        while (!load.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCOMPARE(env()->menuModel.rowCount(), 5);
        m_menuTester = std::make_unique<QAbstractItemModelTester>(
            &env()->menuModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The rows change where the views read them: on the GUI thread, whichever thread ran the flow.
        m_resetsOffGuiThread = 0;
        connect(&env()->menuModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++m_resetsOffGuiThread;
        }, Qt::DirectConnection);
        m_announced = std::make_unique<QSignalSpy>(env(), &AppEnv::tablesChanged);
        m_log = std::make_unique<TestSupport::FlowTestLog>();
    }

    void cleanup()
    {
        QCOMPARE(m_resetsOffGuiThread, 0);
        m_log.reset();
        m_announced.reset();
        m_menuTester.reset();
        m_bench.reset();
    }

    // Each item turns by its own stored state; the table, the list and the journal agree, and one
    // announcement follows the run.
    void stopListToggles()
    {
        QCOMPARE(run(QStringLiteral("change_stop_list_menu_flow"), {{"menu_ids", QJsonArray{11, 10}}, {"comment", "кончилось"}}),
                 QStringList());
        QCOMPARE(stopState(11), QStringLiteral("0||0|0"));
        QCOMPARE(stopState(10), QStringLiteral("1|кончилось|1|1"));
        QCOMPARE(listStopState(11), stopState(11));
        QCOMPARE(listStopState(10), stopState(10));
        QCOMPARE(value(QStringLiteral("SELECT stopped_at = updated_at FROM menu WHERE id = 10")), QStringLiteral("1"));

        QCOMPARE(m_bench->journal(), (QStringList{"menu:m11", "menu:m10"}));
        const QJsonObject cleared = m_bench->journalBody(QStringLiteral("m11"));
        QCOMPARE(keysOf(cleared), sorted({"is_stopped", "stopped_comment", "stopped_at", "stopped_by", "uuid",
                                          "created_at", "updated_at"}));
        QVERIFY(cleared.value("stopped_comment").isNull());
        QVERIFY(cleared.value("stopped_at").isNull());
        QCOMPARE(m_announced->count(), 1);
        QCOMPARE(m_announced->first().first().value<TableSet>(), TableSet{QStringLiteral("menu")});

        // No comment given: an item put on the list has none.
        QCOMPARE(run(QStringLiteral("change_stop_list_menu_flow"), {{"menu_ids", QJsonArray{11}}}), QStringList());
        QCOMPARE(stopState(11), QStringLiteral("1||1|1"));
    }

    void favouriteToggles()
    {
        QCOMPARE(run(QStringLiteral("change_favorite_menu_flow"), {{"menu_id", 12}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT is_favorite || '|' || IFNULL(favorite_at, 'null') || '|' || "
                                      "IFNULL(favorite_by, 0) FROM menu WHERE id = 12")),
                 QStringLiteral("0|null|0"));
        QVERIFY(!env()->menuModel.menuById(12).is_favorite());
        QCOMPARE(keysOf(m_bench->journalBody(QStringLiteral("m12"))),
                 sorted({"is_favorite", "favorite_at", "favorite_by", "uuid", "created_at", "updated_at"}));

        QCOMPARE(run(QStringLiteral("change_favorite_menu_flow"), {{"menu_id", 12}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT is_favorite || '|' || (favorite_at = updated_at) || '|' || favorite_by "
                                      "FROM menu WHERE id = 12")),
                 QStringLiteral("1|1|1"));
        QVERIFY(env()->menuModel.menuById(12).is_favorite());
        QCOMPARE(m_announced->count(), 2);
    }

    void togglesWriteOnlyTheirOwnColumns_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("turned");
        QTest::addColumn<QString>("cap");
        const QStringList favourite{"is_favorite", "favorite_at", "favorite_by"};
        const QStringList stopList{"is_stopped", "stopped_comment", "stopped_at", "stopped_by"};
        for (const char *cap : {"NULL", "15.5"}) {
            QTest::addRow("favourite, cap %s", cap) << "change_favorite_menu_flow" << QJsonObject{{"menu_id", 10}}
                                                     << favourite << QString::fromLatin1(cap);
            QTest::addRow("stop list, cap %s", cap)
                << "change_stop_list_menu_flow" << QJsonObject{{"menu_ids", QJsonArray{10}}, {"comment", "кончилось"}}
                << stopList << QString::fromLatin1(cap);
        }
    }
    // A mark turned writes its own columns and the time of change; every other column stays as stored,
    // a cap that is not stored (and reads as 100 %) included.
    void togglesWriteOnlyTheirOwnColumns()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, turned);
        QFETCH(QString, cap);
        exec(QStringLiteral("UPDATE menu SET max_discount_percent = %1, max_expense_bonus_percent = NULL WHERE id = 10")
                 .arg(cap));
        QStringList others;
        for (const QString &column : value(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('menu')"))
                                         .split(u','))
            if (!turned.contains(column) && column != QLatin1String("updated_at"))
                others.append(QStringLiteral("quote(%1)").arg(column));
        const QString stored = QStringLiteral("SELECT %1 FROM menu WHERE id = 10").arg(others.join(QStringLiteral(" || '|' || ")));
        const QString before = value(stored);

        QCOMPARE(run(key, args), QStringList());
        QCOMPARE(value(stored), before);
        QCOMPARE(value(QStringLiteral("SELECT quote(max_discount_percent) FROM menu WHERE id = 10")), cap);
        QCOMPARE(value(QStringLiteral("SELECT %1 FROM menu WHERE id = 10").arg(turned.first())), QStringLiteral("1"));
        QCOMPARE(env()->menuModel.menuById(10).max_discount_percent(), cap == QLatin1String("NULL") ? 100.0 : 15.5);
    }

    // An empty run writes and announces nothing and leaves no transaction behind: a write from
    // another connection goes through at once.
    void emptyStopListRun()
    {
        QCOMPARE(run(QStringLiteral("change_stop_list_menu_flow"), {{"menu_ids", QJsonArray{}}}), QStringList());
        QCOMPARE(run(QStringLiteral("change_stop_list_menu_flow"), {}), QStringList());
        QCOMPARE(m_announced->count(), 0);
        QCOMPARE(m_bench->journal(), QStringList());
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(run(QStringLiteral("change_favorite_menu_flow"), {{"menu_id", 10}}), QStringList());
    }

    void menuFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("brokenJournal");
        QTest::newRow("stop list: an id with no row, after one that has")
            << "change_stop_list_menu_flow" << QJsonObject{{"menu_ids", QJsonArray{10, 404}}}
            << "[FLOW][CHANGESTOPLISTMENU]" << false;
        QTest::newRow("stop list: an id that is no number") << "change_stop_list_menu_flow"
                                                            << QJsonObject{{"menu_ids", QJsonArray{"десять"}}}
                                                            << "[FLOW][CHANGESTOPLISTMENU]" << false;
        QTest::newRow("favourite: no id") << "change_favorite_menu_flow" << QJsonObject{}
                                          << "[FLOW][CHANGEFAVORITEMENU]" << false;
        QTest::newRow("stop list: journal fails on the second item")
            << "change_stop_list_menu_flow" << QJsonObject{{"menu_ids", QJsonArray{10, 13}}}
            << "[FLOW][CHANGESTOPLISTMENU]" << true;
        QTest::newRow("favourite: journal fails") << "change_favorite_menu_flow" << QJsonObject{{"menu_id", 13}}
                                                  << "[FLOW][CHANGEFAVORITEMENU]" << true;
    }
    // A failed run leaves the table as it was, and the list as the table is.
    void menuFailures()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, tag);
        QFETCH(bool, brokenJournal);
        if (brokenJournal)
            exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.entity_uuid = 'm13' "
                                "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
        const QString menuRows = QStringLiteral("SELECT group_concat(id || IFNULL(is_stopped, 0) || "
                                                "IFNULL(is_favorite, 0) || IFNULL(updated_at, '')) FROM menu");
        const QString table = value(menuRows);
        const QStringList answer = run(key, args);
        if (brokenJournal)
            QVERIFY2(answer.join(' ').contains(QStringLiteral("journal unavailable")), qPrintable(answer.join(' ')));
        else
            QCOMPARE(answer, (QStringList{"Позиция меню не найдена", ""}));
        QCOMPARE(value(menuRows), table);
        QCOMPARE(m_bench->journal(), QStringList());
        QCOMPARE(m_announced->count(), 0);
        QTRY_COMPARE(listStopState(10), stopState(10));
        QTRY_COMPARE(env()->menuModel.menuById(13).is_favorite(), false);
        const auto records = m_log->records(tag + QStringLiteral(" status=error"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
    }

    void deliveryStatus_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("created moves to production") << "created" << false << "production";
        QTest::newRow("production to preparation") << "production" << false << "preparation";
        QTest::newRow("preparation to produced") << "preparation" << false << "produced";
        QTest::newRow("produced to to_client") << "produced" << false << "to_client";
        QTest::newRow("to_client to given") << "to_client" << false << "given";
        QTest::newRow("given stays") << "given" << false << "given";
        QTest::newRow("other letter case stays") << "Created" << false << "Created";
        QTest::newRow("outside the chain stays") << "cooking" << false << "cooking";
        QTest::newRow("cancelled in production") << "production" << true << "closed";
        QTest::newRow("cancelled when given") << "given" << true << "closed";
        QTest::newRow("cancelled when closed") << "closed" << true << "closed";
    }
    void deliveryStatus()
    {
        QFETCH(QString, stored);
        QFETCH(bool, cancel);
        QFETCH(QString, expected);
        exec(QStringLiteral("UPDATE `order` SET status = '%1', updated_at = '2026-12-16T10:00:00.000Z' WHERE uuid = 'o1'")
                 .arg(stored));
        QCOMPARE(run(QStringLiteral("change_delivery_order_status_flow"), {{"order_uuid", "o1"}, {"cancel_order", cancel}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT status FROM `order` WHERE uuid = 'o1'")), expected);
        QVERIFY(value(QStringLiteral("SELECT updated_at FROM `order` WHERE uuid = 'o1'"))
                != QStringLiteral("2026-12-16T10:00:00.000Z"));
        QStringList keys{"updated_at", "uuid", "created_at"};
        if (expected != stored)
            keys << "status";
        QCOMPARE(keysOf(m_bench->journalBody(QStringLiteral("o1"))), sorted(keys));
        QCOMPARE(m_announced->count(), 1);
        QCOMPARE(m_announced->first().first().value<TableSet>(), TableSet{QStringLiteral("order")});
    }

    void deliveryStatusOfTheCurrentOrder()
    {
        exec(QStringLiteral("UPDATE `order` SET status = 'created' WHERE uuid = 'o4'"));
        env()->order.set(m_bench->logic()->orderLogic(QStringLiteral("o4")).order().result());
        QCOMPARE(run(QStringLiteral("change_delivery_order_status_flow"), {}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT status FROM `order` WHERE uuid = 'o4'")), QStringLiteral("production"));
    }

    void deliveryFailures_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("brokenJournal");
        QTest::newRow("no such order") << QJsonObject{{"order_uuid", "o404"}} << false;
        QTest::newRow("no order named, none selected") << QJsonObject{} << false;
        QTest::newRow("journal fails") << QJsonObject{{"order_uuid", "o1"}} << true;
    }
    void deliveryFailures()
    {
        QFETCH(QJsonObject, args);
        QFETCH(bool, brokenJournal);
        if (brokenJournal)
            exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync "
                                "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
        const QString orders = value(QStringLiteral("SELECT COUNT(*) || group_concat(uuid || IFNULL(status, '') || "
                                                    "IFNULL(updated_at, '')) FROM `order`"));
        const QStringList answer = run(QStringLiteral("change_delivery_order_status_flow"), args);
        if (brokenJournal)
            QVERIFY2(answer.join(' ').contains(QStringLiteral("journal unavailable")), qPrintable(answer.join(' ')));
        else
            QCOMPARE(answer, (QStringList{"Заказ не найден", ""}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || group_concat(uuid || IFNULL(status, '') || "
                                      "IFNULL(updated_at, '')) FROM `order`")),
                 orders);
        QCOMPARE(m_announced->count(), 0);
        const auto records = m_log->records(QStringLiteral("[FLOW][CHANGEDELIVERYORDERSTATUS] status=error msg="));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
    }

private:
    TestSupport::EmptyMathCoreContext m_mathContext;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<QAbstractItemModelTester> m_menuTester;
    std::unique_ptr<QSignalSpy> m_announced;
    int m_resetsOffGuiThread = 0;
    std::unique_ptr<TestSupport::FlowTestLog> m_log;
};

QTEST_MAIN(TestMenuFlows)
#include "tst_menuflows.moc"
