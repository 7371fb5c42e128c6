/*
 * Runs SQL through AsyncSQLQuery against a real SQLite file that initTestCase() creates in a
 * temporary directory with a dish table of two rows. Calls from the main thread are carried out on
 * another thread and come back through a future, while calls from a worker thread are already
 * finished on return; most behaviour is checked from both sides. The tests share the table, so
 * those that insert rows also delete them, and later expectations of exactly Борщ and Чай rest on
 * that. The recorded log is emptied before each test so that its lines can be counted.
 */
#include "shared/exceptions/dbexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"

#include <QtConcurrent>
#include <QtTest>
#include <QSqlError>
#include <QSqlRecord>

#include "recordedlog.h"
#include "workerthread.h"

class TestAsyncSqlQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void guiThreadRunsOnPool();
    void workerThreadFinishesAtOnce();
    void detachedSelect();
    void detachedWrite();
    void detachedResultOutlivesItsConnection();
    void boundValuesArriveWhole_data();
    void boundValuesArriveWhole();
    void failureIsLoggedOnceAndCarried();
    void readingTheLiveQuery();
    void readingTheResultWhereItRan_data();
    void readingTheResultWhereItRan();
    void statementsRunAgainReadWhatIsStored();

private:
    // Keeps both database files of the suite and deletes them when the test object is destroyed.
    QTemporaryDir m_dir;
    RecordedLog m_log;
};

void TestAsyncSqlQuery::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setHostName(QStringLiteral("vl4"));
    db.setDatabaseName(m_dir.filePath(QStringLiteral("point.db")));
    // Several connections use this one file, so a statement that meets a lock waits up to 5000 ms
    // instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // These settings are what DbConnections opens a worker thread's own connection from, so they
    // have to be in place before the first statement runs off this thread.
    DbConnections::setMainSettings(db);
    QVERIFY(db.open());
    QSqlQuery setup(db);
    QVERIFY(setup.exec(QStringLiteral("CREATE TABLE dish (id INTEGER PRIMARY KEY, name TEXT, price INTEGER)")));
    // SQLite numbers the rows 1 and 2 in this order, so ORDER BY id gives Борщ first. The prices
    // are told apart by the limits used below: above 10000 leaves Борщ alone, above 1000 gives
    // both.
    QVERIFY(setup.exec(QStringLiteral("INSERT INTO dish (name, price) VALUES ('Борщ', 35000), ('Чай', 9000)")));
}

// Qt Test calls this before each test function and again before each data row, so a count of log
// lines covers one run only.
void TestAsyncSqlQuery::init()
{
    m_log.clear();
}

void TestAsyncSqlQuery::guiThreadRunsOnPool()
{
    QFuture<QSqlQuery> future = AsyncSQLQuery::exec(QStringLiteral("SELECT name FROM dish ORDER BY id"));
    // result() blocks the main thread without running its event loop, so the statement must be
    // able to finish without help from that loop.
    QSqlQuery query = future.result();
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Борщ"));
}

void TestAsyncSqlQuery::workerThreadFinishesAtOnce()
{
    const QStringList seen = TestSupport::onWorkerThread([] {
        QStringList steps;
        QFuture<QSqlQuery> future = AsyncSQLQuery::exec(QStringLiteral("SELECT count(*) FROM dish"));
        steps << (future.isFinished() ? "finished" : "pending");
        // A continuation attached to a finished future runs at once in the calling thread, which
        // puts "continued" ahead of "after then". With a pending future the order of the steps
        // would differ.
        future.then([&steps](const QSqlQuery &) { steps << "continued"; });
        steps << "after then";
        return steps;
    });
    QCOMPARE(seen.join(','), QStringLiteral("finished,continued,after then"));
}

void TestAsyncSqlQuery::detachedSelect()
{
    QSqlQuery query = AsyncSQLQuery::exec(QStringLiteral("SELECT id, name, price FROM dish ORDER BY id")).result();
    QCOMPARE(query.size(), -1); // the driver offers no size; callers count rows
    QVERIFY(query.isSelect());
    // The two rows sit at positions 0 and 1, so -1 and 2 are the nearest positions outside them.
    QVERIFY(!query.seek(-1));
    QVERIFY(!query.seek(2));
    // Going to the last row and then back to the first needs a result that can move backwards,
    // which a forward-only query cannot.
    QVERIFY(query.last());
    QCOMPARE(query.value(QStringLiteral("name")).toString(), QStringLiteral("Чай"));
    QVERIFY(query.first());
    QCOMPARE(query.value(2).toInt(), 35000);
    // The select has columns 0 to 2. An index beyond them gives an invalid value and counts as
    // null.
    QVERIFY(!query.value(5).isValid());
    QVERIFY(query.isNull(5));
    QVERIFY(query.next());
    QVERIFY(!query.next());
    QVERIFY(!query.exec(QStringLiteral("SELECT 1"))); // a detached result runs nothing

    QSqlQuery empty = AsyncSQLQuery::exec(QStringLiteral("SELECT id, name FROM dish WHERE id < 0")).result();
    // A select without rows still knows its columns, so code that builds headers from record()
    // works on an empty result.
    QVERIFY(!empty.next());
    QCOMPARE(empty.record().fieldName(1), QStringLiteral("name"));
}

void TestAsyncSqlQuery::detachedWrite()
{
    QSqlQuery insert = AsyncSQLQuery::exec(QStringLiteral("INSERT INTO dish (name, price) VALUES ('Кофе', 12000)")).result();
    QCOMPARE(insert.numRowsAffected(), 1);
    const qint64 id = insert.lastInsertId().toLongLong();
    // This second insert moves the last row id on in the database, which would show up in the
    // first result if that one still asked the connection.
    AsyncSQLQuery::exec(QStringLiteral("INSERT INTO dish (name, price) VALUES ('Сок', 1)")).waitForFinished();
    QCOMPARE(insert.lastInsertId().toLongLong(), id); // still the id of its own execution
    QVERIFY(!insert.next());
    // Only the two rows added here have these prices, so the table is back to its original two
    // dishes for the tests that follow.
    QSqlQuery remove = AsyncSQLQuery::exec(QStringLiteral("DELETE FROM dish WHERE price IN (12000, 1)")).result();
    QCOMPARE(remove.numRowsAffected(), 2);
}

void TestAsyncSqlQuery::detachedResultOutlivesItsConnection()
{
    // The statement runs on a thread of its own; the thread's connection closes when the thread ends.
    QString connectionName;
    // Declared outside the thread's function, so that the result is still there after the thread
    // and its connection are gone.
    QSqlQuery detached;
    QThread *worker = QThread::create([&] {
        connectionName = DbConnections::database().connectionName();
        detached = AsyncSQLQuery::exec(QStringLiteral("SELECT name FROM dish ORDER BY id")).result();
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    // Checked before the rows are read: with the connection already removed, the values below can
    // only come from the detached result itself.
    QVERIFY(!QSqlDatabase::contains(connectionName));

    QVERIFY(detached.next());
    QCOMPARE(detached.value(0).toString(), QStringLiteral("Борщ"));
    QVERIFY(detached.next());
    QCOMPARE(detached.value(0).toString(), QStringLiteral("Чай"));
}

void TestAsyncSqlQuery::boundValuesArriveWhole_data()
{
    QTest::addColumn<QString>("name");
    // Pasted into the SQL text, these quotes and semicolons would change the statement; as a bound
    // value they are plain characters.
    QTest::newRow("quotes") << QStringLiteral("O'Brien \"x\"; DROP TABLE dish; --");
    // The zero character in the middle would cut the text to "a" wherever it is handled as a C
    // string.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("non-ascii") << QStringLiteral("Пельмени 🥟");
    // Empty but not null: the driver binds a null QString as SQL NULL, and the IS NULL column
    // would then come back true.
    QTest::newRow("empty") << QString("");
}

void TestAsyncSqlQuery::boundValuesArriveWhole()
{
    QFETCH(QString, name);
    // The value is bound twice, once to be returned unchanged and once to ask the database whether
    // it arrived as NULL.
    QSqlQuery positional =
        AsyncSQLQuery::exec(QStringLiteral("SELECT ?, ? IS NULL"), QVariantList{name, name}).result();
    QVERIFY(positional.next());
    QCOMPARE(positional.value(0).toString(), name);
    QCOMPARE(positional.value(1).toBool(), false);

    // One map entry has to fill both places where :name stands. For the row "nul" the expected
    // result is six characters, the three of the name twice over.
    QSqlQuery named = AsyncSQLQuery::exec(QStringLiteral("SELECT :name || :name"),
                                          QVariantMap{{QStringLiteral(":name"), name}})
                          .result();
    QVERIFY(named.next());
    QCOMPARE(named.value(0).toString(), name + name);
}

void TestAsyncSqlQuery::failureIsLoggedOnceAndCarried()
{
    // The misspelled verb fails when SQLite parses the text. The 500 letters make the statement
    // 536 characters long, well past the 120 that the log record keeps.
    const QString statement = QStringLiteral("SELEC name FROM dish WHERE name = '%1'").arg(QString(500, u'x'));
    QFuture<QSqlQuery> future = AsyncSQLQuery::exec(statement);
    QTRY_VERIFY(future.isFinished());
    try {
        // The failure stored in the future is thrown here, in the waiting thread, as the original
        // exception type.
        future.waitForFinished();
        QFAIL("the statement did not fail");
    } catch (const DBException &e) {
        QCOMPARE(e.message(), QStringLiteral("Синтаксическая ошибка SQL"));
        QVERIFY(e.description().contains(QStringLiteral("syntax error")));
    }

    // Waiting on the failed future and catching its exception must not add a second record to the
    // one written when the statement failed.
    QCOMPARE(m_log.lines().size(), 1);
    const QString record = m_log.lines().first();
    QVERIFY2(record.startsWith(QStringLiteral("[SQL] stage=exec isLog=false thread=0x")), qPrintable(record));
    // The error type 2 is QSqlError::StatementError and the native code 1 is SQLite's general SQL
    // error.
    QVERIFY2(record.contains(QStringLiteral(" isMain=false prepared=false errType=2 native=1 ")), qPrintable(record));
    QVERIFY(record.contains(QStringLiteral(" valid=1 open=1 driverOpen=0 lastErr=\"\"")));
    // The first 120 characters are the 35 up to the opening quote and 85 of the letters; the
    // record must end right there.
    QVERIFY(record.endsWith(QStringLiteral(" sql=\"%1\"").arg(statement.left(120))));

    // The same failure off the GUI thread arrives in an already finished future; the connection stays usable.
    const QString caught = TestSupport::onWorkerThread([] {
        QFuture<QSqlQuery> failed = AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM missing"));
        QString outcome = failed.isFinished() ? "finished " : "pending ";
        try {
            failed.waitForFinished();
        } catch (const DBException &e) {
            outcome += e.message();
        }
        return outcome + (AsyncSQLQuery::exec(QStringLiteral("SELECT 1")).result().next() ? " usable" : "");
    });
    QCOMPARE(caught, QStringLiteral("finished Синтаксическая ошибка SQL usable"));
}

// The reader gets the executed statement on the pool thread (at once off the GUI thread); a
// failing statement reaches no reader and is carried and logged as exec()'s failures are.
void TestAsyncSqlQuery::readingTheLiveQuery()
{
    QStringList names;
    QThread *readingThread = nullptr;
    // The reader fills variables of this function from another thread. They may be read afterwards
    // because waitForFinished() returns only once the reader is done.
    AsyncSQLQuery::execRead(QStringLiteral("SELECT name FROM dish WHERE price > ? ORDER BY id"), QVariantList{1000},
                            [&](QSqlQuery &query) {
                                readingThread = QThread::currentThread();
                                while (query.next())
                                    names << query.value(0).toString();
                            })
        .waitForFinished();
    QCOMPARE(names, (QStringList{QStringLiteral("Борщ"), QStringLiteral("Чай")}));
    // The pointer is still null if the reader was never called, so that case is ruled out before
    // the threads are compared.
    QVERIFY(readingThread && readingThread != QThread::currentThread());

    bool read = false;
    QFuture<void> failed = AsyncSQLQuery::execRead(QStringLiteral("SELECT * FROM missing"), {},
                                                   [&read](QSqlQuery &) { read = true; });
    QVERIFY_THROWS_EXCEPTION(DBException, failed.waitForFinished());
    QVERIFY(!read);
    // The log was empty at the start, so this single line also shows that the successful read
    // above logged nothing.
    QCOMPARE(m_log.lines().size(), 1);

    const QString offGui = TestSupport::onWorkerThread([] {
        int rows = 0;
        QFuture<void> future = AsyncSQLQuery::execRead(QStringLiteral("SELECT id FROM dish"), {}, [&rows](QSqlQuery &query) {
            while (query.next())
                ++rows;
        });
        // The count is taken right after the call with no wait between, so it is 2 only if the
        // reader has already run to its end.
        return QStringLiteral("%1 %2").arg(future.isFinished() ? "finished" : "pending").arg(rows);
    });
    QCOMPARE(offGui, QStringLiteral("finished 2"));
}

// execThen() hands the detached result to the reader on the pool thread before the future ends, in each of
// its forms; what the reader throws is the future's failure, and a failing statement reaches no reader.
void TestAsyncSqlQuery::readingTheResultWhereItRan_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("text") << 0;
    QTest::newRow("positional") << 1;
    QTest::newRow("named") << 2;
}

void TestAsyncSqlQuery::readingTheResultWhereItRan()
{
    QFETCH(int, form);
    const auto run = [form](const QString &table, const std::function<void(QSqlQuery)> &read) {
        // Filling in the table leaves %2 open, and each form then puts its own text there: the
        // number itself, a question mark or :price. All three therefore select the same rows.
        const QString select = QStringLiteral("SELECT name FROM %1 WHERE price > %2 ORDER BY id").arg(table);
        if (form == 0)
            return AsyncSQLQuery::execThen(select.arg(QStringLiteral("1000")), read);
        if (form == 1)
            return AsyncSQLQuery::execThen(select.arg(QStringLiteral("?")), QVariantList{1000}, read);
        return AsyncSQLQuery::execThen(select.arg(QStringLiteral(":price")), QVariantMap{{QStringLiteral(":price"), 1000}},
                                       read);
    };

    QStringList names;
    QThread *readingThread = nullptr;
    QFuture<void> read = run(QStringLiteral("dish"), [&](QSqlQuery query) {
        readingThread = QThread::currentThread();
        while (query.next())
            names << query.value(0).toString();
    });
    read.waitForFinished();
    QCOMPARE(names, (QStringList{QStringLiteral("Борщ"), QStringLiteral("Чай")}));
    QVERIFY(readingThread && readingThread != QThread::currentThread());

    // The statement itself succeeds here, so the failure can only come from the reader.
    QFuture<void> refused = run(QStringLiteral("dish"), [](QSqlQuery) {
        throw DBException(QSqlError(QString(), QStringLiteral("no rows"), QSqlError::StatementError));
    });
    QVERIFY_THROWS_EXCEPTION(DBException, refused.waitForFinished());

    bool reached = false;
    QFuture<void> failed = run(QStringLiteral("missing"), [&reached](QSqlQuery) { reached = true; });
    QVERIFY_THROWS_EXCEPTION(DBException, failed.waitForFinished());
    QVERIFY(!reached);
}

// A worker thread keeps its statements prepared between runs: each run reads its own values, a
// reader that runs the same text inside its read and one that stops early leave later runs
// whole and current, a failed run leaves the text usable, and a connection reopened on another
// file is read, not the statement of the file before.
void TestAsyncSqlQuery::statementsRunAgainReadWhatIsStored()
{
    // All runs below share this exact text, which is what makes a kept statement come into play.
    const QString names = QStringLiteral("SELECT name FROM dish WHERE price > ? ORDER BY id");
    // Joins the names above the given price: 10000 gives "Борщ" and 1000 gives "Борщ+Чай".
    const auto read = [&names](int above) {
        QStringList found;
        for (QSqlQuery query = AsyncSQLQuery::exec(names, {above}).result(); query.next();)
            found << query.value(0).toString();
        return found.join(u'+');
    };
    const QString other = m_dir.filePath(QStringLiteral("other.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(other);
        QVERIFY(db.open());
        QSqlQuery setup(db);
        QVERIFY(setup.exec(QStringLiteral("CREATE TABLE dish (id INTEGER PRIMARY KEY, name TEXT, price INTEGER)")));
        QVERIFY(setup.exec(QStringLiteral("INSERT INTO dish (name, price) VALUES ('Квас', 50000)")));
    }
    // The block above has ended, so no query or database object uses the connection any more, as
    // Qt requires before a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // This connection is not opened here; it only carries the settings that the worker is switched
    // to later.
    QSqlDatabase otherFile = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other settings"));
    otherFile.setHostName(QStringLiteral("vl4"));
    otherFile.setDatabaseName(other);

    const QStringList seen = TestSupport::onWorkerThread([&] {
        QStringList steps;
        steps << read(10000) << read(1000);

        // A reader that stops at the first row and runs the same text meanwhile.
        QString nested;
        // The outer read stands on Борщ when the inner one runs the same text with another limit.
        // The outer read must then go on to Чай, so the step reads "Борщ/Борщ/Чай".
        AsyncSQLQuery::execRead(names, {1000}, [&](QSqlQuery &query) {
            query.next();
            nested = query.value(0).toString() + '/' + read(10000) + '/';
            query.next();
            nested += query.value(0).toString();
        }).waitForFinished();
        steps << nested;
        // One row stays unread. A select left unfinished keeps its read transaction open in
        // SQLite, which could hold up the write below or hide it from the next read.
        AsyncSQLQuery::execRead(names, {1000}, [](QSqlQuery &query) { query.next(); }).waitForFinished();
        // Written through another thread's connection after that early stop.
        const int written = QtConcurrent::run([] {
                                return AsyncSQLQuery::exec(QStringLiteral("INSERT INTO dish (id, name, price)"
                                                                          " VALUES (50, 'Морс', 20000)"))
                                    .result()
                                    .numRowsAffected();
                            }).result();
        steps << (written == 1 ? QStringLiteral("written") : QStringLiteral("not written"));
        steps << read(10000);

        const QString insert = QStringLiteral("INSERT INTO dish (id, name, price) VALUES (?, 'Сбитень', 1)");
        try {
            // Id 50 already belongs to Морс, so the primary key refuses this row. The same text
            // must then still work with the free id 51.
            AsyncSQLQuery::exec(insert, {50}).waitForFinished();
            steps << QStringLiteral("duplicate written");
        } catch (const DBException &) {
            steps << QStringLiteral("duplicate refused");
        }
        steps << QString::number(AsyncSQLQuery::exec(insert, {51}).result().numRowsAffected());
        AsyncSQLQuery::exec(QStringLiteral("DELETE FROM dish WHERE id IN (50, 51)")).waitForFinished();

        // The worker's connection is open on the first file at this point. The next read must find
        // Квас, which exists only in the other file.
        DbConnections::setMainSettings(otherFile);
        steps << read(1000);
        return steps;
    });
    // The settings go back to the default connection first; then the last handle is dropped and
    // the spare connection can be removed.
    DbConnections::setMainSettings(QSqlDatabase::database());
    otherFile = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other settings"));
    QCOMPARE(seen, (QStringList{QStringLiteral("Борщ"), QStringLiteral("Борщ+Чай"), QStringLiteral("Борщ/Борщ/Чай"),
                                QStringLiteral("written"), QStringLiteral("Борщ+Морс"),
                                QStringLiteral("duplicate refused"), QStringLiteral("1"), QStringLiteral("Квас")}));
}

QTEST_GUILESS_MAIN(TestAsyncSqlQuery)
#include "tst_asyncsqlquery.moc"
