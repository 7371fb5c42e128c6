/*
 * Tests the connections that each thread gets for itself and the SQLite handling built on them,
 * using real files for the main data and the log. After initTestCase() has handed over both
 * settings, the tests ask for a connection on the main thread or a worker and drive locks,
 * transactions, checkpoints, kept statements and the page cache. Workers usually report as text,
 * since a failed Qt Test check only returns from the function it stands in. The item table is
 * shared: concurrentWritersLoseNoRow() expects it empty, and the later tests that use it clear it
 * first.
 */
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"
#include "shared/sql/preparedstatements.h"
#include "services/syncdb/local/journalstatements.h"
#include "shared/exceptions/dbexception.h"

#include <QtConcurrent>
#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include "recordedlog.h"
#include "progresswait.h"
#include "workerthread.h"

class TestDbConnections : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void eachThreadHasItsOwnConnection();
    void workerFollowsMovedDatabaseButLogStays();
    void beginImmediateRefusedOnGuiThread();
    void beginImmediateTakesWriteLockOnWorker();
    void vacuumIntoReplacesExistingFile();
    void applyPragmasLogsOutcome();
    void concurrentWritersLoseNoRow();
    void writerWaitsForTheOtherWritersCommit();
    void writerGivesUpAfterItsTimeout_data();
    void writerGivesUpAfterItsTimeout();
    void checkpointsKeepUpWithCommits();
    void journalStatementsKeptBetweenBatches();
    void transactionsBegunAndCommittedAgainAndAgain();
    void keptStatementsHoldABoundedHeap();
    void keptStatementHoldsNoValueOfItsLastRun_data();
    void keptStatementHoldsNoValueOfItsLastRun();
    void largeReadLeavesTheCacheWithinItsBound_data();
    void largeReadLeavesTheCacheWithinItsBound();

private:
    // The main database file, named in one place because the checkpoint test also measures it and
    // its "-wal" neighbour on disk.
    QString pointPath() const { return m_dir.filePath(QStringLiteral("point.db")); }
    QTemporaryDir m_dir;
    RecordedLog m_log;
};

void TestDbConnections::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setHostName(QStringLiteral("vl4"));
    db.setDatabaseName(pointPath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // Every worker connection in these tests is opened from the settings handed over here.
    DbConnections::setMainSettings(db);
    QVERIFY(db.open());
    // Puts the file into write-ahead logging, which SQLite records in the file itself, so
    // connections opened later use it as well.
    DbTuning::applyPragmas(db);
    QSqlQuery create(db);
    QVERIFY(create.exec(QStringLiteral("CREATE TABLE item (id INTEGER PRIMARY KEY, writer INTEGER, n INTEGER)")));

    QSqlDatabase logs = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logs_connection"));
    logs.setHostName(QStringLiteral("vl4"));
    logs.setDatabaseName(m_dir.filePath(QStringLiteral("logs.db")));
    logs.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // The log connection is not opened here; its settings are enough for a thread to open its own.
    DbConnections::setLogSettings(logs);
}

// Runs before each test and each data row. The tests that compare the whole log or search it for a
// word would otherwise see lines of earlier ones.
void TestDbConnections::init()
{
    m_log.clear();
}

void TestDbConnections::eachThreadHasItsOwnConnection()
{
    // The main thread works on Qt's default connection, but its log connection is named after the
    // thread's address like that of any other thread.
    QCOMPARE(DbConnections::database().connectionName(), QString::fromLatin1(QSqlDatabase::defaultConnection));
    QCOMPARE(DbConnections::logDatabase().connectionName(),
             QStringLiteral("log-%1").arg(quintptr(QThread::currentThread())));

    // Keeps both threads alive at the same time. If one ended before the other began, its address
    // could be used again and the two connection names could be equal.
    QSemaphore bothStarted;
    const auto names = [&bothStarted] {
        // Each thread keeps its connection until the other has opened one too.
        const QString first = DbConnections::database().connectionName();
        bothStarted.release();
        // Taking 2 succeeds only after both threads have released 1. Whichever passes first leaves
        // the count at 0 and gives the 2 back, so that the other passes too.
        bothStarted.acquire(2);
        bothStarted.release(2);
        const QString again = DbConnections::database().connectionName();
        return QStringList{first, again, QString::number(quintptr(QThread::currentThread()))};
    };
    QStringList first;
    QStringList second;
    QThread *a = QThread::create([&] { first = names(); });
    QThread *b = QThread::create([&] { second = names(); });
    a->start();
    b->start();
    QVERIFY(a->wait(10000) && b->wait(10000));
    delete a;
    delete b;
    // A repeated call on a thread returns the same connection, the name is the thread's address,
    // and two living threads never share one.
    QCOMPARE(first.at(0), first.at(1));
    QCOMPARE(first.at(0), first.at(2));
    QCOMPARE(second.at(0), second.at(2));
    QVERIFY(first.at(0) != second.at(0));
}

void TestDbConnections::workerFollowsMovedDatabaseButLogStays()
{
    const QString movedPath = m_dir.filePath(QStringLiteral("moved.db"));
    // Asked for with false so that it is not opened by this call; the handle serves only to put
    // the original settings back.
    const QSqlDatabase point = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    const QStringList seen = TestSupport::onWorkerThread([&] {
        // Both connections are asked for before the settings change, so the worker already has
        // them open on the original files.
        const QString before = DbConnections::database().databaseName();
        const QString logBefore = DbConnections::logDatabase().databaseName();
        QSqlDatabase moved = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("moved"));
        moved.setHostName(QStringLiteral("vl4"));
        moved.setDatabaseName(movedPath);
        // Nobody opens the new connection here. The next database() call on this thread has to
        // notice the change and return an open connection on the new file.
        DbConnections::setMainSettings(moved);
        // The log settings change in the same way, yet the thread's log connection must still name
        // the file it named before.
        DbConnections::setLogSettings(moved);
        const QSqlDatabase after = DbConnections::database();
        const QStringList result{before, after.databaseName(), after.isOpen() ? "open" : "closed", logBefore,
                                 DbConnections::logDatabase().databaseName()};
        // Back to the point database for the other tests.
        DbConnections::setMainSettings(point);
        return result;
    });
    // Done after the worker's function has returned and its handle to the connection is gone,
    // since Qt wants none in use at removal.
    QSqlDatabase::removeDatabase(QStringLiteral("moved"));
    QCOMPARE(seen.at(0), pointPath());
    QCOMPARE(seen.at(1), movedPath);
    QCOMPARE(seen.at(2), QStringLiteral("open"));
    QCOMPARE(seen.at(4), seen.at(3));
}

void TestDbConnections::beginImmediateRefusedOnGuiThread()
{
    QSqlDatabase db = DbConnections::database();
    // The refusal is a returned error and not an exception. A caller that ignored it would run its
    // statements without a transaction, each committing on its own.
    const QSqlError error = DbTuning::beginImmediate(db);
    QCOMPARE(error.type(), QSqlError::TransactionError);
    QVERIFY(!error.text().isEmpty());
    QVERIFY(m_log.lines().join('\n').contains(QStringLiteral("[DB] op=beginImmediate status=error conn=")));
    // No transaction was left open on the connection.
    QSqlQuery commit(db);
    // SQLite refuses COMMIT when no transaction is active, so the failure of this statement is the
    // proof.
    QVERIFY(!commit.exec(QStringLiteral("COMMIT")));
}

void TestDbConnections::beginImmediateTakesWriteLockOnWorker()
{
    const QString outcome = TestSupport::onWorkerThread([] {
        QSqlDatabase db = DbConnections::database();
        // An immediate begin takes SQLite's write lock at once, before any row is written, so the
        // second connection is stopped at its own begin.
        if (DbTuning::beginImmediate(db).isValid())
            return QStringLiteral("begin failed");
        // While the lock is held, a second connection cannot start writing.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(db.databaseName());
        // With 1 ms the expected refusal comes almost at once rather than after the usual five
        // seconds.
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1"));
        other.open();
        const QSqlError blocked = DbTuning::beginImmediate(other);
        other.close();
        // The handle is let go before the removal, because Qt complains about and breaks
        // connections that are still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // Gives the write lock back, as the tests that follow write to the same file.
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return blocked.isValid() ? QStringLiteral("blocked") : QStringLiteral("not blocked");
    });
    QCOMPARE(outcome, QStringLiteral("blocked"));
}

void TestDbConnections::vacuumIntoReplacesExistingFile()
{
    // The apostrophe would end the file name early in the SQL text unless it is doubled there.
    const QString copyPath = m_dir.filePath(QStringLiteral("copy's.db"));
    // SQLite's VACUUM INTO fails on a target that already has content, so the old file has to be
    // out of the way first.
    QFile stale(copyPath);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("not a database");
    stale.close();

    QVERIFY(!DbTuning::vacuumInto(DbConnections::database(), copyPath).isValid());
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
    copy.setDatabaseName(copyPath);
    QVERIFY(copy.open());
    QSqlQuery tables(copy);
    // Reading the schema shows that the target is now a working database holding the item table.
    QVERIFY(tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'item'")));
    QVERIFY(tables.next());
    QCOMPARE(tables.value(0).toInt(), 1);
    // A query keeps its connection in use, so it is dropped first, then the connection is closed
    // and its handle released, and only then can the name be removed.
    tables = QSqlQuery();
    copy.close();
    copy = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));

    // A closed connection fails plainly instead of reporting a copy that was never written.
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
    QVERIFY(DbTuning::vacuumInto(closed, m_dir.filePath(QStringLiteral("none.db"))).isValid());
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed"));
}

void TestDbConnections::applyPragmasLogsOutcome()
{
    DbTuning::applyPragmas(DbConnections::database());
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
    DbTuning::applyPragmas(closed);
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed"));
    // The whole log is compared, so each call must write exactly one line, in the order of the
    // calls.
    QCOMPARE(m_log.lines(), QStringList({QStringLiteral("[DB] op=applyPragmas status=ok conn=%1 journalMode=wal")
                                     .arg(QLatin1String(QSqlDatabase::defaultConnection)),
                                 QStringLiteral("[DB] op=applyPragmas status=skipped reason=notOpen conn=closed")}));
}

void TestDbConnections::concurrentWritersLoseNoRow()
{
    // Eight writers with 40 rows each make 320 rows.
    constexpr int Writers = 8;
    constexpr int RowsEach = 40;
    const auto write = [](int writer) -> QString {
        const QString insert = QStringLiteral("INSERT INTO item (writer, n) VALUES (?, ?)");
        try {
            for (int n = 0; n < RowsEach; ++n) {
                // Begin, insert and commit must all reach the same connection. They do because
                // AsyncSQLQuery, called on a worker thread, runs at once on that thread's own
                // connection.
                if (writer % 2 == 0) {
                    // Half of the writers put each row in a write transaction of its own.
                    if (const QSqlError error = DbTuning::beginImmediate(DbConnections::database()); error.isValid())
                        return error.text();
                    AsyncSQLQuery::exec(insert, QVariantList{writer, n}).waitForFinished();
                    AsyncSQLQuery::exec(QStringLiteral("COMMIT")).waitForFinished();
                } else {
                    AsyncSQLQuery::exec(insert, QVariantList{writer, n}).waitForFinished();
                }
            }
        } catch (const QException &) {
            // The failure is turned into text here, since an exception that left the thread's
            // function would end the program.
            return QStringLiteral("statement failed");
        }
        return QString();
    };

    // Sized before the threads start, so each writer only fills its own element and the list does
    // not grow under them.
    QStringList outcomes(Writers);
    QList<QThread *> writers;
    for (int writer = 0; writer < Writers; ++writer)
        writers.append(QThread::create([writer, &outcomes, &write] { outcomes[writer] = write(writer); }));
    // Started in a loop of their own, after all are created, so that the writers overlap as much
    // as possible.
    for (QThread *writer : writers)
        writer->start();
    for (QThread *writer : writers) {
        QVERIFY(writer->wait(60000));
        delete writer;
    }
    QCOMPARE(outcomes, QStringList(Writers));

    QSqlQuery count(DbConnections::database());
    // The first count falls short if a row was lost. The second counts distinct pairs of writer
    // and number, so a row written twice in place of a lost one shows too. Both must be 320.
    QVERIFY(count.exec(QStringLiteral("SELECT count(*), count(DISTINCT writer || '-' || n) FROM item")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), Writers * RowsEach);
    QCOMPARE(count.value(1).toInt(), Writers * RowsEach);
    // Waiting for a lock is expected here, but it must not surface as a logged error.
    QVERIFY2(!m_log.lines().join('\n').contains(QStringLiteral("locked")), qPrintable(m_log.lines().join('\n')));
}

// A write that meets another connection's write transaction goes on once that one commits, and sees it.
void TestDbConnections::writerWaitsForTheOtherWritersCommit()
{
    QSqlQuery clear(DbConnections::database());
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM item")));
    // The first semaphore says that the holder has the lock, the second that the waiter is about
    // to ask for it.
    QSemaphore holding;
    QSemaphore waiting;
    QString holderOutcome;
    QThread *holder = QThread::create([&] {
        QSqlDatabase db = DbConnections::database();
        if (DbTuning::beginImmediate(db).isValid()) {
            holderOutcome = QStringLiteral("begin failed");
            // Released on failure as well, because the main thread waits for it without a time
            // limit.
            holding.release();
            return;
        }
        QSqlQuery insert(db);
        insert.exec(QStringLiteral("INSERT INTO item (writer, n) VALUES (1, 1)"));
        holding.release();
        // The other writer is at its begin (or about to be) while this one still holds the lock.
        waiting.tryAcquire(1, 5000);
        // Gives the other thread time to get from its signal into the begin, so that it really
        // meets a held lock.
        QThread::msleep(50);
        QSqlQuery commit(db);
        holderOutcome = commit.exec(QStringLiteral("COMMIT")) ? QString() : commit.lastError().text();
    });
    holder->start();
    // The waiter starts only after this, so it cannot take the lock before the holder does.
    holding.acquire();
    const QString waiterOutcome = TestSupport::onWorkerThread([&] {
        QSqlDatabase db = DbConnections::database();
        waiting.release();
        if (const QSqlError error = DbTuning::beginImmediate(db); error.isValid())
            return error.text();
        QSqlQuery count(db);
        // The waiter's transaction began after the commit, so it must see the one row. An answer
        // of 0 would mean that it reads an older state, and -1 that the query gave no row.
        count.exec(QStringLiteral("SELECT COUNT(*) FROM item WHERE writer = 1"));
        const int seen = count.next() ? count.value(0).toInt() : -1;
        // Nothing was written in this transaction; rolling it back releases the write lock.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return seen == 1 ? QString() : QStringLiteral("the holder's row not seen: %1").arg(seen);
    });
    QVERIFY(holder->wait(10000));
    delete holder;
    QCOMPARE(holderOutcome, QString());
    QCOMPARE(waiterOutcome, QString());
}

void TestDbConnections::writerGivesUpAfterItsTimeout_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("no wait") << 0;
    QTest::newRow("a short wait") << 150;
}

// A lock held past the waiter's timeout fails its write with "database is locked", and not before the
// timeout has passed; the same holds once a no-wait spell on the connection is over.
void TestDbConnections::writerGivesUpAfterItsTimeout()
{
    QFETCH(int, timeoutMs);
    const QString outcome = TestSupport::onWorkerThread([timeoutMs] {
        QSqlDatabase db = DbConnections::database();
        if (DbTuning::beginImmediate(db).isValid())
            return QStringLiteral("begin failed");
        // Opened with no timeout among its options, since the test sets the wait itself through
        // waitForWriters().
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("waiter"));
        other.setDatabaseName(db.databaseName());
        other.open();
        QString result;
        // The first round sets the timeout directly. The second sets 0 and then the timeout again,
        // to show that a spell without waiting leaves nothing behind. The loop stops at the first
        // wrong outcome.
        for (int round = 0; round < 2 && result.isEmpty(); ++round) {
            DbTuning::waitForWriters(DbTuning::handle(other), round == 0 ? timeoutMs : 0);
            if (round == 1)
                DbTuning::waitForWriters(DbTuning::handle(other), timeoutMs);
            QElapsedTimer waited;
            // Only the begin is timed. In the row with 150 ms, giving up after 40 ms would count
            // as wrong; in the row with 0 any duration passes.
            waited.start();
            const QSqlError blocked = DbTuning::beginImmediate(other);
            const qint64 elapsed = waited.elapsed();
            if (!blocked.isValid())
                result = QStringLiteral("not blocked");
            else if (!blocked.text().contains(QLatin1String("locked")))
                result = QStringLiteral("failed otherwise: ") + blocked.text();
            else if (elapsed < timeoutMs)
                result = QStringLiteral("gave up after %1 ms").arg(elapsed);
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("waiter"));
        // The lock was held through both rounds and is released only now.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return result;
    });
    QCOMPARE(outcome, QString());
}

// The write-ahead log is still copied into the database as commits pass its threshold, though no commit
// does it itself: the rows reach the database file, and the log does not keep growing. The rows stay
// below twice the threshold, past which a commit checkpoints itself.
void TestDbConnections::checkpointsKeepUpWithCommits()
{
    // The log starts empty, whatever the tests before left in it.
    QSqlQuery truncate(DbConnections::database());
    // TRUNCATE copies the whole log into the database and cuts the log file to zero, so the size
    // taken below already includes all earlier rows.
    QVERIFY(truncate.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    truncate.finish();
    const qint64 before = QFileInfo(pointPath()).size();
    const QString outcome = TestSupport::onWorkerThread([] {
        QSqlDatabase db = DbConnections::database();
        QSqlQuery create(db);
        if (!create.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS filler (id INTEGER PRIMARY KEY, text TEXT)")))
            return create.lastError().text();
        QSqlQuery insert(db);
        // Prepared once and given a new value for each row; the positional binding starts again at
        // the first placeholder after each run.
        insert.prepare(QStringLiteral("INSERT INTO filler (text) VALUES (?)"));
        // About 1,500 pages in 150 commits, one and a half times the checkpoint threshold.
        for (int commit = 0; commit < 150; ++commit) {
            if (const QSqlError error = DbTuning::beginImmediate(db); error.isValid())
                return error.text();
            // Two rows of 3000 characters do not fit on one 4096-byte page, so ten rows fill about
            // ten pages and 150 commits about 1,500.
            for (int row = 0; row < 10; ++row) {
                insert.addBindValue(QString(3000, QChar(u'a' + row)));
                if (!insert.exec())
                    return insert.lastError().text();
            }
            QSqlQuery commitQuery(db);
            if (!commitQuery.exec(QStringLiteral("COMMIT")))
                return commitQuery.lastError().text();
        }
        return QString();
    });
    QCOMPARE(outcome, QString());
    // The checkpoint copies about 1,000 pages into the file: waited for while the file keeps growing.
    const auto fileSize = [this] { return QFileInfo(pointPath()).size(); };
    // The file must grow by 1000 pages of 4096 bytes, that is 4,096,000 bytes. The commits do not
    // wait for this copying, so the size has to be watched and cannot be checked once.
    QVERIFY(TestSupport::ProgressWait{}.until([&] { return fileSize() >= before + 1000 * 4096; }, fileSize));
    // An ordinary checkpoint usually leaves the log file at its size and lets later commits
    // overwrite it from the start. The limit of 3000 pages is about twice what was written.
    QVERIFY2(QFileInfo(pointPath() + QStringLiteral("-wal")).size() < 3000 * 4096,
             qPrintable(QString::number(QFileInfo(pointPath() + QStringLiteral("-wal")).size())));
}

// Statements a batch keeps come back prepared in the thread's next batch, with no trace of the last run;
// a batch inside another one on the same thread runs the same text without disturbing the outer rows;
// a text run straight on SQLite and through Qt keep apart; a failed statement is not kept.
void TestDbConnections::journalStatementsKeptBetweenBatches()
{
    QSqlQuery clear(DbConnections::database());
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM item")));
    // Writer 1 has the values 10 and 11, writer 2 has 20, and writer 3 has none until the end of
    // the test.
    QVERIFY(clear.exec(QStringLiteral("INSERT INTO item (id, writer, n) VALUES (1, 1, 10), (2, 1, 11), (3, 2, 20)")));
    const QString outcome = TestSupport::onWorkerThread([]() -> QString {
        const QString byWriter = QStringLiteral("SELECT n FROM item WHERE writer = ? ORDER BY n");
        // Reads on from where the query stands, so it returns all rows only when the query has
        // just been run.
        const auto all = [](QSqlQuery &query) {
            QList<int> values;
            while (query.next())
                values << query.value(0).toInt();
            return values;
        };
        QSqlDatabase db = DbConnections::database();
        // The first pass has to prepare the text; the later ones can meet the statement kept from
        // the pass before.
        for (int batch = 0; batch < 3; ++batch) {
            LocalSync::JournalStatements outer(db);
            // The query belongs to the batch and is held by reference. It stays on its first row
            // while the inner batch runs the same text.
            QSqlQuery &first = outer.run(byWriter, {1});
            if (!first.next() || first.value(0).toInt() != 10)
                return QStringLiteral("outer first row");
            {
                LocalSync::JournalStatements inner(db);
                if (all(inner.run(byWriter, {2})) != QList<int>{20})
                    return QStringLiteral("inner rows in batch %1").arg(batch);
                // For this select the direct run answers true when there is a row, as for writer
                // 2, and false when there is none, as for writer 3.
                if (!inner.execute(byWriter, {2}) || inner.execute(byWriter, {3}))
                    return QStringLiteral("inner direct run");
            }
            // The outer query must go on to 11 and then end, just as if the inner batch had not
            // been there.
            if (!first.next() || first.value(0).toInt() != 11 || first.next())
                return QStringLiteral("outer rows after the inner batch in batch %1").arg(batch);
            // The direct run has already touched the text, but the run through Qt must still start
            // at the first row and give both values.
            if (!outer.execute(byWriter, {1}) || all(outer.run(byWriter, {1})) != QList<int>{10, 11})
                return QStringLiteral("direct and Qt runs of one text in batch %1").arg(batch);
        }
        const QString insert = QStringLiteral("INSERT INTO item (id, writer, n) VALUES (?, 3, 30)");
        try {
            LocalSync::JournalStatements failing(db);
            // Id 1 is taken, so the insert breaks the primary key and the run throws. The same
            // text with the free id 4 must work in the next batch.
            failing.run(insert, {1});
            return QStringLiteral("duplicate id written");
        } catch (const DBException &) {
        }
        LocalSync::JournalStatements next(db);
        next.run(insert, {4});
        return all(next.run(byWriter, {3})) == QList<int>{30} ? QString() : QStringLiteral("after a failed run");
    });
    QCOMPARE(outcome, QString());
}

// Every write transaction of a worker begins and commits with the same statements, kept prepared on its
// connection: each one still begins, commits or rolls back its own rows, and a commit with nothing begun
// fails without spoiling the next transaction.
void TestDbConnections::transactionsBegunAndCommittedAgainAndAgain()
{
    QSqlQuery clear(DbConnections::database());
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM item")));
    const QString outcome = TestSupport::onWorkerThread([]() -> QString {
        QSqlDatabase db = DbConnections::database();
        QSqlQuery insert(db);
        // Prepared outside any transaction and reused in all six, across commits and rollbacks
        // alike.
        insert.prepare(QStringLiteral("INSERT INTO item (writer, n) VALUES (9, ?)"));
        for (int n = 0; n < 6; ++n) {
            if (const QSqlError begun = DbTuning::beginImmediate(db); begun.isValid())
                return QStringLiteral("begin %1: %2").arg(n).arg(begun.text());
            insert.addBindValue(n);
            if (!insert.exec())
                return insert.lastError().text();
            // Rolls back the rows 2 and 5 and commits 0, 1, 3 and 4, so a commit or rollback that
            // reached the wrong transaction would change the final list.
            if (n % 3 == 2) {
                QSqlQuery rollback(db);
                if (!rollback.exec(QStringLiteral("ROLLBACK")))
                    return rollback.lastError().text();
            } else if (const QSqlError committed = DbTuning::commit(db); committed.isValid()) {
                return QStringLiteral("commit %1: %2").arg(n).arg(committed.text());
            }
            // The transaction of row 3 has just been committed, so a second commit has nothing to
            // end and must return an error. Row 4 then shows that the next begin still works.
            if (n == 3 && !DbTuning::commit(db).isValid())
                return QStringLiteral("a commit with nothing begun succeeded");
        }
        QSqlQuery rows(db);
        // The inner select sorts the rows first, because group_concat joins them in the order it
        // receives them.
        rows.exec(QStringLiteral("SELECT group_concat(n) FROM (SELECT n FROM item WHERE writer = 9 ORDER BY n)"));
        return rows.next() ? rows.value(0).toString() : QStringLiteral("no rows");
    });
    QCOMPARE(outcome, QStringLiteral("0,1,3,4"));
}

// A worker keeps the statements it runs again and again prepared, but what its connection holds for
// them stays within a bound however many large reads pass through it: a page's read of many columns
// compiles to tens of KB, and every pool thread keeps its own.
void TestDbConnections::keptStatementsHoldABoundedHeap()
{
    QSqlQuery clear(DbConnections::database());
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM item")));
    QVERIFY(clear.exec(QStringLiteral("INSERT INTO item (id, writer, n) VALUES (1, 1, 10)")));
    const QString outcome = TestSupport::onWorkerThread([]() -> QString {
        const QString small = QStringLiteral("SELECT n FROM item WHERE writer = ?");
        constexpr int kLargeReads = 40;
        for (int read = 0; read < kLargeReads; ++read) {
            QStringList columns;
            // Both numbers go into the text, so each pass has a statement of its own: the first
            // column is "n + 0 + 0 AS c0" in pass 0 and "n + 0 + 1 AS c0" in pass 1.
            for (int column = 0; column < 300; ++column)
                columns << QStringLiteral("n + %1 + %2 AS c%1").arg(column).arg(read);
            const QString large = QStringLiteral("SELECT %1 FROM item WHERE writer = ?").arg(columns.join(u", "));
            QSqlQuery rows = AsyncSQLQuery::exec(large, QVariantList{1}).result();
            // The last column adds 299 and the pass number to the stored 10, which gives 309 in
            // pass 0 and 348 in pass 39.
            if (!rows.next() || rows.value(299).toInt() != 10 + 299 + read)
                return QStringLiteral("large read %1").arg(read);
            // Run after each large read, so the small statement is always a recently used one and
            // should survive while the large ones are dropped.
            QSqlQuery hot = AsyncSQLQuery::exec(small, QVariantList{1}).result();
            if (!hot.next() || hot.value(0).toInt() != 10)
                return QStringLiteral("small read after the large read %1").arg(read);
        }
        sqlite3 *handle = DbTuning::handle(DbConnections::database());
        int held = 0;
        int highest = 0;
        // SQLite reports here the bytes held by all prepared statements of this connection. The
        // final 0 leaves the highest value as it is.
        sqlite3_db_status(handle, SQLITE_DBSTATUS_STMT_USED, &held, &highest, 0);
        // The bound is 131,072 bytes. Forty statements of tens of KB each would go far past it if
        // all were kept.
        if (held > 128 * 1024)
            return QStringLiteral("kept statements hold %1 bytes").arg(held);
        // The small read stayed prepared all along: its statement ran once for each large read.
        int hotRuns = 0;
        // Walks over the statements that exist on the connection, starting from null. SQLite
        // counts runs for each prepared statement, so one prepared anew along the way would show
        // fewer than 40.
        for (sqlite3_stmt *statement = sqlite3_next_stmt(handle, nullptr); statement;
             statement = sqlite3_next_stmt(handle, statement)) {
            // The driver hands SQLite its placeholders named.
            if (QByteArray(sqlite3_sql(statement)).startsWith("SELECT n FROM item WHERE writer = "))
                hotRuns = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_RUN, 0);
        }
        return hotRuns == kLargeReads ? QString() : QStringLiteral("the small read ran %1 times prepared").arg(hotRuns);
    });
    QCOMPARE(outcome, QString());
}

// A statement kept between runs lets go of the values its last run was given: a body of a megabyte
// written once would otherwise stay with every thread that wrote one.
void TestDbConnections::keptStatementHoldsNoValueOfItsLastRun_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("positional") << false;
    QTest::newRow("named, one name twice") << true;
}

void TestDbConnections::keptStatementHoldsNoValueOfItsLastRun()
{
    QFETCH(bool, named);
    QSqlQuery clear(DbConnections::database());
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM item")));
    const QString outcome = TestSupport::onWorkerThread([named]() -> QString {
        // Both texts store the id, the id plus 6 and the length of the body. The named one uses
        // :id twice, so one value has to be set, and let go, in two places.
        const QString insert = named
            ? QStringLiteral("INSERT INTO item (id, writer, n) VALUES (:id, :id + 6, length(:body))")
            : QStringLiteral("INSERT INTO item (id, writer, n) VALUES (?, ?, length(?))");
        const auto run = [&](int id, const QString &body) {
            if (named)
                AsyncSQLQuery::exec(insert, QVariantMap{{QStringLiteral(":id"), id}, {QStringLiteral(":body"), body}})
                    .waitForFinished();
            else
                AsyncSQLQuery::exec(insert, QVariantList{id, id + 6, body}).waitForFinished();
        };
        // The body is 1,048,576 characters long; only its length is stored, so the table itself
        // stays small.
        const QString body(1 << 20, QLatin1Char('x'));
        run(1, body);
        // Takes the kept statement out just to look at it. A null result means that the text was
        // not kept, and anything acquired has to be released again.
        QSqlQuery *kept = PreparedStatements::acquire(insert);
        if (!kept)
            return QStringLiteral("the insert was not kept");
        // The values are copied before the release, because the statement must not be touched once
        // it has been given back.
        const QVariantList values = kept->boundValues();
        PreparedStatements::release(kept, true);
        for (const QVariant &value : values) {
            if (!value.isNull())
                return QStringLiteral("the kept insert holds %1").arg(value.toString().left(20));
        }
        // The kept statement takes its values again on its next run.
        run(2, QStringLiteral("abc"));
        QSqlQuery written(DbConnections::database());
        // Each row becomes id:writer:length, so the second run with "abc" must give 2:8:3, which
        // shows that new values are bound after the old ones were dropped.
        written.exec(QStringLiteral("SELECT group_concat(id || ':' || writer || ':' || n) FROM (SELECT * FROM item ORDER BY id)"));
        return written.next() ? written.value(0).toString() : QStringLiteral("not written");
    });
    QCOMPARE(outcome, QStringLiteral("1:7:%1,2:8:3").arg(1 << 20));
}

// A thread's connection keeps no more of the file's pages than its bound once it has written and read
// far more than that: every pool thread keeps its own connection all day.
void TestDbConnections::largeReadLeavesTheCacheWithinItsBound_data()
{
    QTest::addColumn<bool>("log");
    QTest::newRow("point database") << false;
    QTest::newRow("log database") << true;
}

void TestDbConnections::largeReadLeavesTheCacheWithinItsBound()
{
    QFETCH(bool, log);
    const QString outcome = TestSupport::onWorkerThread([log]() -> QString {
        // The same load runs on either kind of connection, since a thread can hold both at once
        // and each has its own cache.
        const QSqlDatabase db = log ? DbConnections::logDatabase() : DbConnections::database();
        QSqlQuery write(db);
        // The conditions stop at the first statement that fails, so lastError() below belongs to
        // that one. The insert writes 4000 blobs of 1000 bytes, about 4 MB.
        if (!write.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS wide (id INTEGER PRIMARY KEY, body BLOB)"))
            || !write.exec(QStringLiteral("DELETE FROM wide"))
            || !write.exec(QStringLiteral("INSERT INTO wide (body) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                          "SELECT i + 1 FROM n WHERE i < 4000) SELECT randomblob(1000) FROM n")))
            return write.lastError().text();
        QSqlQuery read(db);
        // Keeps Qt from storing the rows already passed, so the read loads SQLite's cache and not
        // the query's own.
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT id, body FROM wide ORDER BY id")))
            return read.lastError().text();
        qint64 bytes = 0;
        while (read.next())
            bytes += read.value(1).toByteArray().size();
        read.finish();
        // Exactly 4,000,000 bytes must have been read; otherwise the cache figure would say
        // nothing about a large read.
        if (bytes != 4000 * 1000)
            return QStringLiteral("read %1 bytes").arg(bytes);
        int cached = 0;
        int highest = 0;
        // Measured after the read is finished, when its statement no longer pins pages. The limit
        // adds half to the configured size: a setting of 1000 KiB would allow 1,536,000 bytes.
        sqlite3_db_status(DbTuning::handle(db), SQLITE_DBSTATUS_CACHE_USED, &cached, &highest, 0);
        // Each cached page carries a little of SQLite's own bookkeeping beside it.
        const int bound = DbTuning::threadCacheKiB * 1024 * 3 / 2;
        return cached <= bound ? QString() : QStringLiteral("the cache holds %1 bytes").arg(cached);
    });
    QCOMPARE(outcome, QString());
}

QTEST_GUILESS_MAIN(TestDbConnections)
#include "tst_dbconnections.moc"
