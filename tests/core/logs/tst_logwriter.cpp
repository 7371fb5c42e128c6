#include "logstorefixture.h"

#include "services/logs/logwriter.h"
#include "services/logs/writelog.h"

#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

struct Row
{
    int level;
    QString message;
    QVariant category;
};

QList<Row> rowsOf(QSqlQuery query)
{
    QList<Row> rows;
    while (query.next())
        rows.append(Row{query.value(QStringLiteral("level")).toInt(), query.value(QStringLiteral("message")).toString(),
                        query.value(QStringLiteral("category"))});
    return rows;
}

QStringList messagesOf(const QList<Row> &rows)
{
    QStringList messages;
    for (const Row &row : rows)
        messages.append(row.message);
    return messages;
}

} // namespace

class TestLogWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void migrations_data();
    void migrations();
    void storedFields();
    void readPicksUnsentRowsAtLevelAndTraces();
    void syncedRowsAreNotReadAgain();
    void clearDropsTheStoreUntilTheNextStart();
    void writerNeverWaitsForTheWriteLock();

private:
    std::unique_ptr<LogStoreFixture> m_store;
};

void TestLogWriter::init()
{
    m_store = std::make_unique<LogStoreFixture>();
    QVERIFY(m_store->isValid());
}

void TestLogWriter::cleanup()
{
    m_store.reset();
}

void TestLogWriter::migrations_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QVariantList>("recorded");
    QTest::addColumn<QVariantList>("logColumns");
    QTest::addColumn<int>("keptRows");

    const QString oldLogs = QStringLiteral(
        "CREATE TABLE logs (id INTEGER PRIMARY KEY AUTOINCREMENT,timestamp INTEGER NOT NULL,level INTEGER NOT NULL,"
        "message TEXT NOT NULL,file TEXT,line NUMERIC NOT NULL,function TEXT NOT NULL,is_sync INTEGER NOT NULL)");
    const QString oldRow = QStringLiteral(
        "INSERT INTO logs (timestamp, level, message, file, line, function, is_sync) VALUES (1, 2, 'kept', 'a.cpp', 1, "
        "'f', 0)");
    const QVariantList allColumns{"id", "timestamp", "level", "message", "file", "line", "function", "is_sync",
                                  "category"};
    const QVariantList both{"InitLogMigration", "LogCategoryMigration"};

    QTest::newRow("new file") << QStringList() << QStringList{"logs", "migrations"} << both
                              << allColumns << 0;
    QTest::newRow("only the first step recorded")
        << QStringList{oldLogs, oldRow,
                       "CREATE TABLE migrations (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT NOT NULL)",
                       "INSERT INTO migrations (name) VALUES ('InitLogMigration')"}
        << QStringList{"logs", "migrations"} << both << allColumns << 1;
    // The second step fails (the column is there already): the steps of this start are taken back
    // together, and the table that was there before keeps its rows.
    QTest::newRow("failing step takes the run back, keeps what was there")
        << QStringList{oldLogs, "ALTER TABLE logs ADD COLUMN category TEXT", oldRow}
        << QStringList{"logs"} << QVariantList() << allColumns << 1;
}

void TestLogWriter::migrations()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, tables);
    QFETCH(QVariantList, recorded);
    QFETCH(QVariantList, logColumns);
    QFETCH(int, keptRows);
    for (const QString &sql : before)
        QVERIFY2(m_store->exec(sql), qPrintable(sql));

    {
        LogWriter writer;
        writer.start();
    }

    QCOMPARE(m_store->tables(), tables);
    QCOMPARE(m_store->column(QStringLiteral("SELECT name FROM migrations ORDER BY id")), recorded);
    QCOMPARE(m_store->column(QStringLiteral("SELECT name FROM pragma_table_info('logs')")), logColumns);
    QCOMPARE(m_store->value(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message = 'kept'")).toInt(), keptRows);
    QCOMPARE(m_store->value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

// What the store makes of missing parts: an empty text is no record at all, a missing file and an
// empty category are NULL, a missing function is the empty text the column needs.
void TestLogWriter::storedFields()
{
    LogWriter writer;
    writer.start();
    writer.write(QString(), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 2);
    writer.write(QStringLiteral("no source"), QString(), QString(), 0, 1);
    writer.write(QStringLiteral("trace"), QStringLiteral("b.cpp"), QStringLiteral("g"), 9, 0, QStringLiteral("scanner"));
    writer.write(QStringLiteral("empty category"), QStringLiteral("c.cpp"), QStringLiteral("h"), 3, 3, QStringLiteral(""));
    QVERIFY(writer.flush());

    QSqlQuery query(m_store->db());
    QVERIFY(query.exec(QStringLiteral("SELECT message, file IS NULL, function, line, level, category, is_sync, "
                                      "timestamp FROM logs ORDER BY id")));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QStringList rows;
    while (query.next()) {
        rows.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toString(), query.value(4).toString(),
                             query.value(5).isNull() ? QStringLiteral("NULL") : query.value(5).toString(),
                             query.value(6).toString()));
        QVERIFY(qAbs(query.value(7).toLongLong() - now) < 60);
    }
    QCOMPARE(rows, (QStringList{"no source|1||0|1|NULL|0", "trace|0|g|9|0|scanner|0", "empty category|0|h|3|3|NULL|0"}));
}

void TestLogWriter::readPicksUnsentRowsAtLevelAndTraces()
{
    LogWriter writer;
    writer.start();
    for (int i = 0; i < 3; ++i) {
        for (int level = 0; level <= 3; ++level)
            writer.write(QStringLiteral("r%1-l%2").arg(i).arg(level), QStringLiteral("a.cpp"), QStringLiteral("f"), 1,
                         level);
        writer.write(QStringLiteral("r%1-trace").arg(i), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 0,
                     QStringLiteral("kkt"));
    }

    // The read is queued behind the records written before it: no flush is needed.
    QFuture<QSqlQuery> read = writer.read(100, 2);
    read.waitForFinished();
    QCOMPARE(messagesOf(rowsOf(read.result())),
             (QStringList{"r0-l2", "r0-l3", "r0-trace", "r1-l2", "r1-l3", "r1-trace", "r2-l2", "r2-l3", "r2-trace"}));

    QFuture<QSqlQuery> limited = writer.read(4, 0);
    limited.waitForFinished();
    QCOMPARE(messagesOf(rowsOf(limited.result())), (QStringList{"r0-l0", "r0-l1", "r0-l2", "r0-l3"}));
}

void TestLogWriter::syncedRowsAreNotReadAgain()
{
    LogWriter writer;
    writer.start();
    for (int i = 0; i < 4; ++i)
        writer.write(QStringLiteral("m%1").arg(i), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 2);
    QFuture<QSqlQuery> first = writer.read(2, 0);
    first.waitForFinished();
    QSqlQuery rows = first.result();
    QList<int> ids;
    while (rows.next())
        ids.append(rows.value(QStringLiteral("id")).toInt());
    QCOMPARE(ids.size(), 2);

    QFuture<void> none = writer.synced({});
    QVERIFY(none.isFinished());
    writer.synced(ids).waitForFinished();

    QFuture<QSqlQuery> next = writer.read(100, 0);
    next.waitForFinished();
    QCOMPARE(messagesOf(rowsOf(next.result())), (QStringList{"m2", "m3"}));
    QCOMPARE(m_store->column(QStringLiteral("SELECT is_sync FROM logs ORDER BY id")), (QVariantList{1, 1, 0, 0}));
}

void TestLogWriter::clearDropsTheStoreUntilTheNextStart()
{
    LogWriter writer;
    writer.start();
    writer.write(QStringLiteral("before"), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 2);
    QVERIFY(writer.flush());

    writer.clear();
    QCOMPARE(m_store->tables(), QStringList());
    writer.write(QStringLiteral("lost"), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 2);
    QVERIFY(writer.flush());
    QFuture<QSqlQuery> read = writer.read(100, 0);
    QVERIFY_THROWS_EXCEPTION(QException, read.waitForFinished());

    writer.start();
    writer.write(QStringLiteral("after"), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 2);
    QVERIFY(writer.flush());
    QCOMPARE(m_store->column(QStringLiteral("SELECT message FROM logs")), QVariantList{"after"});
}

// While another connection holds the write lock, the thread that logs goes on at once: the records
// wait in memory and all land, in the order written, once the lock is free.
void TestLogWriter::writerNeverWaitsForTheWriteLock()
{
    constexpr int records = 3000;
    LogWriter writer;
    writer.start();
    QVERIFY(m_store->exec(QStringLiteral("BEGIN IMMEDIATE")));
    // Were write() to wait for the store, this loop would never end: the lock is held by this thread.
    for (int i = 0; i < records; ++i)
        writer.write(QStringLiteral("m%1").arg(i), QStringLiteral("a.cpp"), QStringLiteral("f"), i, 1);
    QCOMPARE(m_store->value(QStringLiteral("SELECT COUNT(*) FROM logs")).toInt(), 0);
    QVERIFY(m_store->exec(QStringLiteral("COMMIT")));

    QVERIFY(writer.flush());
    const QVariantList lines = m_store->column(QStringLiteral("SELECT line FROM logs ORDER BY id"));
    QCOMPARE(lines.size(), records);
    for (int i = 0; i < records; ++i)
        QCOMPARE(lines.at(i).toInt(), i);
}

QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
