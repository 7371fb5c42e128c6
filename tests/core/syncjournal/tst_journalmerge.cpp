/*
 * Feeds small hand-made changes through the kit's apply() and reads back the stored columns and
 * the returned ApplyResult, to pin down which incoming values win. The outcome depends on the
 * source of the change (peer push, hub feed, hub snapshot or cloud update), on who owns the row,
 * and on what this terminal has journaled itself. Every test function and every data row starts
 * with a fresh kit whose terminal user is 7. Rows are put in place with plain SQL first, so that a
 * test controls exactly what the merge finds.
 */
#include "journaltestkit.h"

#include "services/env/config/termianlconfig.h"

using namespace LocalSync;

namespace {

// The user that init() gives to the terminal. Rows with terminal_user_id 7 count as its own; the
// tests use 3 for another terminal.
const int kOwnUser = 7;
const QString kDeleted = QStringLiteral("2026-02-01T00:00:00.000Z");

// Reads one column of the row with this uuid. Table and column names cannot be bound in SQL and
// are pasted in, so pass only literals; the uuid is bound. The tests read a null result as a
// missing row too, not just as a stored NULL.
QVariant value(const QString &table, const QString &column, const QString &uuid)
{
    return JournalTestKit::scalar(QStringLiteral("SELECT `%1` FROM `%2` WHERE uuid = ?").arg(column, table), {uuid});
}

// Carries the same columns and values as the INSERT in menuRowsComeFromSnapshots(), so menuRow(5)
// describes the row that test stores by hand as 'm5'.
QJsonObject menuRow(int id)
{
    return {{"id", id}, {"uuid", QStringLiteral("m%1").arg(id)}, {"name", "Tea"}, {"price", 100}, {"is_bulk", false},
            {"is_active", true}, {"is_free_price", false}, {"sort_position", 1}, {"created_at", 0}, {"updated_at", 0}};
}

// Builds a task body that holds just the shared columns. It has no attempts and no is_completed,
// which newRowsAndUnchangedRows() relies on, and no type, which a kkt_task gets through more.
QJsonObject task(const QString &uuid, const QString &status, int user, const QJsonObject &more = {})
{
    QJsonObject row{{"uuid", uuid}, {"name", "print"}, {"body", "{}"}, {"status", status},
                    {"terminal_user_id", user}, {"created_at", "2026-01-01T00:00:00.000Z"}};
    // Inserting an existing key replaces its value, so an entry in more wins over the defaults
    // above.
    for (auto it = more.begin(); it != more.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

class TestJournalMerge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuRowsComeFromSnapshots_data();
    void menuRowsComeFromSnapshots();
    void ownDeviceRules_data();
    void ownDeviceRules();
    void deviceAlreadyHeldIsNotCreated();
    void taskStatusNeverGoesBack_data();
    void taskStatusNeverGoesBack();
    void undeliveredColumnsWinOverTheHub();
    void cloudRespectsWhatThisTerminalJournaled();
    void newRowsAndUnchangedRows();
    void numberedOrdersAndNewTasks();
    void kitchenLearnsOfItemsInWork();

private:
    // Held by pointer because kitchenLearnsOfItemsInWork() has to build a second kit in the middle
    // of a test.
    std::unique_ptr<JournalTestKit> m_kit;
};

// Qt Test calls this before every data row, not just once for each function, and skips the test
// when a check in here fails.
void TestJournalMerge::init()
{
    m_kit = std::make_unique<JournalTestKit>();
    QVERIFY(m_kit->isValid());
    TermianlConfig terminal;
    terminal.user_id = kOwnUser;
    m_kit->env->terminalConfig.set(terminal);
}

void TestJournalMerge::cleanup()
{
    // Assigning a new kit in init() would construct it before the old one is destroyed; releasing
    // it here keeps two kits from existing at once.
    m_kit.reset();
}

void TestJournalMerge::menuRowsComeFromSnapshots_data()
{
    // The source travels as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("created");
    QTest::newRow("push") << int(Source::PeerPush) << false;
    QTest::newRow("feed") << int(Source::HubFeed) << false;
    QTest::newRow("snapshot") << int(Source::HubSnapshot) << true;
    QTest::newRow("download") << int(Source::CloudUpdate) << true;
}

// Checks creation and update apart: only a snapshot or a cloud download may add a menu row, while
// a row that exists takes a new price from all four sources.
void TestJournalMerge::menuRowsComeFromSnapshots()
{
    QFETCH(int, source);
    QFETCH(bool, created);
    m_kit->apply({JournalTestKit::change("menu", menuRow(5), "c1", "wt-a")}, Source(source));
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM menu").toInt(), created ? 1 : 0);

    // An existing menu row takes the change from any source.
    JournalTestKit::exec("DELETE FROM menu");
    // Stored by hand because after a push or a feed the first half has left no row to update.
    JournalTestKit::exec("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                         " created_at, updated_at) VALUES (5, 'm5', 'Tea', 100, 0, 1, 0, 1, 0, 0)");
    // The change has no uuid, so the menu row must be found by its id.
    m_kit->apply({JournalTestKit::change("menu", {{"id", 5}, {"price", 120}}, "c2", "wt-a")}, Source(source));
    QCOMPARE(JournalTestKit::scalar("SELECT price FROM menu WHERE id = 5").toInt(), 120);
}

void TestJournalMerge::ownDeviceRules_data()
{
    QTest::addColumn<QString>("stored");   // "", "live" or "deleted"
    // The test writes this into both the stored row and the body, replacing the kOwnUser that the
    // bodies below start with.
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("name");     // the stored name afterwards; empty when no row
    QTest::addColumn<bool>("deleted");

    // The stored row is called 'Main', so the name read afterwards tells whether the change was
    // merged.
    const QJsonObject rename{{"uuid", "k1"}, {"type", "atol"}, {"name", "Renamed"}, {"terminal_user_id", kOwnUser}};
    QJsonObject deletion = rename;
    deletion.insert("deleted_at", kDeleted);
    // An explicit null is meant to clear deleted_at, unlike rename, which leaves the column out.
    QJsonObject revival = rename;
    revival.insert("deleted_at", QJsonValue::Null);

    // An own device that is missing here may come back from a snapshot, or from the feed when the
    // entry's origin is "backend". The same entry from another terminal, "wt-a", must create
    // nothing.
    QTest::newRow("own device created by a snapshot") << "" << kOwnUser << int(Source::HubSnapshot) << "" << rename
                                                      << "Renamed" << false;
    QTest::newRow("own device created by a cloud entry in the feed")
        << "" << kOwnUser << int(Source::HubFeed) << "backend" << rename << "Renamed" << false;
    QTest::newRow("own device not created by another terminal")
        << "" << kOwnUser << int(Source::HubFeed) << "wt-a" << rename << "" << false;
    // Owned by user 3 and sent by a snapshot, so the missing type is what keeps this row from
    // being created.
    QJsonObject untyped = rename;
    untyped.remove("type");
    QTest::newRow("device without type is not created") << "" << 3 << int(Source::HubSnapshot) << "" << untyped << ""
                                                         << false;
    QTest::newRow("own device keeps its settings") << "live" << kOwnUser << int(Source::HubFeed) << "wt-a" << rename
                                                   << "Main" << false;
    // The change carries a new name and deleted_at together; only deleted_at may arrive, so the
    // name stays 'Main'.
    QTest::newRow("own device takes a deletion alone")
        << "live" << kOwnUser << int(Source::HubFeed) << "wt-a" << deletion << "Main" << true;
    // Neither the null in deleted_at nor the new name may get through for an own device, not even
    // from a snapshot.
    QTest::newRow("own deleted device stays deleted")
        << "deleted" << kOwnUser << int(Source::HubSnapshot) << "" << revival << "Main" << true;
    QTest::newRow("another terminal's device merges")
        << "live" << 3 << int(Source::HubFeed) << "wt-a" << rename << "Renamed" << false;
    // The same revival on a row of user 3 is merged whole: the name changes and deleted_at is
    // cleared.
    QTest::newRow("another terminal's deleted device revived by the feed")
        << "deleted" << 3 << int(Source::HubFeed) << "wt-a" << revival << "Renamed" << false;
}

void TestJournalMerge::ownDeviceRules()
{
    QFETCH(QString, stored);
    QFETCH(int, owner);
    QFETCH(int, source);
    QFETCH(QString, origin);
    QFETCH(QJsonObject, body);
    QFETCH(QString, name);
    QFETCH(bool, deleted);

    if (!stored.isEmpty()) {
        // A live row binds a typed null string, so deleted_at is stored as NULL and not as an
        // empty text.
        JournalTestKit::exec("INSERT INTO kkt (uuid, terminal_user_id, type, name, deleted_at) VALUES ('k1', ?, 'atol', 'Main', ?)",
                             {owner, stored == "deleted" ? QVariant(kDeleted) : QVariant(QMetaType::fromType<QString>())});
    }
    body.insert("terminal_user_id", owner);
    m_kit->apply({JournalTestKit::change("kkt", body, "c1", origin)}, Source(source));
    // A missing row reads as a null value, whose text is empty, so this line also covers the cases
    // that expect no row.
    QCOMPARE(value("kkt", "name", "k1").toString(), name);
    if (!name.isEmpty())
        QCOMPARE(!value("kkt", "deleted_at", "k1").isNull(), deleted);
}

// An own printer whose name matches a stored one is not created again under another uuid. Names
// are compared without case and outer spaces: " bar " equals "Bar".
void TestJournalMerge::deviceAlreadyHeldIsNotCreated()
{
    JournalTestKit::exec("INSERT INTO printer (uuid, terminal_user_id, type, name) VALUES ('p1', ?, 'net', 'Bar')", {kOwnUser});
    const QJsonObject second{{"uuid", "p2"}, {"type", "net"}, {"name", " bar "}, {"terminal_user_id", kOwnUser}};
    m_kit->apply({JournalTestKit::change("printer", second)}, Source::HubSnapshot);
    QVERIFY(value("printer", "uuid", "p2").isNull());

    // The same uuid p2 under a free name is accepted, so it was the name that stood in the way.
    QJsonObject other = second;
    other.insert("name", "Kitchen");
    m_kit->apply({JournalTestKit::change("printer", other)}, Source::HubSnapshot);
    QCOMPARE(value("printer", "name", "p2").toString(), QStringLiteral("Kitchen"));
}

// The cases give an order of ranks: new, then in_progress and interrupted side by side, then done
// and error. A change may move a task up or within a rank, never down.
void TestJournalMerge::taskStatusNeverGoesBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("status");
    QTest::newRow("in progress stays") << "in_progress" << "new" << "in_progress";
    QTest::newRow("interrupted stays") << "interrupted" << "new" << "interrupted";
    QTest::newRow("done stays") << "done" << "in_progress" << "done";
    QTest::newRow("forward to error") << "in_progress" << "error" << "error";
    QTest::newRow("forward to in progress") << "new" << "in_progress" << "in_progress";
    QTest::newRow("same rank") << "in_progress" << "interrupted" << "interrupted";
}

void TestJournalMerge::taskStatusNeverGoesBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, incoming);
    QFETCH(QString, status);

    // attempts starts at 1 and the change brings 5, which shows whether the rest of the change was
    // taken.
    JournalTestKit::exec("INSERT INTO kkt_task (uuid, type, name, body, status, attempts, is_completed, created_at)"
                         " VALUES ('t1', 'sell', 'sell', '{}', ?, 1, 0, 0)",
                         {stored});
    m_kit->apply({JournalTestKit::change("kkt_task", {{"uuid", "t1"}, {"status", incoming}, {"attempts", 5}})},
                 Source::HubFeed);
    QCOMPARE(value("kkt_task", "status", "t1").toString(), status);
    // A refused status takes the rest of the change with it.
    QCOMPARE(value("kkt_task", "attempts", "t1").toInt(), status == stored ? 1 : 5);
}

// Protection works by column: one that is journaled here and not yet confirmed by the hub keeps
// its local value, while the other columns of the same change are merged.
void TestJournalMerge::undeliveredColumnsWinOverTheHub()
{
    JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, comment, status) VALUES ('o1', 's1', 'mine', 'created')");
    // Journals comment but not status, so only comment is shielded from the hub's change below.
    JournalTestKit::ownChange("own1", "order", "o1", {{"uuid", "o1"}, {"comment", "mine"}});

    const QJsonObject hub{{"uuid", "o1"}, {"comment", "theirs"}, {"status", "cooking"}};
    ApplyResult result = m_kit->apply({JournalTestKit::change("order", hub, "h1", "wt-a", 20)}, Source::HubFeed);
    QCOMPARE(value("order", "comment", "o1").toString(), QStringLiteral("mine"));
    QCOMPARE(value("order", "status", "o1").toString(), QStringLiteral("cooking"));
    QVERIFY(result.orderChanged);

    m_kit->apply({JournalTestKit::change("order", hub, "h1", "wt-a", 20)}, Source::HubSnapshot);
    QCOMPARE(value("order", "comment", "o1").toString(), QStringLiteral("mine"));

    // Once the hub confirmed the own change, its value is the hub's again.
    m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}}, "own1", "wt-me", 21)}, Source::HubFeed);
    // The confirmation at seq 21 brought only the uuid, so it is this later change that replaces
    // 'mine'.
    m_kit->apply({JournalTestKit::change("order", hub, "h2", "wt-a", 22)}, Source::HubFeed);
    QCOMPARE(value("order", "comment", "o1").toString(), QStringLiteral("theirs"));

    // A push is never held back on the hub.
    JournalTestKit::ownChange("own2", "order", "o1", {{"uuid", "o1"}, {"comment", "hub's own"}});
    m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}, {"comment", "pushed"}}, "p1", "wt-a")},
                 Source::PeerPush);
    QCOMPARE(value("order", "comment", "o1").toString(), QStringLiteral("pushed"));
}

// Two rules guard local values against the cloud: a column still waiting for upload is kept, and a
// change that merely repeats what was uploaded from here is ignored.
void TestJournalMerge::cloudRespectsWhatThisTerminalJournaled()
{
    JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, comment, table_uuid) VALUES ('o1', 's1', 'new here', 't1')");
    // comment: changed here and not yet uploaded; table_uuid: uploaded from here as "t1".
    JournalTestKit::ownChange("u1", "order", "o1", {{"uuid", "o1"}, {"table_uuid", "t1"}});
    // is_sync = 1 marks u1 as uploaded; u2, journaled next, stays pending.
    JournalTestKit::exec("UPDATE sync SET is_sync = 1 WHERE uuid = 'u1'");
    JournalTestKit::ownChange("u2", "order", "o1", {{"uuid", "o1"}, {"comment", "new here"}});

    ApplyResult result = m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}, {"comment", "cloud"}})},
                                      Source::CloudUpdate);
    QCOMPARE(value("order", "comment", "o1").toString(), QStringLiteral("new here"));
    // The only column that differed was refused, so no table may be announced as changed.
    QVERIFY(result.changedTables.isEmpty());

    // The cloud's copy of what this terminal uploaded is no news; a column never journaled here is.
    JournalTestKit::exec("UPDATE `order` SET table_uuid = 't2' WHERE uuid = 'o1'");
    // "t1" is what u1 uploaded, so it is taken as an echo and the newer 't2' stays.
    m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}, {"table_uuid", "t1"}})}, Source::CloudUpdate);
    QCOMPARE(value("order", "table_uuid", "o1").toString(), QStringLiteral("t2"));
    // client_uuid was never journaled here, so the change as a whole is news. Then table_uuid is
    // taken along with it and goes back to "t1", although the value alone was ignored just before.
    m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}, {"table_uuid", "t1"}, {"client_uuid", "c9"}})},
                 Source::CloudUpdate);
    QCOMPARE(value("order", "table_uuid", "o1").toString(), QStringLiteral("t1"));
    QCOMPARE(value("order", "client_uuid", "o1").toString(), QStringLiteral("c9"));
}

void TestJournalMerge::newRowsAndUnchangedRows()
{
    // An unknown column such as not_a_column must be dropped without failing the row.
    const QJsonObject row = task("t1", "done", 3, {{"not_a_column", 1}});
    ApplyResult result = m_kit->apply({JournalTestKit::change("printer_task", row)}, Source::HubSnapshot);
    QCOMPARE(result.changedTables, QSet<QString>{"printer_task"});
    // The body names neither attempts nor is_completed; a new row has to get 0 in both.
    QCOMPARE(value("printer_task", "attempts", "t1").toInt(), 0);
    QCOMPARE(value("printer_task", "is_completed", "t1").toInt(), 0);
    QCOMPARE(value("printer_task", "status", "t1").toString(), QStringLiteral("done"));

    // Replaying the same values writes nothing and announces nothing.
    result = m_kit->apply({JournalTestKit::change("printer_task", row)}, Source::HubFeed);
    QVERIFY(result.changedTables.isEmpty());
    QVERIFY(result.printerTasks.isEmpty());
}

void TestJournalMerge::numberedOrdersAndNewTasks()
{
    ApplyResult result = m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}, {"number", "12"}}, "p1", "wt-a")},
                                      Source::PeerPush);
    // Only a push reports orders that received a number. The feed below brings a numbered order
    // too, but just sets orderChanged.
    QCOMPARE(result.numberedOrders.size(), 1);
    QCOMPARE(result.numberedOrders.first().uuid(), QStringLiteral("o1"));
    result = m_kit->apply({JournalTestKit::change("order", {{"uuid", "o2"}, {"number", "13"}}, "h1", "wt-a")},
                          Source::HubFeed);
    QVERIFY(result.numberedOrders.isEmpty());
    QVERIFY(result.orderChanged);

    result = m_kit->apply({JournalTestKit::change("printer_task", task("mine", "new", kOwnUser)),
                           JournalTestKit::change("printer_task", task("theirs", "new", 3)),
                           JournalTestKit::change("kkt_task", task("fiscal", "new", kOwnUser, {{"type", "sell"}}))},
                          Source::HubFeed);
    // Of the two new printer tasks only the one of user 7 is handed out; the task of user 3 is
    // not.
    QCOMPARE(result.printerTasks.size(), 1);
    QCOMPARE(result.printerTasks.first().uuid(), QStringLiteral("mine"));
    QCOMPARE(result.kktTasks.size(), 1);
    // The task is already stored, so a later change of its status must not hand it out a second
    // time.
    result = m_kit->apply({JournalTestKit::change("printer_task", {{"uuid", "mine"}, {"status", "in_progress"}})},
                          Source::HubFeed);
    QVERIFY(result.printerTasks.isEmpty());
}

void TestJournalMerge::kitchenLearnsOfItemsInWork()
{
    const QJsonObject item{{"uuid", "i1"}, {"receipt_uuid", "r1"}, {"in_work", 0}};
    QJsonObject inWork = item;
    inWork.insert("in_work", 1);

    // The item is stored with in_work 0 first, so the next change is a real step from 0 to 1.
    ApplyResult result = m_kit->apply({JournalTestKit::change("receipt_item", item)}, Source::HubFeed);
    result = m_kit->apply({JournalTestKit::change("receipt_item", inWork)}, Source::HubFeed);
    QVERIFY(!result.itemInWork); // a waiter's terminal does not cook

    m_kit.reset();
    // The property matters only while the kit is built: the same two changes that reported nothing
    // before must now set itemInWork.
    QCoreApplication::instance()->setProperty("SHORT_APP_NAME", "kt");
    m_kit = std::make_unique<JournalTestKit>();
    // An invalid QVariant removes the property. This comes before the next check, which may return
    // early and would otherwise leave "kt" set for later tests.
    QCoreApplication::instance()->setProperty("SHORT_APP_NAME", QVariant());
    QVERIFY(m_kit->isValid());
    m_kit->apply({JournalTestKit::change("receipt_item", item)}, Source::HubFeed);
    result = m_kit->apply({JournalTestKit::change("receipt_item", inWork)}, Source::HubFeed);
    QVERIFY(result.itemInWork);
    // The item is still in work, but this change does not touch in_work, so it is not reported
    // again.
    result = m_kit->apply({JournalTestKit::change("receipt_item", {{"uuid", "i1"}, {"comment", "no onion"}})},
                          Source::HubFeed);
    QVERIFY(!result.itemInWork);
}

// Creates the QCoreApplication whose property kitchenLearnsOfItemsInWork() sets.
QTEST_GUILESS_MAIN(TestJournalMerge)
#include "tst_journalmerge.moc"
