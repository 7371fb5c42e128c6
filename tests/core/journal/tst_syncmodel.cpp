/*
 * Checks SyncModel from two sides: what its calls leave in the sync, http_sync and config tables,
 * and what it announces through its signals and row count. Rows are seeded with SQL helpers, and
 * the returned futures are waited for before tables are read. The row count follows a write with
 * some delay, so the tests poll for it with QTRY_COMPARE, which keeps the event loop running.
 * Triggers that raise an error make chosen writes fail, and GatedModel holds a count in place so
 * that a test can decide what happens while it runs.
 */
#include "journaldb.h"
#include "probe.h"

#include "models/entity/user.h"
#include "models/syncmodel.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/dbexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"
#include "shared/sql/transactionguard.h"

#include <QJsonDocument>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

#include <sched.h>
#include <thread>

namespace {

// Log records written while a test runs.
class LogCapture
{
public:
    LogCapture()
    {
        // The sink keeps a pointer to this object, so the destructor must remove it before the
        // members go. Records can arrive from pool threads while the test thread searches them,
        // hence the mutex. The level is put first, which is why the tests look for text beginning
        // with "3 [MODEL]".
        setLogSink([this](const QString &text, const QString &, const QString &, int, int level) {
            QMutexLocker locker(&m_mutex);
            m_records << QStringLiteral("%1 %2").arg(level).arg(text);
        });
    }
    ~LogCapture() { setLogSink({}); }

    bool contains(const QString &part) const
    {
        QMutexLocker locker(&m_mutex);
        for (const QString &record : m_records) {
            if (record.contains(part))
                return true;
        }
        return false;
    }

private:
    // Mutable because contains is const and still has to lock it.
    mutable QMutex m_mutex;
    QStringList m_records;
};

// Builds a queue document with a fresh uuid on each call, so two documents for one entity are
// separate records that share only entity_uuid.
Sync document(const QString &entity, const QJsonObject &body)
{
    Sync row;
    row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.entity_uuid = entity;
    row.name = QStringLiteral("warehouse_invoice");
    row.body = body;
    row.updated_by = 7;
    row.updated_at = QDateTime::currentDateTimeUtc();
    return row;
}

// "entity:is_sync:upload_error:tag" rows of http_sync, the tag kept in the body.
void addDocuments(const QStringList &rows)
{
    for (const QString &row : rows) {
        // Split keeps empty parts: "a:0::one" gives a, 0, an empty error and the tag one. Each row
        // needs three colons, or parts[3] is out of range, and the entity can't contain one.
        const QStringList parts = row.split(u':');
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(QStringLiteral("INSERT INTO http_sync (uuid, entity_uuid, name, body, is_sync, updated_by, "
                                     "updated_at, upload_error) VALUES (:uuid, :entity, 'orders', :body, :sync, 1, "
                                     "'2024-01-01T00:00:00.000Z', :error)"));
        query.bindValue(QStringLiteral(":uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        query.bindValue(QStringLiteral(":entity"), parts[0]);
        // The tag goes into the JSON text unescaped, so it must hold no quote or backslash.
        query.bindValue(QStringLiteral(":body"), QStringLiteral("{\"tag\":\"%1\"}").arg(parts[3]));
        query.bindValue(QStringLiteral(":sync"), parts[1].toInt());
        // An empty error is bound as NULL, the state of a document that was not refused; a text
        // there makes the document a parked one.
        query.bindValue(QStringLiteral(":error"), parts[2].isEmpty() ? QVariant() : QVariant(parts[2]));
        // A failed QVERIFY leaves only this helper. The calling test is marked as failed but
        // carries on.
        QVERIFY(query.exec());
    }
}

// The http_sync rows in queue order, written back in the form addDocuments takes.
QStringList documents()
{
    // Ids grow in the order of insertion, so sorting by them gives the queue order. A missing
    // error is turned back into the empty part that addDocuments reads as none.
    QSqlQuery query = JournalDb::exec(
        QStringLiteral("SELECT entity_uuid, is_sync, IFNULL(upload_error, ''), body FROM http_sync ORDER BY id"));
    QStringList rows;
    while (query.next()) {
        rows << QStringLiteral("%1:%2:%3:%4")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         Sync::parseBody(query.value(3).toString()).value(QStringLiteral("tag")).toString());
    }
    return rows;
}

// Adds count rows to sync: delivered or not, with the given SQL expression as updated_at.
void fillJournal(int count, bool delivered, const QString &updatedAt, const QString &prefix)
{
    // One recursive statement makes the rows, which keeps filling 5000 of them quick. The count
    // must be at least 1: the starting row is produced before the limit is tested, so 0 would
    // still insert one. Prefixes must differ between calls on one database, since a uuid may be
    // journalled only once. The time is inserted without quotes, so NULL or a function call works.
    JournalDb::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at) "
                                   "SELECT '%2' || i, 'e' || i, 'order', '{}', %3, 0, %4 FROM n")
                        .arg(QString::number(count), prefix, delivered ? QStringLiteral("1") : QStringLiteral("0"),
                             updatedAt));
}

QString daysAgoIso(int days)
{
    // Returns an SQL expression, not a time; SQLite evaluates it when the row is inserted. For 8
    // days the modifier reads '-8 day'. Of the percent signs only %1 is a marker to arg, so the
    // strftime codes are left alone.
    return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-%1 day')").arg(days);
}

// Counts how often the pending count runs; each count waits at the gate until the test opens it.
class GatedModel : public SyncModel
{
public:
    using SyncModel::SyncModel;
    // Opens the gate for good, as a count still waiting there would block its thread forever.
    ~GatedModel() override { gate.release(1000); }

    // Atomic because counts run on other threads while the test reads the number.
    std::atomic<int> counts{0};
    // Counts run by a thread of any scheduling policy but the idle one.
    std::atomic<int> countsNotIdle{0};
    // Released as a count begins, so a test can wait until one is really running instead of
    // sleeping for a guessed time.
    QSemaphore started;
    QSemaphore gate;

protected:
    int countPending() override
    {
        ++counts;
        // A pid of 0 asks about the calling thread, so this sees the policy of the very thread
        // that counts.
        if (sched_getscheduler(0) != SCHED_IDLE)
            ++countsNotIdle;
        // Has to come before the gate: once a test gets this permit, the count has begun and can't
        // end until the test lets it.
        started.release();
        gate.acquire();
        return SyncModel::countPending();
    }
};

} // namespace

class TestSyncModel : public QObject
{
    Q_OBJECT

private slots:
    void changeAndJournalRowCommitTogether_data();
    void changeAndJournalRowCommitTogether();
    void bodyIsStoredByteForByte_data();
    void bodyIsStoredByteForByte();
    void listIsJournalledAsOneStatement();
    void recountCollapsesCalls();
    void burstOfChangesCountedSeldomAndLastExactly();
    void countGivesWayToEveryOtherThread();
    void writeEndingAfterTheModelTouchesNothing();
    void pendingCountFollowsRole_data();
    void pendingCountFollowsRole();
    void queueHttpSync_data();
    void queueHttpSync();
    void queueHttpSyncRollsBackTogether();
    void replaceUnsentHttpSync_data();
    void replaceUnsentHttpSync();
    void sendableHttpSyncsSkipParkedRecords();
    void removeHttpEntity();
    void trimKeepsUndeliveredAndNewest_data();
    void trimKeepsUndeliveredAndNewest();
    void watermarkNeverGoesDown_data();
    void watermarkNeverGoesDown();
    void disabledJournalRefusesWrites();
    void slotsAnswerWithFutures();
    void transactionOnlyOffTheGuiThread();
};

void TestSyncModel::changeAndJournalRowCommitTogether_data()
{
    // The failure text picks the step that breaks: "after" throws once the journal row is written,
    // "journal" lets the trigger refuse that row, and an empty text commits.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("committed") << QString() << 1;
    QTest::newRow("flow fails after journalling") << QStringLiteral("after") << 0;
    QTest::newRow("journal row refused") << QStringLiteral("journal") << 0;
}

void TestSyncModel::changeAndJournalRowCommitTogether()
{
    QFETCH(QString, failure);
    QFETCH(int, expectedRows);
    JournalDb db;
    JournalDb::exec(Probe::createTable());
    // RAISE(ABORT) undoes just the failing insert and leaves the transaction open. The probe row
    // written before it therefore vanishes only if the guard rolls the transaction back.
    JournalDb::exec(QStringLiteral("CREATE TRIGGER refuse_journal BEFORE INSERT ON sync WHEN NEW.body LIKE "
                                   "'%refuse-journal%' BEGIN SELECT RAISE(ABORT, 'journal refused'); END"));
    LogCapture log;
    EnvVariable<User> user;
    User waiter;
    // This id must turn up as updated_by of the journal row, which shows that the model reads the
    // current user when it writes.
    waiter.id = 42;
    user.set(waiter);
    SyncModel model(&user);
    QSignalSpy inserted(&model, &SyncModel::inserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const Probe probe = Probe::make(5, failure == QLatin1String("journal") ? QStringLiteral("refuse-journal")
                                                                            : QStringLiteral("soup"));

    bool failed = false;
    // Stays -1 when the journal insert throws, which tells "not reached" from "reached with no
    // signal".
    int insertedBeforeCommit = -1;
    // As a flow does: on a worker thread, inside one write transaction.
    startOnPool(QThreadPool::globalInstance(), [&] {
        try {
            TransactionGuard transaction;
            if (!probe.write(transaction.database()))
                throw TextException(QStringLiteral("write"), QString());
            model.insert(probe).waitForFinished();
            // The insert has finished but the commit has not run, so the signal must not have been
            // sent yet.
            insertedBeforeCommit = inserted.count();
            if (failure == QLatin1String("after"))
                throw TextException(QStringLiteral("later step"), QString());
            transaction.commit();
        } catch (const AppException &) {
            failed = true;
        }
    }).waitForFinished();

    QCOMPARE(failed, expectedRows == 0);
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM probe")).toInt(), expectedRows);
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), expectedRows);
    // Nothing is announced before the rows can be seen, and nothing at all for rows rolled back.
    QCOMPARE(insertedBeforeCommit, failure == QLatin1String("journal") ? -1 : 0);
    // Compared without polling: once the worker's future has ended, the signal must already have
    // been counted.
    QCOMPARE(inserted.count(), expectedRows);
    if (failure == QLatin1String("journal"))
        QVERIFY(log.contains(QStringLiteral("3 [MODEL][SYNC] op=save status=error msg=")));
    if (expectedRows == 0)
        return;

    QSqlQuery row = JournalDb::exec(QStringLiteral("SELECT uuid, entity_uuid, name, is_sync, updated_by, updated_at, "
                                                   "origin, master_seq, upload_error FROM sync"));
    QVERIFY(row.next());
    // The journal row has a uuid of its own, in lower case and without braces; the uuid of the
    // record is in entity_uuid.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                .match(row.value(0).toString())
                .hasMatch());
    QCOMPARE(row.value(1).toString(), probe.uuid());
    QCOMPARE(row.value(2).toString(), QStringLiteral("probe"));
    QCOMPARE(row.value(3).toInt(), 0);
    QCOMPARE(row.value(4).toInt(), 42);
    QVERIFY(row.value(5).toString().endsWith(u'Z'));
    // A change made on this terminal carries no origin, no sequence number and no upload error.
    QVERIFY(row.value(6).isNull() && row.value(7).isNull() && row.value(8).isNull());
    // The count taken after the commit sees the new row.
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(resets.count(), 1);
}

void TestSyncModel::bodyIsStoredByteForByte_data()
{
    QTest::addColumn<QString>("comment");
    QTest::newRow("quotes") << QStringLiteral("O'Brien said \"it's ''done''\"");
    // Place markers in the text would be replaced if it passed through a chain of arg calls, so
    // they have to come out as they went in.
    QTest::newRow("markers") << QStringLiteral("%1 %2 %%1 100% %L1");
    QTest::newRow("non-ASCII") << QStringLiteral("Щи «по-домашнему» — 350 ₽ 🍺");
    // The line break, tab and control character have to be escaped in JSON, and the backslash
    // doubled, yet the stored bytes must equal Qt's own output.
    QTest::newRow("backslash and controls") << QStringLiteral("a\\b\nc\td\u0001");
}

void TestSyncModel::bodyIsStoredByteForByte()
{
    QFETCH(QString, comment);
    JournalDb db;
    SyncModel model(nullptr);
    const Probe probe = Probe::make(1, comment);
    model.insert(probe).waitForFinished();
    model.insert(QList<Probe>{probe}).waitForFinished();
    const QJsonObject document{{QStringLiteral("comment"), comment}, {QStringLiteral("id"), probe.uuid()}};
    // The local variable hides the helper of the same name, hence the ::. The comment also serves
    // as entity uuid, so the awkward text passes through two columns.
    model.queueHttpSync(::document(comment, document)).waitForFinished();

    const QByteArray change = QJsonDocument(probe.toChangedJson()).toJson(QJsonDocument::Compact);
    // Casting to BLOB compares raw bytes instead of text. Two rows are expected because the same
    // probe was journalled once through each form of insert.
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync WHERE CAST(body AS BLOB) = :body"), change)
                 .toInt(),
             2);
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT CAST(body AS BLOB) FROM http_sync")).toByteArray(),
             QJsonDocument(document).toJson(QJsonDocument::Compact));
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT entity_uuid FROM http_sync")).toString(), comment);

    // Doubling the comment makes the new body differ from the old, so an update that did nothing
    // would be noticed.
    const QJsonObject replaced{{QStringLiteral("comment"), comment + comment}};
    QVERIFY(model.replaceUnsentHttpSync(::document(comment, replaced)).result());
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT CAST(body AS BLOB) FROM http_sync")).toByteArray(),
             QJsonDocument(replaced).toJson(QJsonDocument::Compact));
}

void TestSyncModel::listIsJournalledAsOneStatement()
{
    JournalDb db;
    JournalDb::exec(QStringLiteral("CREATE TRIGGER refuse_journal BEFORE INSERT ON sync WHEN NEW.body LIKE "
                                   "'%refuse-journal%' BEGIN SELECT RAISE(ABORT, 'journal refused'); END"));
    SyncModel model(nullptr);
    QSignalSpy inserted(&model, &SyncModel::inserted);
    const QList<Probe> probes{Probe::make(1), Probe::make(2), Probe::make(3)};
    model.insert(probes).waitForFinished();

    // Three records cause one signal that carries three rows, so a receiver reacts once per list.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(0).value<QList<Sync>>().size(), 3);
    QSqlQuery rows = JournalDb::exec(QStringLiteral("SELECT entity_uuid, uuid FROM sync ORDER BY id"));
    QSet<QString> uuids;
    // The ids must follow the order of the list, as changes are read from the journal in id order
    // here, and each row needs a uuid of its own.
    for (const Probe &probe : probes) {
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), probe.uuid());
        uuids << rows.value(1).toString();
    }
    QCOMPARE(uuids.size(), 3);
    // Ends the open read, which could otherwise hold a lock on the database while the next insert
    // writes.
    rows.finish();

    // A refused row keeps the whole list out.
    const QList<Probe> refused{Probe::make(4), Probe::make(5, QStringLiteral("refuse-journal"))};
    // The first record of this list is acceptable and would remain if rows were written
    // separately. The count of 3 and the single signal show that neither a part of the list nor an
    // announcement gets out.
    QVERIFY(failsWith<AppException>(model.insert(refused)));
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 3);
    QCOMPARE(inserted.count(), 1);

    // An empty list still ends with a signal, carrying no rows, so receivers have to cope with an
    // empty list.
    model.insert(QList<Probe>{}).waitForFinished();
    QCOMPARE(inserted.count(), 2);
    QVERIFY(inserted.at(1).at(0).value<QList<Sync>>().isEmpty());
}

void TestSyncModel::recountCollapsesCalls()
{
    JournalDb db;
    GatedModel model(nullptr);
    // Starts the count that the closed gate then holds. The timeout on the next line turns a count
    // that never starts into a failure rather than a hang.
    model.recount();
    QVERIFY(model.started.tryAcquire(1, 5000));
    // The first count is running; these calls all wait for one more.
    for (int i = 0; i < 10; ++i)
        model.recount();
    // One permit ends the count that is held, the other lets the one collapsed from the ten calls
    // run through.
    model.gate.release(2);
    QVERIFY(model.started.tryAcquire(1, 5000));
    // Update must bring a count of its own and not settle for the one asked for earlier, so a
    // third start is awaited before its permit is given.
    QFuture<void> update = model.update();
    QVERIFY(model.started.tryAcquire(1, 5000));
    model.gate.release(1);
    update.waitForFinished();
    // One count for the first call, one for the ten that followed and one for update.
    QCOMPARE(model.counts.load(), 3);
}

// Changes saved one after another are not each followed by a count of the whole backlog: the first
// is counted at once, the burst a few times at most, and the count after the last one is exact.
void TestSyncModel::burstOfChangesCountedSeldomAndLastExactly()
{
    JournalDb db;
    GatedModel model(nullptr);
    // More permits than the test can use, so the gate stays open and the model's own pacing is
    // what limits the counts.
    model.gate.release(1000);
    fillJournal(1, false, QStringLiteral("NULL"), QStringLiteral("first"));
    model.recount();
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.counts.load(), 1);

    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 40; ++i) {
        fillJournal(1, false, QStringLiteral("NULL"), QStringLiteral("burst%1-").arg(i));
        model.recount();
        // Forty steps of at least 5 ms keep the burst going for 200 ms or more, with events
        // handled between the changes.
        QTest::qWait(5);
    }
    QTRY_COMPARE(model.rowCount(), 41);
    // Longer than the quarter of a second between counts, so a late extra count would still be
    // included. If 600 ms have passed in all, the limit below is 2 + 2 + 1 = 5 counts for 41
    // calls.
    QTest::qWait(300);
    QCOMPARE(model.rowCount(), 41);
    // One count at most for every quarter of a second the burst lasted, and the one after it.
    QVERIFY2(model.counts.load() <= 2 + int(burst.elapsed() / 250) + 1, qPrintable(QString::number(model.counts.load())));
}

// A count reads the whole backlog, on a hub some ten milliseconds: it runs only where no other thread
// of the terminal wants the processor, whether it follows a change or a load of the model.
void TestSyncModel::countGivesWayToEveryOtherThread()
{
    // A sandbox may forbid the policy; threads then start at the usual priority, and counts are only
    // slower to give way.
    int allowed = -1;
    // Tries the policy on a thread that ends right away, so the test's own thread keeps its usual
    // priority.
    std::thread([&allowed] {
        const sched_param none{};
        allowed = sched_setscheduler(0, SCHED_IDLE, &none);
    }).join();
    if (allowed != 0)
        QSKIP("this machine lets no thread run at idle priority");
    JournalDb db;
    GatedModel model(nullptr);
    // One permit for the count after recount and one for the count of update. Both ways of
    // starting a count are then checked for the idle policy.
    model.gate.release(2);
    fillJournal(2, false, QStringLiteral("NULL"), QStringLiteral("own"));
    model.recount();
    QTRY_COMPARE(model.rowCount(), 2);
    model.update().waitForFinished();
    QCOMPARE(model.counts.load(), 2);
    QCOMPARE(model.countsNotIdle.load(), 0);
}

void TestSyncModel::writeEndingAfterTheModelTouchesNothing()
{
    JournalDb db;
    {
        // Another writer holds the database, so the journal write ends only after the model is gone.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        other.setDatabaseName(db.path());
        QVERIFY(other.open());
        // BEGIN IMMEDIATE takes the write lock at once rather than at the first write, so both
        // calls below meet a locked database.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        auto model = std::make_unique<SyncModel>(nullptr);
        QFuture<void> write = model->insert(Probe::make(1));
        QFuture<void> delivered = model->synced({QStringLiteral("none")});
        // This is the reset of the unique_ptr: it destroys the model while both writes are still
        // pending. The lock is released only afterwards, so a destructor that waited for the
        // writes would stall here.
        model.reset();
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
        write.waitForFinished();
        delivered.waitForFinished();
        other.close();
    }
    // The connection may be removed only when no QSqlDatabase object refers to it, which is why
    // the one above lives in a block of its own.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // The write must still reach the journal, although the model that asked for it no longer
    // exists.
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 1);
}

void TestSyncModel::pendingCountFollowsRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("expected");
    QTest::newRow("off: own changes only") << 0 << 3;
    QTest::newRow("hub: everything not uploaded") << 1 << 4;
    QTest::newRow("link: own changes only") << 2 << 3;
}

void TestSyncModel::pendingCountFollowsRole()
{
    QFETCH(int, role);
    QFETCH(int, expected);
    JournalDb db;
    fillJournal(2, false, QStringLiteral("NULL"), QStringLiteral("own"));
    fillJournal(1, true, QStringLiteral("NULL"), QStringLiteral("done"));
    // Adds an undelivered change from another node and a delivered one from the cloud. With two
    // own changes and the unsent document a, roles 0 and 2 count 2 + 1 = 3, and role 1 adds the
    // peer's change to reach 4. A parked document still counts as pending.
    JournalDb::exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, origin) VALUES "
                                   "('peer', 'x', 'order', '{}', 0, 'node-b'), ('cloud', 'y', 'order', '{}', 1, "
                                   "'backend')"));
    addDocuments({QStringLiteral("a:0:refused:p"), QStringLiteral("b:1::s")});

    SyncModel model(nullptr);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setSyncRole(quint8(role));
    model.update().waitForFinished();
    QTRY_COMPARE(model.rowCount(), expected);
    QCOMPARE(resets.count(), 1);
    // The same number again resets nothing.
    model.update().waitForFinished();
    // Delivers events that are still queued, so that a second reset could not slip in after the
    // comparison.
    QCoreApplication::processEvents();
    QCOMPARE(resets.count(), 1);
}

void TestSyncModel::queueHttpSync_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("empty queue") << QStringList() << QStringList{QStringLiteral("a:0::new")};
    QTest::newRow("unsent documents wait before the new one")
        << QStringList{QStringLiteral("a:0::one"), QStringLiteral("a:0::two")}
        << QStringList{QStringLiteral("a:0::one"), QStringLiteral("a:0::two"), QStringLiteral("a:0::new")};
    // One refused document for a is enough to clear its whole unsent queue, including two, which
    // has no error of its own. What was already sent and the parked document of b are left.
    QTest::newRow("a parked queue gives way")
        << QStringList{QStringLiteral("a:1::sent"), QStringLiteral("a:0:refused:one"), QStringLiteral("a:0::two"),
                       QStringLiteral("b:0:refused:other")}
        << QStringList{QStringLiteral("a:1::sent"), QStringLiteral("b:0:refused:other"), QStringLiteral("a:0::new")};
}

void TestSyncModel::queueHttpSync()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    JournalDb db;
    addDocuments(before);
    SyncModel model(nullptr);
    model.queueHttpSync(document(QStringLiteral("a"), {{QStringLiteral("tag"), QStringLiteral("new")}}))
        .waitForFinished();
    QCOMPARE(documents(), after);
    // The pattern picks rows whose second part is 0 and relies on entities of one letter. In the
    // parked case b's refused document and the new one match, giving 2.
    QTRY_COMPARE(model.rowCount(), int(after.filter(QRegularExpression(QStringLiteral("^.:0:"))).size()));
}

void TestSyncModel::queueHttpSyncRollsBackTogether()
{
    JournalDb db;
    // The trigger looks at the body alone, so the seed row whose error reads "refused" can still
    // be inserted.
    JournalDb::exec(QStringLiteral("CREATE TRIGGER refuse_document BEFORE INSERT ON http_sync WHEN NEW.body LIKE "
                                   "'%refuse%' BEGIN SELECT RAISE(ABORT, 'document refused'); END"));
    const QStringList before{QStringLiteral("a:0:refused:one"), QStringLiteral("a:0::two")};
    addDocuments(before);
    LogCapture log;
    SyncModel model(nullptr);
    // The queue for a is parked, so queueing first deletes its old documents and then fails on the
    // new one. Both old rows must be back afterwards, with the error text and the order they had.
    QVERIFY(failsWith<AppException>(
        model.queueHttpSync(document(QStringLiteral("a"), {{QStringLiteral("tag"), QStringLiteral("refuse")}}))));
    QCOMPARE(documents(), before);
    QVERIFY(log.contains(QStringLiteral("3 [MODEL][SYNC] op=save status=error msg=")));
}

void TestSyncModel::replaceUnsentHttpSync_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("nothing unsent") << QStringList{QStringLiteral("a:1::sent"), QStringLiteral("b:0::other")} << false
                                    << QStringList{QStringLiteral("a:1::sent"), QStringLiteral("b:0::other")};
    // The documents keep their places in the queue and lose their error; the sent one between them
    // is left as it was.
    QTest::newRow("every unsent document takes the new content")
        << QStringList{QStringLiteral("a:0:refused:one"), QStringLiteral("a:1::sent"), QStringLiteral("a:0::two")}
        << true << QStringList{QStringLiteral("a:0::new"), QStringLiteral("a:1::sent"), QStringLiteral("a:0::new")};
}

void TestSyncModel::replaceUnsentHttpSync()
{
    QFETCH(QStringList, before);
    QFETCH(bool, replaced);
    QFETCH(QStringList, after);
    JournalDb db;
    addDocuments(before);
    SyncModel model(nullptr);
    QCOMPARE(model.replaceUnsentHttpSync(document(QStringLiteral("a"), {{QStringLiteral("tag"), QStringLiteral("new")}}))
                 .result(),
             replaced);
    QCOMPARE(documents(), after);
}

void TestSyncModel::sendableHttpSyncsSkipParkedRecords()
{
    JournalDb db;
    // The refused a2 holds back everything of a: a3 behind it and also a1, which was queued
    // earlier. c1 is already sent, which leaves b1, b2 and d1.
    addDocuments({QStringLiteral("a:0::a1"), QStringLiteral("b:0::b1"), QStringLiteral("a:0:refused:a2"),
                  QStringLiteral("c:1::c1"), QStringLiteral("b:0::b2"), QStringLiteral("a:0::a3"),
                  QStringLiteral("d:0::d1")});
    SyncModel model(nullptr);
    auto tags = [](const QList<Sync> &rows) {
        QStringList result;
        for (const Sync &row : rows) {
            // The unsent list is expected to pass this check with a2 in it, though its stored row
            // has an error. The records handed out there must therefore come without upload_error.
            if (row.is_sync || !row.upload_error.isEmpty() || row.id == 0)
                return QStringList{QStringLiteral("unexpected fields")};
            result << row.body.value(QStringLiteral("tag")).toString();
        }
        return result;
    };
    QCOMPARE(tags(model.sendableHttpSyncs(10).result()), (QStringList{"b1", "b2", "d1"}));
    // The limit applies after held-back entities are skipped; counted before, a1 would use up one
    // of the two places.
    QCOMPARE(tags(model.sendableHttpSyncs(2).result()), (QStringList{"b1", "b2"}));
    QCOMPARE(tags(model.unsentHttpSyncs(10).result()), (QStringList{"a1", "b1", "a2", "b2", "a3", "d1"}));
}

void TestSyncModel::removeHttpEntity()
{
    JournalDb db;
    addDocuments({QStringLiteral("o'x:0::one"), QStringLiteral("o'x:1::two"), QStringLiteral("o:0::three"),
                  QStringLiteral("locked:0::four")});
    // Makes the deletion of this one entity fail, while the removal of o'x still works.
    JournalDb::exec(QStringLiteral("CREATE TRIGGER keep_locked BEFORE DELETE ON http_sync WHEN OLD.entity_uuid = "
                                   "'locked' BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    SyncModel model(nullptr);
    // Sent and unsent documents of the entity both go. The entity o, which is the same text up to
    // the quote, must stay.
    model.removeHttpEntity(QStringLiteral("o'x")).waitForFinished();
    QCOMPARE(documents(), (QStringList{QStringLiteral("o:0::three"), QStringLiteral("locked:0::four")}));
    QTRY_COMPARE(model.rowCount(), 2);
    // A document that could not be withdrawn must not look withdrawn: it would still be uploaded.
    QVERIFY(failsWith<AppException>(model.removeHttpEntity(QStringLiteral("locked"))));
}

void TestSyncModel::trimKeepsUndeliveredAndNewest_data()
{
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QString>("updatedAt");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("expectedDeleted");
    QTest::newRow("delivered and old") << true << daysAgoIso(8) << 0 << 10;
    QTest::newRow("old as seconds since the epoch")
        << true << QStringLiteral("CAST(strftime('%s', 'now', '-40 day') AS INTEGER)") << 30 << 10;
    QTest::newRow("undelivered is never trimmed") << false << daysAgoIso(400) << 0 << 0;
    QTest::newRow("no time is never trimmed") << true << QStringLiteral("NULL") << 0 << 0;
    // Five days is more than the 3 asked for, so these rows would go if the lower bound of 7 were
    // not applied.
    QTest::newRow("fewer than 7 days counts as 7") << true << daysAgoIso(5) << 3 << 0;
    QTest::newRow("retention longer than the age") << true << daysAgoIso(20) << 30 << 0;
}

void TestSyncModel::trimKeepsUndeliveredAndNewest()
{
    QFETCH(bool, delivered);
    QFETCH(QString, updatedAt);
    QFETCH(int, day);
    QFETCH(int, expectedDeleted);
    JournalDb db;
    // Inserted first, so the candidates get ids 1 to 10 and fall outside the newest 5000 that
    // follow. The later rows are delivered and 400 days old, which leaves their position as the
    // only thing that keeps them.
    fillJournal(10, delivered, updatedAt, QStringLiteral("candidate"));
    // The newest 5000 stay whatever their age.
    fillJournal(5000, true, daysAgoIso(400), QStringLiteral("newest"));
    addDocuments({QStringLiteral("a:1::sent-now"), QStringLiteral("b:0::waiting")});
    SyncModel model(nullptr);
    model.removeOldEntity(day).waitForFinished();

    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 5010 - expectedDeleted);
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync WHERE uuid LIKE 'newest%'")).toInt(), 5000);
    // The watermark is the highest id trimmed, here 10. When nothing is trimmed, no config row may
    // appear, and the query gives an invalid value.
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT value FROM config WHERE key = 'local-sync-watermark'")),
             expectedDeleted ? QVariant(QStringLiteral("10")) : QVariant());
    // The sent document is removed in each case, also when no journal row is trimmed, and the
    // waiting one stays.
    QCOMPARE(documents(), QStringList{QStringLiteral("b:0::waiting")});
}

void TestSyncModel::watermarkNeverGoesDown_data()
{
    QTest::addColumn<int>("trimmable");
    // An invalid value stands for a database that has no watermark yet.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first trim") << 12 << QVariant() << QStringLiteral("12");
    QTest::newRow("higher mark kept") << 12 << QVariant(QStringLiteral("150")) << QStringLiteral("150");
    // As text "5" sorts after "12", so the marks have to be compared as numbers for this case to
    // end at 12.
    QTest::newRow("lower mark raised") << 12 << QVariant(QStringLiteral("5")) << QStringLiteral("12");
    QTest::newRow("unreadable mark replaced") << 12 << QVariant(QStringLiteral("abc")) << QStringLiteral("12");
    QTest::newRow("nothing trimmed, nothing written") << 0 << QVariant(QStringLiteral("7")) << QStringLiteral("7");
}

void TestSyncModel::watermarkNeverGoesDown()
{
    QFETCH(int, trimmable);
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    JournalDb db;
    // A fixed time in the past, so that a needless rewrite of the same mark would show in
    // updated_at.
    const QString storedAt = QStringLiteral("2020-01-01T00:00:00.000Z");
    if (stored.isValid()) {
        JournalDb::exec(QStringLiteral("INSERT INTO config (key, value, updated_at) VALUES ('local-sync-watermark', "
                                       "'%1', '%2')")
                            .arg(stored.toString(), storedAt));
    }
    // Skipped for 0, because fillJournal inserts at least one row.
    if (trimmable)
        fillJournal(trimmable, true, daysAgoIso(30), QStringLiteral("old"));
    // These fill the protected 5000 and push the old rows, with ids from 1 to 12, out of it.
    // Having no time, they could not be trimmed anyway.
    fillJournal(5000, true, QStringLiteral("NULL"), QStringLiteral("newest"));
    SyncModel model(nullptr);
    model.removeOldEntity().waitForFinished();
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT value FROM config WHERE key = 'local-sync-watermark'")).toString(),
             expected);
    if (!trimmable) {
        QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT updated_at FROM config")).toString(), storedAt);
    }
}

void TestSyncModel::disabledJournalRefusesWrites()
{
    JournalDb db;
    addDocuments({QStringLiteral("a:0::one")});
    SyncModel model(nullptr);
    model.setDisabled(true);
    QSignalSpy inserted(&model, &SyncModel::inserted);

    // A change must not be committed as if it had been journalled.
    const Probe probe = Probe::make(1);
    QFuture<void> single = model.insert(probe);
    // The refusal is there on return, before any waiting, and reaches the caller as an exception
    // held by the future.
    QVERIFY(single.isFinished());
    QVERIFY(failsWith<TextException>(single));
    QVERIFY(failsWith<TextException>(model.insert(QList<Probe>{probe})));
    QVERIFY(failsWith<TextException>(model.queueHttpSync(document(QStringLiteral("a"), {}))));
    QVERIFY(failsWith<TextException>(model.synced({QStringLiteral("x")})));
    QVERIFY(failsWith<TextException>(model.removeHttpEntity(QStringLiteral("a"))));
    // Replacing, reading and trimming do not fail on a disabled journal: they answer false, an
    // empty list and a finished future. The calls above raise an error, as their callers would
    // otherwise take the change for recorded.
    QCOMPARE(model.replaceUnsentHttpSync(document(QStringLiteral("a"), {})).result(), false);
    QVERIFY(model.sendableHttpSyncs(10).result().isEmpty());
    QVERIFY(model.removeOldEntity().isFinished());
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 0);
    QCOMPARE(documents(), QStringList{QStringLiteral("a:0::one")});
}

void TestSyncModel::slotsAnswerWithFutures()
{
    JournalDb db;
    addDocuments({QStringLiteral("a:0::one"), QStringLiteral("b:1::two")});
    SyncModel model(nullptr);
    VoidFuture future;
    // Calls the slots by name through the meta-object, so a slot that is renamed or no longer
    // invokable shows up here at run time, where the compiler would say nothing.
    QVERIFY(QMetaObject::invokeMethod(&model, "update", Q_RETURN_ARG(VoidFuture, future)));
    future.waitForFinished();
    QTRY_COMPARE(model.rowCount(), 1);
    // Works without the argument because moc registers a slot with a default value in both forms.
    // This call clears the sent document of b, and the next one removes a, which leaves the queue
    // empty.
    QVERIFY(QMetaObject::invokeMethod(&model, "removeOldEntity", Q_RETURN_ARG(VoidFuture, future)));
    future.waitForFinished();
    QVERIFY(QMetaObject::invokeMethod(&model, "removeHttpEntity", Q_RETURN_ARG(VoidFuture, future),
                                      Q_ARG(QString, QStringLiteral("a"))));
    future.waitForFinished();
    QVERIFY(documents().isEmpty());
}

void TestSyncModel::transactionOnlyOffTheGuiThread()
{
    JournalDb db;
    // The GUI thread never holds a write transaction: a flow must not believe one began.
    QVERIFY_THROWS_EXCEPTION(DBException, TransactionGuard());
    bool ranAtOnce = false;
    // With no transaction open on this thread there is no commit to wait for, so the callback runs
    // inside the call.
    TransactionGuard::afterCommit([&] { ranAtOnce = true; });
    QVERIFY(ranAtOnce);

    bool afterRollback = false;
    bool afterCommit = false;
    bool beforeCommit = true;
    startOnPool(QThreadPool::globalInstance(), [&] {
        {
            // Leaves the block without a commit and so rolls back, which must drop its callback.
            // The second transaction on the same thread then must not run it.
            TransactionGuard transaction;
            TransactionGuard::afterCommit([&] { afterRollback = true; });
        }
        TransactionGuard transaction;
        TransactionGuard::afterCommit([&] { afterCommit = true; });
        // Sampled between registration and commit, to show that the callback waits for the commit.
        beforeCommit = afterCommit;
        transaction.commit();
    }).waitForFinished();
    QVERIFY(!beforeCommit);
    QVERIFY(!afterRollback);
    QVERIFY(afterCommit);
}

QTEST_GUILESS_MAIN(TestSyncModel)
#include "tst_syncmodel.moc"
