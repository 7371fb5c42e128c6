/*
 * Checks how the journal gives out print and fiscal tasks, and what it announces after it applies
 * changes. The task tests seed rows by SQL, call takeTask and compare the decision with the task
 * table and the sync table, because the outcome of a take has to agree in all of them. The hook
 * tests apply changes and watch the journal's signals and the shared environment, turning the
 * event loop where a result arrives later. The kit holds the journal, the environment and a
 * settable clock, and is built anew for each test.
 */
#include "journaltestkit.h"

#include "services/env/config/termianlconfig.h"
#include "shared/exceptions/textexception.h"

#include <QSignalSpy>

using namespace LocalSync;

namespace {

const qint64 kNow = 1780000000000; // the test clock, in milliseconds

// The text has to equal the journal's own timestamps character by character, because completed_at
// and updated_at are compared with it as strings. Both UTC and the milliseconds belong to that
// form.
QString isoAt(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A "new" task of the table whose first journal entry is ageMs old (none when ageMs is negative).
void seedTask(const QString &table, const QString &uuid, qint64 ageMs)
{
    // The kkt_task insert also fills type, which the printer_task insert leaves out, hence two
    // statements.
    if (table == "kkt_task")
        JournalTestKit::exec("INSERT INTO kkt_task (uuid, type, name, body, status, attempts, is_completed, created_at)"
                             " VALUES (?, 'sell', 'sell', '{}', 'new', 0, 0, 0)",
                             {uuid});
    else
        JournalTestKit::exec("INSERT INTO printer_task (uuid, name, body, status, attempts, is_completed, created_at)"
                             " VALUES (?, 'print', '{}', 'new', 0, 0, 0)",
                             {uuid});
    // Age 0 still writes an entry; only a negative age skips it. The origin is 'wt-a' so that a
    // later lookup by origin IS NULL finds the entry written by takeTask and not this one.
    if (ageMs >= 0)
        JournalTestKit::exec("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_at, origin)"
                             " VALUES (?, ?, ?, '{}', 1, ?, 'wt-a')",
                             {uuid + "-created", uuid, table, isoAt(kNow - ageMs)});
}

} // namespace

// Tests count rows in the sync table and expect exact numbers, which works only because init and
// cleanup run around each test and each data row.
class TestJournalTasks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedRequests_data();
    void refusedRequests();
    void outdatedTasks_data();
    void outdatedTasks();
    void onlyTheFirstTakeWins();
    void takeWritesColumnsOnlyAndJournalsIt();
    void hooksAnnounceWhatChanged();
    void quietApplyAnnouncesNothing();
    void kitchenInWorkFlag();
    void personalShiftFollowsOtherTerminals();

private:
    TaskDecision take(const QString &table, const QJsonObject &change)
    {
        // Blocks until the decision is there. Tests that need the future itself, for its exception
        // or to hold two at once, call takeTask directly.
        return JournalTestKit::await(m_kit->journal->takeTask(table, change));
    }

    std::unique_ptr<JournalTestKit> m_kit;
};

void TestJournalTasks::init()
{
    m_kit = std::make_unique<JournalTestKit>();
    QVERIFY(m_kit->isValid());
    // seedTask counts ages back from kNow, so the journal has to read the same time; otherwise the
    // age limits in outdatedTasks would not hold.
    m_kit->nowMs = kNow;
}

void TestJournalTasks::cleanup()
{
    m_kit.reset();
}

void TestJournalTasks::refusedRequests_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("status");
    QTest::newRow("done is not requested") << "kkt_task" << "done";
    QTest::newRow("back to new") << "printer_task" << "new";
    // The status would be accepted for a task, so this row is refused because of its table alone.
    QTest::newRow("not a task table") << "order" << "in_progress";
    QTest::newRow("case matters") << "kkt_task" << "IN_PROGRESS";
}

void TestJournalTasks::refusedRequests()
{
    QFETCH(QString, table);
    QFETCH(QString, status);

    seedTask("kkt_task", "t1", 0);
    QFuture<TaskDecision> refused = m_kit->journal->takeTask(table, {{"uuid", "t1"}, {"status", status}});
    // The refusal is known at once: the future comes back finished, without waiting or a turn of
    // the event loop.
    QVERIFY(refused.isFinished());
    try {
        // Waiting on a failed future rethrows the exception stored in it, so reaching the next
        // line means there was no refusal.
        refused.waitForFinished();
        QFAIL("the request was not refused");
    } catch (const TextException &refusal) {
        QCOMPARE(refusal.message(), QStringLiteral("Задачу нельзя перевести в статус «%1»").arg(status));
        QVERIFY(refusal.description().isEmpty());
    }
    QCOMPARE(JournalTestKit::scalar("SELECT status FROM kkt_task").toString(), QStringLiteral("new"));
    // The one entry is the seed's: a refused request changes neither the task nor the journal.
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM sync").toInt(), 1);
}

void TestJournalTasks::outdatedTasks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("message");
    const QString printerLate = QStringLiteral("Задание устарело и не было выполнено");
    const QString fiscalLate = QStringLiteral("Команда устарела и не была выполнена");
    // Pairs of rows enclose each age limit within a second. A print job is taken at 15,000 ms and
    // not at 16,000; a fiscal command is taken at 60,000 ms and not at 61,000.
    QTest::newRow("print job in time") << "printer_task" << qint64(15000) << "in_progress" << true << "";
    QTest::newRow("print job 16 s old") << "printer_task" << qint64(16000) << "in_progress" << false << printerLate;
    QTest::newRow("fiscal command 16 s old") << "kkt_task" << qint64(16000) << "in_progress" << true << "";
    QTest::newRow("fiscal command 60 s old") << "kkt_task" << qint64(60000) << "in_progress" << true << "";
    QTest::newRow("fiscal command 61 s old") << "kkt_task" << qint64(61000) << "in_progress" << false << fiscalLate;
    // With -1 seedTask writes no journal entry, so there is no entry to tell the age from. Such a
    // task counts as late.
    QTest::newRow("never journaled") << "kkt_task" << qint64(-1) << "in_progress" << false << fiscalLate;
    // One hour is far beyond the print limit, yet the cancel goes through and leaves no error
    // message.
    QTest::newRow("cancel is never late") << "printer_task" << qint64(3600000) << "canceled" << true << "";
}

void TestJournalTasks::outdatedTasks()
{
    QFETCH(QString, table);
    QFETCH(qint64, ageMs);
    QFETCH(QString, requested);
    QFETCH(bool, taken);
    QFETCH(QString, message);

    seedTask(table, "t1", ageMs);
    // terminal_user_id goes along in every data row so that the branch for late tasks can check
    // that it was not taken over.
    const TaskDecision decision = take(table, {{"uuid", "t1"}, {"status", requested}, {"terminal_user_id", 7}});
    QCOMPARE(decision.taken, taken);
    const QString status = JournalTestKit::scalar(QStringLiteral("SELECT status FROM %1").arg(table)).toString();
    // A late task doesn't stay new. A print job of 16,000 ms that is asked to go to in_progress
    // ends as error, in the table and in the returned row alike.
    QCOMPARE(status, taken ? requested : QStringLiteral("error"));
    QCOMPARE(decision.row.value("status").toString(), status);
    QCOMPARE(JournalTestKit::scalar(QStringLiteral("SELECT error_message FROM %1").arg(table)).toString(), message);
    if (!taken) {
        // The failure is stamped with the test clock, not with the time of the first journal
        // entry.
        QCOMPARE(decision.row.value("completed_at").toString(), isoAt(kNow));
        QVERIFY(!decision.row.contains("terminal_user_id") || decision.row.value("terminal_user_id").isNull());
    }
    // The outcome is journaled as the hub's own change, so every terminal learns it.
    const QJsonObject body = QJsonDocument::fromJson(
        JournalTestKit::scalar("SELECT body FROM sync WHERE origin IS NULL").toByteArray()).object();
    // For a late task the journal has to carry error and not the status that was asked for;
    // otherwise other terminals would take the task as started.
    QCOMPARE(body.value("status").toString(), status);
    QCOMPARE(JournalTestKit::scalar("SELECT updated_at FROM sync WHERE origin IS NULL").toString(), isoAt(kNow));
}

void TestJournalTasks::onlyTheFirstTakeWins()
{
    seedTask("kkt_task", "t1", 0);
    // Both requests are made before either is awaited, so the journal alone has to settle which
    // one wins.
    QFuture<TaskDecision> first = m_kit->journal->takeTask("kkt_task", {{"uuid", "t1"}, {"status", "in_progress"}});
    QFuture<TaskDecision> second = m_kit->journal->takeTask("kkt_task", {{"uuid", "t1"}, {"status", "in_progress"}});
    QVERIFY(JournalTestKit::await(first).taken);
    const TaskDecision late = JournalTestKit::await(second);
    QVERIFY(!late.taken);
    // The loser gets the row as the winner left it, which tells the caller why its request failed.
    QCOMPARE(late.row.value("status").toString(), QStringLiteral("in_progress"));

    // An unknown uuid is an ordinary answer with an empty row, not an exception as for a refused
    // status.
    const TaskDecision missing = take("kkt_task", {{"uuid", "nobody"}, {"status", "in_progress"}});
    QVERIFY(!missing.taken);
    QVERIFY(missing.row.isEmpty());
}

void TestJournalTasks::takeWritesColumnsOnlyAndJournalsIt()
{
    seedTask("printer_task", "t1", 0);
    QSignalSpy appended(m_kit->journal.get(), &SyncJournal::appended);
    // "bogus" is no column of printer_task. It must not make the take fail, and must not reach the
    // returned row or the journal.
    const TaskDecision decision =
        take("printer_task", {{"uuid", "t1"}, {"status", "in_progress"}, {"terminal_user_id", 7}, {"bogus", 1}});
    QVERIFY(decision.taken);
    QCOMPARE(JournalTestKit::scalar("SELECT terminal_user_id FROM printer_task").toInt(), 7);
    const QJsonObject body = QJsonDocument::fromJson(
        JournalTestKit::scalar("SELECT body FROM sync WHERE origin IS NULL").toByteArray()).object();
    // The body holds just the requested columns, without name, attempts and the rest of the seeded
    // row. QJsonObject compares regardless of key order.
    QCOMPARE(body, (QJsonObject{{"uuid", "t1"}, {"status", "in_progress"}, {"terminal_user_id", 7}}));
    QVERIFY(!decision.row.contains("bogus"));
    QCOMPARE(appended.count(), 1);
}

void TestJournalTasks::hooksAnnounceWhatChanged()
{
    TermianlConfig terminal;
    // The same user as terminal_user_id of the printer task pushed below, which is expected to be
    // announced as assigned.
    terminal.user_id = 7;
    m_kit->env->terminalConfig.set(terminal);
    m_kit->env->lastUpdate.set(1);

    SyncJournal *journal = m_kit->journal.get();
    // All handlers write to one list, so the order between different signals is checked too, which
    // separate spies would not show.
    QStringList events;
    connect(journal, &SyncJournal::appended, this, [&] { events << "appended"; });
    connect(journal, &SyncJournal::updateEnvEntity, this, [&](const QString &table) { events << "entity " + table; });
    connect(journal, &SyncJournal::generalShiftOpen, this, [&] { events << "open"; });
    connect(journal, &SyncJournal::generealShiftClose, this, [&] { events << "close"; });
    connect(journal, &SyncJournal::printerTasksAssigned, this,
            [&](const QList<PrinterTask> &tasks) { events << QStringLiteral("printer %1").arg(tasks.size()); });
    connect(journal, &SyncJournal::ordersNumbered, this,
            [&](const QList<Order> &orders) { events << QStringLiteral("numbered %1").arg(orders.size()); });
    QList<TableSet> posted;
    connect(m_kit->env.get(), &AppEnv::tablesChanged, this, [&](const TableSet &tables) { posted << tables; });

    const QList<Change> push{
        JournalTestKit::change("shift", {{"uuid", "g1"}, {"type", "general"}, {"number", 1},
                                         {"created_at", "2026-01-01T08:00:00.000Z"}}, "c1", "wt-a"),
        JournalTestKit::change("order", {{"uuid", "o1"}, {"number", "5"}}, "c2", "wt-a"),
        JournalTestKit::change("printer_task", {{"uuid", "t1"}, {"name", "p"}, {"body", "{}"}, {"status", "new"},
                                                {"terminal_user_id", 7}, {"created_at", 0}}, "c3", "wt-a"),
    };
    m_kit->apply(push, Source::PeerPush);
    // The entities follow the order of the push, and the hooks come after them. The printer task
    // appears only as "printer 1", with no entity event of its own.
    QCOMPARE(events, (QStringList{"appended", "entity shift", "entity order", "open", "printer 1", "numbered 1"}));
    // The table set may arrive after apply has returned. The three tables are expected together in
    // the first set.
    QVERIFY(QTest::qWaitFor([&] { return !posted.isEmpty(); }));
    QCOMPARE(posted.first(), (TableSet{"shift", "order", "printer_task"}));

    events.clear();
    // The change carries no type, so the journal has to recognise the closing of the general shift
    // without it.
    const QList<Change> close{JournalTestKit::change(
        "shift", {{"uuid", "g1"}, {"closed_at", "2026-01-01T20:00:00.000Z"}}, "c4", "wt-a")};
    m_kit->journal->applyAndWait(close, Source::HubFeed);
    QVERIFY(events.isEmpty()); // the hooks run later, on the journal's thread
    // "close" is the last event expected, so once it is there the whole list can be compared.
    // Changes from the hub's feed give no "appended" here.
    QVERIFY(QTest::qWaitFor([&] { return events.contains("close"); }));
    QCOMPARE(events, (QStringList{"entity shift", "close"}));
}

void TestJournalTasks::quietApplyAnnouncesNothing()
{
    // The stored comment already equals the one applied below, so the change alters nothing.
    JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES ('o1', 's1', 'same')");
    QSignalSpy entity(m_kit->journal.get(), &SyncJournal::updateEnvEntity);
    QSignalSpy appended(m_kit->journal.get(), &SyncJournal::appended);
    QSignalSpy posted(m_kit->env.get(), &AppEnv::tablesChanged);
    m_kit->apply({JournalTestKit::change("order", {{"uuid", "o1"}, {"comment", "same"}})}, Source::HubFeed);
    // There is no signal to wait for, so the event loop gets 20 ms in which a queued one could
    // still arrive.
    QTest::qWait(20);
    QCOMPARE(entity.count(), 0);
    QCOMPARE(appended.count(), 0);
    QCOMPARE(posted.count(), 0);
}

void TestJournalTasks::kitchenInWorkFlag()
{
    m_kit.reset();
    // The name has to be in place while the kit is built. It is removed before the validity check,
    // so even a failure there doesn't carry "kt" into the next test.
    QCoreApplication::instance()->setProperty("SHORT_APP_NAME", "kt");
    m_kit = std::make_unique<JournalTestKit>();
    QCoreApplication::instance()->setProperty("SHORT_APP_NAME", QVariant());
    QVERIFY(m_kit->isValid());
    AppEnv *env = m_kit->env.get();
    QSignalSpy announced(&env->itemInWork, &PrivateEnvVariable::changed);

    m_kit->apply({JournalTestKit::change("receipt_item", {{"uuid", "i1"}, {"receipt_uuid", "r1"}, {"in_work", 0}})},
                 Source::HubFeed);
    QVERIFY(!env->itemInWork.get());
    QCOMPARE(announced.count(), 0);

    // Only the step of i1 from 0 to 1 raises the flag; the item stored with 0 left it down.
    m_kit->apply({JournalTestKit::change("receipt_item", {{"uuid", "i1"}, {"in_work", 1}})}, Source::HubFeed);
    QVERIFY(env->itemInWork.get());
    QCOMPARE(announced.count(), 1);

    // Already set: more items in work announce nothing new.
    m_kit->apply({JournalTestKit::change("receipt_item", {{"uuid", "i2"}, {"receipt_uuid", "r1"}, {"in_work", 1}})},
                 Source::HubFeed);
    QVERIFY(env->itemInWork.get());
    QCOMPARE(announced.count(), 1);
}

void TestJournalTasks::personalShiftFollowsOtherTerminals()
{
    // The personal shift applied below refers to this general shift by parent_uuid g1 and to the
    // user by id 12, so both have to be set first.
    Shift general;
    general.setUuid("g1");
    general.setType("general");
    general.setCreatedAt(QDateTime::currentDateTimeUtc());
    m_kit->env->generalShift.set(general);
    User waiter;
    waiter.id = 12;
    m_kit->env->user.set(waiter);

    // Opened for this waiter on another terminal.
    m_kit->apply({JournalTestKit::change("shift", {{"uuid", "p1"}, {"type", "personal"}, {"parent_uuid", "g1"},
                                                   {"user_id", 12}, {"number", 1},
                                                   {"created_at", "2026-01-01T09:00:00.000Z"}})},
                 Source::HubFeed);
    QVERIFY(QTest::qWaitFor([&] { return m_kit->env->personalShift.get().uuid() == "p1"; }));
    QVERIFY(m_kit->env->personalShift.get().isOpen());

    // And closed there.
    m_kit->apply({JournalTestKit::change("shift", {{"uuid", "p1"}, {"closed_at", "2026-01-01T18:00:00.000Z"}})},
                 Source::HubFeed);
    QVERIFY(QTest::qWaitFor([&] { return !m_kit->env->personalShift.get().isOpen(); }));
    // The closed shift stays in the environment, and this tells it from a value that was replaced
    // or emptied.
    QCOMPARE(m_kit->env->personalShift.get().uuid(), QStringLiteral("p1"));
}

// Runs on QCoreApplication, which provides the event loop for queued signals without needing a
// display.
QTEST_GUILESS_MAIN(TestJournalTasks)
#include "tst_journaltasks.moc"
