/*
 * Kills a process in the middle of journalled writes and checks that the database left behind
 * pairs changes with their journal rows. The executable plays both parts: with the writer argument
 * and a database path it becomes the child, otherwise it runs the test. The parent waits for the
 * child's first line, which follows a commit, then kills it and queries the same file. The runs
 * share one database, so rows pile up from run to run.
 */
#include "journaldb.h"
#include "probe.h"

#include "models/syncmodel.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/transactionguard.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>

namespace {

const char *const WriterArgument = "--write-changes";

// The child: writes changes the way flows do, each with its journal rows in one transaction, until it
// is killed. Every fifth transaction is abandoned after journalling. A line on stdout follows each
// commit.
int writeChangesUntilKilled(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    DbConnections::setMainSettings(db);
    if (!db.open())
        return 2;
    SyncModel model(nullptr);
    // The loop has no end and the event loop below keeps this function from returning, so the
    // model captured by reference outlives the task.
    startOnPool(QThreadPool::globalInstance(), [&model] {
        for (int round = 0;; ++round) {
            // Rounds 4, 9, 14 and so on are abandoned. Their records carry amount -1, so one
            // negative amount in the table shows a rollback that did not happen.
            const bool abandon = round % 5 == 4;
            try {
                TransactionGuard transaction;
                QList<Probe> probes;
                // The count cycles through 1, 2, 3, which exercises both the single and the list
                // form of insert.
                for (int i = 0, count = 1 + round % 3; i < count; ++i) {
                    probes << Probe::make(abandon ? -1 : round, QStringLiteral("раунд %1 'x'").arg(round));
                    if (!probes.last().write(transaction.database()))
                        throw TextException(QStringLiteral("write"), QString());
                }
                if (probes.size() == 1)
                    model.insert(probes.first()).waitForFinished();
                else
                    model.insert(probes).waitForFinished();
                if (abandon)
                    throw TextException(QStringLiteral("abandoned"), QString());
                transaction.commit();
                std::printf("%d\n", round);
                // A pipe is buffered in blocks; without the flush the parent would not see the
                // first commit in time.
                std::fflush(stdout);
            } catch (const AppException &) {
            }
        }
    });
    return QCoreApplication::exec();
}

} // namespace

class TestJournalCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesNoChangeWithoutItsJournalRow();
};

void TestJournalCrash::killedWriterLeavesNoChangeWithoutItsJournalRow()
{
    JournalDb db;
    JournalDb::exec(Probe::createTable());
    int committedBefore = 0;
    for (int run = 0; run < 8; ++run) {
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(WriterArgument), db.path()});
        QVERIFY(writer.waitForStarted());
        QVERIFY2(writer.waitForReadyRead(10000), "the writer committed nothing");
        // A delay of 0 to 24 ms lets the kill land at different points of a transaction.
        QThread::msleep(QRandomGenerator::global()->bounded(25));
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished());

        // Reopen as the terminal does after a crash.
        QSqlDatabase connection = QSqlDatabase::database();
        connection.close();
        QVERIFY(connection.open());
        QCOMPARE(JournalDb::scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // A journal row counts as a match only if its body holds the same amount; the next query
        // checks the opposite direction.
        QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM probe p WHERE NOT EXISTS (SELECT 1 FROM sync s "
                                                  "WHERE s.entity_uuid = p.uuid AND s.name = 'probe' AND "
                                                  "json_extract(s.body, '$.amount') = p.amount)"))
                     .toInt(),
                 0);
        QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync s WHERE NOT EXISTS (SELECT 1 FROM probe p "
                                                  "WHERE p.uuid = s.entity_uuid)"))
                     .toInt(),
                 0);
        QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM probe WHERE amount < 0")).toInt(), 0);
        const int committed = JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM probe")).toInt();
        QVERIFY(committed > committedBefore);
        committedBefore = committed;
    }
}

int main(int argc, char *argv[])
{
    // Decided before QTest sees the arguments, since it would try to read them as its own.
    if (argc == 3 && qstrcmp(argv[1], WriterArgument) == 0) {
        QCoreApplication app(argc, argv);
        return writeChangesUntilKilled(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestJournalCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalcrash.moc"
