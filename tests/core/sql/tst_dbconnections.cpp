#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QtConcurrent>
#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>

#include "recordedlog.h"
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

private:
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
    DbConnections::setMainSettings(db);
    QVERIFY(db.open());
    DbTuning::applyPragmas(db);
    QSqlQuery create(db);
    QVERIFY(create.exec(QStringLiteral("CREATE TABLE item (id INTEGER PRIMARY KEY, writer INTEGER, n INTEGER)")));

    QSqlDatabase logs = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logs_connection"));
    logs.setHostName(QStringLiteral("vl4"));
    logs.setDatabaseName(m_dir.filePath(QStringLiteral("logs.db")));
    logs.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    DbConnections::setLogSettings(logs);
}

void TestDbConnections::init()
{
    m_log.clear();
}

void TestDbConnections::eachThreadHasItsOwnConnection()
{
    QCOMPARE(DbConnections::database().connectionName(), QString::fromLatin1(QSqlDatabase::defaultConnection));
    QCOMPARE(DbConnections::logDatabase().connectionName(),
             QStringLiteral("log-%1").arg(quintptr(QThread::currentThread())));

    QSemaphore bothStarted;
    const auto names = [&bothStarted] {
        // Each thread keeps its connection until the other has opened one too.
        const QString first = DbConnections::database().connectionName();
        bothStarted.release();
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
    QCOMPARE(first.at(0), first.at(1));
    QCOMPARE(first.at(0), first.at(2));
    QCOMPARE(second.at(0), second.at(2));
    QVERIFY(first.at(0) != second.at(0));
}

void TestDbConnections::workerFollowsMovedDatabaseButLogStays()
{
    const QString movedPath = m_dir.filePath(QStringLiteral("moved.db"));
    const QSqlDatabase point = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    const QStringList seen = TestSupport::onWorkerThread([&] {
        const QString before = DbConnections::database().databaseName();
        const QString logBefore = DbConnections::logDatabase().databaseName();
        QSqlDatabase moved = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("moved"));
        moved.setHostName(QStringLiteral("vl4"));
        moved.setDatabaseName(movedPath);
        DbConnections::setMainSettings(moved);
        DbConnections::setLogSettings(moved);
        const QSqlDatabase after = DbConnections::database();
        const QStringList result{before, after.databaseName(), after.isOpen() ? "open" : "closed", logBefore,
                                 DbConnections::logDatabase().databaseName()};
        // Back to the point database for the other tests.
        DbConnections::setMainSettings(point);
        return result;
    });
    QSqlDatabase::removeDatabase(QStringLiteral("moved"));
    QCOMPARE(seen.at(0), pointPath());
    QCOMPARE(seen.at(1), movedPath);
    QCOMPARE(seen.at(2), QStringLiteral("open"));
    QCOMPARE(seen.at(4), seen.at(3));
}

void TestDbConnections::beginImmediateRefusedOnGuiThread()
{
    QSqlDatabase db = DbConnections::database();
    const QSqlError error = DbTuning::beginImmediate(db);
    QCOMPARE(error.type(), QSqlError::TransactionError);
    QVERIFY(!error.text().isEmpty());
    QVERIFY(m_log.lines().join('\n').contains(QStringLiteral("[DB] op=beginImmediate status=error conn=")));
    // No transaction was left open on the connection.
    QSqlQuery commit(db);
    QVERIFY(!commit.exec(QStringLiteral("COMMIT")));
}

void TestDbConnections::beginImmediateTakesWriteLockOnWorker()
{
    const QString outcome = TestSupport::onWorkerThread([] {
        QSqlDatabase db = DbConnections::database();
        if (DbTuning::beginImmediate(db).isValid())
            return QStringLiteral("begin failed");
        // While the lock is held, a second connection cannot start writing.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(db.databaseName());
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1"));
        other.open();
        const QSqlError blocked = DbTuning::beginImmediate(other);
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return blocked.isValid() ? QStringLiteral("blocked") : QStringLiteral("not blocked");
    });
    QCOMPARE(outcome, QStringLiteral("blocked"));
}

void TestDbConnections::vacuumIntoReplacesExistingFile()
{
    const QString copyPath = m_dir.filePath(QStringLiteral("copy's.db"));
    QFile stale(copyPath);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("not a database");
    stale.close();

    QVERIFY(!DbTuning::vacuumInto(DbConnections::database(), copyPath).isValid());
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
    copy.setDatabaseName(copyPath);
    QVERIFY(copy.open());
    QSqlQuery tables(copy);
    QVERIFY(tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'item'")));
    QVERIFY(tables.next());
    QCOMPARE(tables.value(0).toInt(), 1);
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
    QCOMPARE(m_log.lines(), QStringList({QStringLiteral("[DB] op=applyPragmas status=ok conn=%1 journalMode=wal")
                                     .arg(QLatin1String(QSqlDatabase::defaultConnection)),
                                 QStringLiteral("[DB] op=applyPragmas status=skipped reason=notOpen conn=closed")}));
}

void TestDbConnections::concurrentWritersLoseNoRow()
{
    constexpr int Writers = 8;
    constexpr int RowsEach = 40;
    const auto write = [](int writer) -> QString {
        const QString insert = QStringLiteral("INSERT INTO item (writer, n) VALUES (?, ?)");
        try {
            for (int n = 0; n < RowsEach; ++n) {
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
            return QStringLiteral("statement failed");
        }
        return QString();
    };

    QStringList outcomes(Writers);
    QList<QThread *> writers;
    for (int writer = 0; writer < Writers; ++writer)
        writers.append(QThread::create([writer, &outcomes, &write] { outcomes[writer] = write(writer); }));
    for (QThread *writer : writers)
        writer->start();
    for (QThread *writer : writers) {
        QVERIFY(writer->wait(60000));
        delete writer;
    }
    QCOMPARE(outcomes, QStringList(Writers));

    QSqlQuery count(DbConnections::database());
    QVERIFY(count.exec(QStringLiteral("SELECT count(*), count(DISTINCT writer || '-' || n) FROM item")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), Writers * RowsEach);
    QCOMPARE(count.value(1).toInt(), Writers * RowsEach);
    QVERIFY2(!m_log.lines().join('\n').contains(QStringLiteral("locked")), qPrintable(m_log.lines().join('\n')));
}

QTEST_GUILESS_MAIN(TestDbConnections)
#include "tst_dbconnections.moc"
