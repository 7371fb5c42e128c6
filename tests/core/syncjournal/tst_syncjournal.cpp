/*
 * Checks the journal's bookkeeping: which own changes still wait for the hub, how confirmations,
 * rejections and upload reports move them on, and what readers and snapshots get to see. The tests
 * put rows into the sync table through the kit or plain SQL, call the journal and await its
 * future, then look at the answer or at the table. In that table is_sync marks a settled change,
 * master_seq a number received from the hub, and a foreign origin a change of another terminal.
 * The last tests cover the journal's destruction and the thread on which its futures finish.
 */
#include "journaltestkit.h"

#include "models/entity/sync.h"
#include "services/syncdb/local/syncmessages.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace LocalSync;

namespace {

// Own changes in every delivery state, and one applied from another terminal.
void seedDeliveryStates()
{
    // "pending" is the only one of these rows that is unsettled, own and without a master_seq, so
    // it alone belongs to the outbox.
    JournalTestKit::ownChange("pending", "order", "o1", {{"comment", "a"}});
    JournalTestKit::ownChange("confirmed5", "order", "o1", {{"comment", "b"}});
    JournalTestKit::ownChange("confirmed8", "order", "o2", {{"comment", "c"}});
    JournalTestKit::ownChange("confirmed12", "order", "o3", {{"comment", "d"}});
    JournalTestKit::ownChange("uploaded", "order", "o4", {{"comment", "e"}});
    JournalTestKit::ownChange("rejected", "order", "o5", {{"comment", "f"}});
    // The numbers 5, 8 and 12 leave gaps, so that an upload limit such as 10 can fall between two
    // confirmed changes.
    JournalTestKit::exec("UPDATE sync SET master_seq = 5 WHERE uuid = 'confirmed5'");
    JournalTestKit::exec("UPDATE sync SET master_seq = 8 WHERE uuid = 'confirmed8'");
    JournalTestKit::exec("UPDATE sync SET master_seq = 12 WHERE uuid = 'confirmed12'");
    JournalTestKit::exec("UPDATE sync SET master_seq = 3, is_sync = 1 WHERE uuid = 'uploaded'");
    JournalTestKit::exec("UPDATE sync SET is_sync = 1, upload_error = 'rejected' WHERE uuid = 'rejected'");
    // Unsettled and with a low master_seq, this row differs from the confirmed ones by its origin.
    // Calls that settle own changes have to pass it over for that reason alone.
    JournalTestKit::exec("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, origin, master_seq)"
                         " VALUES ('applied', 'o6', 'order', '{}', 0, 'wt-other', 4)");
}

// Reads the table directly, so the result doesn't depend on the journal calls under test.
QStringList settledUuids()
{
    QStringList uuids;
    QSqlQuery query(QSqlDatabase::database());
    query.exec("SELECT uuid FROM sync WHERE is_sync = 1 ORDER BY id");
    while (query.next())
        uuids << query.value(0).toString();
    return uuids;
}

// A whole snapshot as the journal hands it over: its parts in order, and how it ended.
struct ReadSnapshot
{
    QList<SnapshotPartText> parts;
    // The first value is the journal id the snapshot stands at, the second the number of parts.
    QPair<qint64, qsizetype> end;

    // Every row of every part, by table, in the order handed over.
    QJsonObject tables() const
    {
        // Rows of a table that was cut into several parts are appended in part order, so a wrong
        // order of the parts would show in the result.
        QJsonObject tables;
        for (const SnapshotPartText &part : parts) {
            const QJsonObject partTables = QJsonDocument::fromJson(part.tables).object();
            for (auto it = partTables.begin(); it != partTables.end(); ++it) {
                QJsonArray rows = tables.value(it.key()).toArray();
                for (const QJsonValue &row : it.value().toArray())
                    rows.append(row);
                tables.insert(it.key(), rows);
            }
        }
        return tables;
    }
};

ReadSnapshot readSnapshot(SyncJournal &journal, const QStringList &tables)
{
    ReadSnapshot read;
    // The callback writes to a local variable by reference, so the wait has to end before this
    // function returns.
    read.end = JournalTestKit::await(journal.snapshot(tables, [&read](const SnapshotPartText &part) { read.parts << part; }));
    return read;
}

QStringList uuidsOf(const QList<Sync> &rows)
{
    QStringList uuids;
    for (const Sync &row : rows)
        uuids << row.uuid;
    return uuids;
}

} // namespace

// Tests also change the sync table by SQL behind the journal's back, so its answers have to follow
// the table and not what it remembers from earlier calls.
class TestSyncJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outboxHoldsOnlyPendingOwnChanges();
    void outboxReadAgainMissesNoPendingChange();
    void lastUnconfirmed_data();
    void lastUnconfirmed();
    void markRejectedSettlesOwnChangesOnly();
    void markUploaded_data();
    void markUploaded();
    void resetConfirmationsReturnsConfirmedToOutbox();
    void readAfterRowAndSnapshot();
    void snapshotPartsHoldEveryRowOnce();
    void positionWithoutStoredValue();
    void destructionRunsQueuedWork();
    void outcomesArriveOnTheJournalsThread();

private:
    // Held by pointer so that cleanup can destroy the kit before init builds the next one.
    std::unique_ptr<JournalTestKit> m_kit;
};

void TestSyncJournal::init()
{
    m_kit = std::make_unique<JournalTestKit>();
    QVERIFY(m_kit->isValid());
}

void TestSyncJournal::cleanup()
{
    m_kit.reset();
}

void TestSyncJournal::outboxHoldsOnlyPendingOwnChanges()
{
    SyncJournal &journal = *m_kit->journal;
    QCOMPARE(JournalTestKit::await(journal.lastOwnId()), qint64(0));
    JournalTestKit::exec("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, origin)"
                         " VALUES ('foreign', 'o9', 'order', '{}', 0, 'wt-other')");
    // The foreign row has the highest id and still doesn't count, so the answer stays 0 as for an
    // empty journal.
    QCOMPARE(JournalTestKit::await(journal.lastOwnId()), qint64(0));

    seedDeliveryStates();
    JournalTestKit::ownChange("pending2", "receipt", "r1", {});
    JournalTestKit::ownChange("pending3", "receipt", "r2", {});

    QCOMPARE(uuidsOf(JournalTestKit::await(journal.unconfirmed(500))), (QStringList{"pending", "pending2", "pending3"}));
    // The limit keeps the oldest changes: of three pending ones, a limit of 2 leaves out
    // "pending3".
    QCOMPARE(uuidsOf(JournalTestKit::await(journal.unconfirmed(2))), (QStringList{"pending", "pending2"}));
    QCOMPARE(JournalTestKit::await(journal.lastOwnId()),
             JournalTestKit::scalar("SELECT id FROM sync WHERE uuid = 'pending3'").toLongLong());
}

// Reads of the outbox one after another, with changes confirmed, removed, added and sent out again in
// between: each read holds every pending own change, whatever the reads before it found.
void TestSyncJournal::outboxReadAgainMissesNoPendingChange()
{
    SyncJournal &journal = *m_kit->journal;
    // The limit of 500 is far above the number of rows used here, so a missing change can't be put
    // down to it.
    const auto outbox = [&journal] { return uuidsOf(JournalTestKit::await(journal.unconfirmed(500))); };
    seedDeliveryStates();
    QCOMPARE(outbox(), QStringList{"pending"});
    // A master_seq alone takes the change out of the outbox; is_sync is still 0.
    JournalTestKit::exec("UPDATE sync SET master_seq = 20 WHERE uuid = 'pending'");
    QVERIFY(outbox().isEmpty());

    JournalTestKit::ownChange("new1", "order", "o7", {});
    JournalTestKit::ownChange("new2", "order", "o7", {});
    QCOMPARE(outbox(), (QStringList{"new1", "new2"}));
    // The newest changes removed with their order: the next change still gets an id of its own.
    JournalTestKit::exec("DELETE FROM sync WHERE entity_uuid = 'o7'");
    QVERIFY(outbox().isEmpty());
    // Its id is new although the rows before it were deleted, because the table counts ids in
    // sqlite_sequence and doesn't give them out twice.
    JournalTestKit::ownChange("new3", "order", "o8", {});
    QCOMPARE(outbox(), QStringList{"new3"});

    // Confirmations dropped for a new epoch of the hub's journal: everything unsettled goes out again.
    JournalTestKit::await(journal.resetConfirmations());
    // "uploaded" and "rejected" are settled and "applied" is foreign, so they stay out. The others
    // return in id order, although earlier reads had already gone past them.
    QCOMPARE(outbox(), (QStringList{"pending", "confirmed5", "confirmed8", "confirmed12", "new3"}));

    // Another database file under the same journal, which has given fewer ids.
    JournalTestKit::exec("UPDATE sync SET master_seq = 30");
    QVERIFY(outbox().isEmpty());
    JournalTestKit::exec("DELETE FROM sync");
    // The rows have to be deleted first, since SQLite takes the larger of this counter and the
    // highest id in the table. After both steps "other" gets id 1, below the ids that earlier
    // reads have seen.
    JournalTestKit::exec("UPDATE sqlite_sequence SET seq = 0 WHERE name = 'sync'");
    JournalTestKit::ownChange("other", "order", "o9", {});
    QCOMPARE(outbox(), QStringList{"other"});
}

void TestSyncJournal::lastUnconfirmed_data()
{
    QTest::addColumn<bool>("withTask");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("uuid");
    // A limit of -1 means no limit, so the highest pending id, 9, wins.
    QTest::newRow("no limit") << true << qint64(-1) << "order9";
    // With limit 5 the order with id 9 drops out. The receipt with id 3 is within the limit, but
    // the task with id 7 counts in spite of it and is the later one.
    QTest::newRow("limit between") << true << qint64(5) << "task7";
    QTest::newRow("task counts beyond the limit") << true << qint64(2) << "task7";
    // Without the task, ids 3 and 9 both lie above 2, and the answer is an empty uuid.
    QTest::newRow("nothing within the limit") << false << qint64(2) << "";
    // The limit is inclusive: id 3 is found with limit 3.
    QTest::newRow("limit on the first") << false << qint64(3) << "receipt3";
}

void TestSyncJournal::lastUnconfirmed()
{
    QFETCH(bool, withTask);
    QFETCH(qint64, limit);
    QFETCH(QString, uuid);

    // Pending own rows with ids 3 (receipt), 7 (kkt_task) and 9 (order).
    JournalTestKit::exec("INSERT INTO sync (id, uuid, entity_uuid, name, body, is_sync) VALUES (3, 'receipt3', 'r', 'receipt', '{}', 0)");
    if (withTask)
        JournalTestKit::exec("INSERT INTO sync (id, uuid, entity_uuid, name, body, is_sync) VALUES (7, 'task7', 't', 'kkt_task', '{}', 0)");
    // The ids are written out because the limits in the data rows refer to them. No origin is
    // given, and a row without one counts as an own change.
    JournalTestKit::exec("INSERT INTO sync (id, uuid, entity_uuid, name, body, is_sync) VALUES (9, 'order9', 'o', 'order', '{}', 0)");
    QCOMPARE(JournalTestKit::await(m_kit->journal->lastUnconfirmed(limit)), uuid);
}

void TestSyncJournal::markRejectedSettlesOwnChangesOnly()
{
    seedDeliveryStates();
    // "missing" has no row and "applied" belongs to another terminal. Neither makes the call fail,
    // and neither is in the result.
    const QList<Change> rejected =
        JournalTestKit::await(m_kit->journal->markRejected({"missing", "applied", "pending"}));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected.first().uuid, QStringLiteral("pending"));
    QCOMPARE(rejected.first().table, QStringLiteral("order"));
    QCOMPARE(rejected.first().entity_uuid, QStringLiteral("o1"));
    QCOMPARE(JournalTestKit::scalar("SELECT upload_error FROM sync WHERE uuid = 'pending'").toString(),
             QStringLiteral("rejected"));
    QCOMPARE(JournalTestKit::scalar("SELECT is_sync FROM sync WHERE uuid = 'applied'").toInt(), 0);
    // A rejected change leaves the outbox for good, otherwise it would be sent and refused again
    // and again.
    QVERIFY(JournalTestKit::await(m_kit->journal->unconfirmed(500)).isEmpty());
}

void TestSyncJournal::markUploaded_data()
{
    QTest::addColumn<qint64>("upTo");
    QTest::addColumn<QList<qint64>>("parked");
    QTest::addColumn<QStringList>("settled");
    // These two are settled by the seed already, so they are expected whatever the report says.
    const QStringList before{"uploaded", "rejected"};
    // The limit 10 covers 5 and 8 but not 12. As 8 is parked, only "confirmed5" is settled.
    QTest::newRow("parked stays confirmed") << qint64(10) << QList<qint64>{8} << before + QStringList{"confirmed5"};
    QTest::newRow("up to the limit") << qint64(10) << QList<qint64>{} << before + QStringList{"confirmed5", "confirmed8"};
    // 12 is settled by a limit of 12. The parked 5 and 8 lie below it and stay as they were.
    QTest::newRow("limit inclusive") << qint64(12) << QList<qint64>{5, 8}
                                     << before + QStringList{"confirmed12"};
    // The lowest confirmed own change has 5, so a limit of 4 settles nothing. "applied" has
    // exactly 4 and is left alone because it is foreign.
    QTest::newRow("nothing uploaded yet") << qint64(4) << QList<qint64>{} << before;
    QTest::newRow("hub uploaded nothing") << qint64(0) << QList<qint64>{} << before;
}

void TestSyncJournal::markUploaded()
{
    QFETCH(qint64, upTo);
    QFETCH(QList<qint64>, parked);
    QFETCH(QStringList, settled);

    seedDeliveryStates();
    JournalTestKit::await(m_kit->journal->markUploaded(upTo, parked));
    QStringList expected = settled;
    QStringList actual = settledUuids();
    // The expected list starts with the changes settled by the seed while the table is read by id,
    // so both are sorted before they are compared.
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);
    // A pending change is never settled by an upload report.
    QCOMPARE(JournalTestKit::scalar("SELECT is_sync FROM sync WHERE uuid = 'pending'").toInt(), 0);
}

void TestSyncJournal::resetConfirmationsReturnsConfirmedToOutbox()
{
    seedDeliveryStates();
    JournalTestKit::await(m_kit->journal->resetConfirmations());
    QCOMPARE(uuidsOf(JournalTestKit::await(m_kit->journal->unconfirmed(500))),
             (QStringList{"pending", "confirmed5", "confirmed8", "confirmed12"}));
    // Only unsettled own changes lose their master_seq. The settled "uploaded" keeps 3, and the
    // foreign "applied" keeps its 4.
    QCOMPARE(JournalTestKit::scalar("SELECT master_seq FROM sync WHERE uuid = 'uploaded'").toInt(), 3);
    QCOMPARE(JournalTestKit::scalar("SELECT master_seq FROM sync WHERE uuid = 'applied'").toInt(), 4);
}

void TestSyncJournal::readAfterRowAndSnapshot()
{
    SyncJournal &journal = *m_kit->journal;
    const ReadSnapshot empty = readSnapshot(journal, {"config"});
    QCOMPARE(empty.end.first, qint64(0));
    // Even with an empty journal one part is handed over, so a receiver gets at least one message,
    // here with position 0.
    QCOMPARE(empty.parts.size(), 1);
    QCOMPARE(empty.parts.first().seq, qint64(0));

    JournalTestKit::ownChange("a", "order", "o1", {});
    JournalTestKit::exec("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, origin) VALUES ('b', 'o2', 'order', '{}', 0, 'wt-x')");
    JournalTestKit::ownChange("c", "order", "o3", {});
    // Unlike the outbox, this read includes changes of other terminals, such as "b".
    QCOMPARE(uuidsOf(JournalTestKit::await(journal.readAfter(0, 500))), (QStringList{"a", "b", "c"}));
    const qint64 firstId = JournalTestKit::scalar("SELECT id FROM sync WHERE uuid = 'a'").toLongLong();
    // The given id itself is excluded: reading after "a" with a limit of 1 gives "b".
    QCOMPARE(uuidsOf(JournalTestKit::await(journal.readAfter(firstId, 1))), (QStringList{"b"}));

    JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES ('o1', 's1', 'window')");
    QCOMPARE(JournalTestKit::await(journal.row("order", "o1")).value("comment").toString(), QStringLiteral("window"));
    QVERIFY(JournalTestKit::await(journal.row("order", "nobody")).isEmpty());
    QVERIFY(JournalTestKit::await(journal.row("no_such_table", "o1")).isEmpty());
    // Only the tables that travel between terminals are served, and no key of this terminal alone.
    QVERIFY(JournalTestKit::await(journal.row("sync", "a")).isEmpty());
    JournalTestKit::exec("INSERT INTO config (key, value) VALUES ('point', '{}'), ('terminal', '{}'),"
                         " ('local-sync-ws-token', 'secret')");
    QVERIFY(JournalTestKit::await(journal.row("config", "local-sync-ws-token")).isEmpty());
    QVERIFY(JournalTestKit::await(journal.row("config", "terminal")).isEmpty());
    // Rows of config are looked up by key, not by uuid, and a key that isn't private to this
    // terminal is served.
    QCOMPARE(JournalTestKit::await(journal.row("config", "point")).value("value").toString(), QStringLiteral("{}"));

    // Tables that are unknown or don't travel are left out without an error, so the rest of the
    // request is still answered.
    const ReadSnapshot snapshot = readSnapshot(journal, {"config", "no_such_table", "order", "sync", "migrations"});
    QCOMPARE(snapshot.end.first, JournalTestKit::scalar("SELECT MAX(id) FROM sync").toLongLong());
    const QJsonObject tables = snapshot.tables();
    // QJsonObject returns its keys sorted, so this doesn't show the order in which the tables were
    // read.
    QCOMPARE(tables.keys(), (QStringList{"config", "order"}));
    QStringList keys;
    for (const QJsonValue &row : tables.value("config").toArray())
        keys << row.toObject().value("key").toString();
    QVERIFY(keys.contains("point"));
    QVERIFY(!keys.contains("terminal"));
    QVERIFY(!keys.contains("local-sync-ws-token"));
    QCOMPARE(tables.value("order").toArray().size(), 1);
}

// A snapshot is handed over part by part as it is read, after its parts were counted in a first read of
// the same rows: every row exactly once, in the table's order, each part of one table with at most
// JournalBatchRows rows and, unless a row alone is larger, at most MessageByteBudget bytes of rows, and
// every part knowing how many there are.
void TestSyncJournal::snapshotPartsHoldEveryRowOnce()
{
    // One row in a second table shows that a part doesn't mix tables, even when there would be
    // room.
    JournalTestKit::exec("INSERT INTO hall (uuid, name) VALUES ('h1', 'Main')");
    QSqlQuery insert(QSqlDatabase::database());
    QVERIFY(insert.prepare("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES (?, 's1', ?)"));
    // One transaction for all inserts, since a commit for each of the 1,210 rows would be slow.
    QVERIFY(QSqlDatabase::database().transaction());
    for (int i = 0; i < 1210; ++i) {
        // Padding to four digits, as in o0007, makes the order of the strings equal to the order
        // of insertion, which the sort below relies on.
        insert.addBindValue(QStringLiteral("o%1").arg(i, 4, 10, QLatin1Char('0')));
        // Rows of about a kilobyte, and one over the whole budget.
        insert.addBindValue(QString(i == 1100 ? MessageByteBudget + 10 : 900 + i % 7, QLatin1Char('x')));
        QVERIFY(insert.exec());
    }
    QVERIFY(QSqlDatabase::database().commit());

    const ReadSnapshot snapshot = readSnapshot(*m_kit->journal, {"order", "hall"});
    // The count reported at the end has to equal the number of parts really handed over.
    QCOMPARE(snapshot.end.second, qsizetype(snapshot.parts.size()));
    QStringList orders;
    int halls = 0;
    for (qsizetype i = 0; i < snapshot.parts.size(); ++i) {
        const SnapshotPartText &part = snapshot.parts.at(i);
        QCOMPARE(part.index, i);
        QCOMPARE(part.total, qsizetype(snapshot.parts.size()));
        const QJsonObject tables = QJsonDocument::fromJson(part.tables).object();
        QCOMPARE(tables.size(), 1);
        const QJsonArray rows = tables.begin().value().toArray();
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.size() <= JournalBatchRows);
        // Adds up the compact JSON of the rows alone, without the commas, brackets and table name
        // around them.
        qsizetype bytes = 0;
        for (const QJsonValue &row : rows)
            bytes += QJsonDocument(row.toObject()).toJson(QJsonDocument::Compact).size();
        // Only a part with a single row may exceed the budget, which is the case for row 1100 with
        // its comment of MessageByteBudget + 10 characters.
        QVERIFY2(rows.size() == 1 || bytes <= MessageByteBudget, qPrintable(QString::number(bytes)));
        for (const QJsonValue &row : rows) {
            if (tables.contains("order"))
                orders << row.toObject().value("uuid").toString();
            else
                ++halls;
        }
    }
    QCOMPARE(halls, 1);
    QCOMPARE(orders.size(), 1210);
    QStringList sorted = orders;
    sorted.sort();
    QCOMPARE(orders, sorted);
    // Together with the size check this shows that no row is missing or repeated: 1,210 entries,
    // all different.
    QCOMPARE(QSet<QString>(orders.begin(), orders.end()).size(), 1210);
    // 1,210 rows of about a kilobyte: the byte budget, not the row count, cuts the parts.
    QVERIFY(snapshot.parts.size() > 1210 / JournalBatchRows + 1);
}

void TestSyncJournal::positionWithoutStoredValue()
{
    JournalPosition position = m_kit->journal->position();
    // A missing position is not an error: it reads as an empty epoch and sequence 0.
    QVERIFY(position.epoch.isEmpty());
    QCOMPARE(position.seq, qint64(0));
    JournalTestKit::exec("INSERT INTO config (key, value) VALUES ('local-sync-position', 'not json')");
    // Stored text that isn't JSON gives the same start position as no text at all.
    position = m_kit->journal->position();
    QVERIFY(position.epoch.isEmpty());
    QCOMPARE(position.seq, qint64(0));
}

void TestSyncJournal::destructionRunsQueuedWork()
{
    for (int i = 0; i < 20; ++i)
        JournalTestKit::ownChange(QStringLiteral("c%1").arg(i), "order", "o", {});
    QList<QFuture<void>> marks;
    for (int i = 1; i <= 20; ++i) {
        // Gives each change its own id as master_seq, so a limit of i covers the ids up to i. The
        // write runs between the queued marks, while earlier ones may still be waiting.
        JournalTestKit::exec("UPDATE sync SET master_seq = id");
        marks << m_kit->journal->markUploaded(i, {});
    }
    // No mark is awaited before this. Destroying the journal has to finish the queued work and its
    // futures, or callers would wait forever.
    m_kit->journal.reset();
    for (const QFuture<void> &mark : marks)
        QVERIFY(mark.isFinished());
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM sync WHERE is_sync = 1").toInt(), 20);
}

// A future finished on a pool thread while a continuation is being attached to it may run that
// continuation twice (the second run crashes on the promise the first one moved away): the journal
// finishes its futures on its own thread, where its callers attach.
void TestSyncJournal::outcomesArriveOnTheJournalsThread()
{
    SyncJournal &journal = *m_kit->journal;
    QFuture<qint64> id = journal.lastOwnId();
    int runs = 0;
    QThread *ranOn = nullptr;
    // The journal is passed as context, so the continuation runs on the journal's thread.
    id.then(&journal, [&](qint64) {
        ++runs;
        ranOn = QThread::currentThread();
    });
    journal.waitForIdle();
    // The work is done, but the event loop hasn't turned since, so the future can't have finished
    // yet. This leaves callers on that thread time to attach.
    QVERIFY(!id.isFinished());
    // Turns the event loop, which delivers the result and then the continuation.
    QTRY_COMPARE(runs, 1);
    QCOMPARE(ranOn, journal.thread());

    // Many answers, each continuation run exactly once.
    constexpr int rounds = 2000;
    int answered = 0;
    // Requests are made without waiting in between, so that answers become ready while
    // continuations are still being attached.
    for (int i = 0; i < rounds; ++i)
        journal.journalRange().then(&journal, [&answered](QPair<qint64, qint64>) { ++answered; });
    // The counter has to arrive at 2,000; a lost answer would leave it below until the wait runs
    // out.
    QTRY_COMPARE(answered, rounds);
}

QTEST_GUILESS_MAIN(TestSyncJournal)
#include "tst_syncjournal.moc"
