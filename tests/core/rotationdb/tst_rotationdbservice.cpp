#include "appdatahome.h"
#include "fixturerows.h"
#include "pointdbfixture.h"
#include "recordedlog.h"
#include "testnetworkclock.h"

#include "services/env/appenv.h"
#include "services/logs/logwriter.h"
#include "services/rotationdb/rotationdbservice.h"
#include "shared/kktlogsarchive.h"
#include "shared/sql/dbconnections.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using TestSupport::execAll;
using TestSupport::execSql;
using TestSupport::insertRow;

namespace {

QString isoDaysAgo(double days)
{
    return QDateTime::currentDateTimeUtc().addSecs(qint64(-days * 86400)).toString(Qt::ISODateWithMs);
}

// Tables whose deletions the pass is watched on, in the order the pass reaches them.
const QStringList watchedTables{"order", "shift", "receipt", "receipt_item", "receipt_item_tag", "menu",
                                "department", "keg", "tap", "keg_action", "scanner", "scale", "max_logs"};

} // namespace

class TestRotationDBService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passRemovesInChainOrder();
    void failingStep_data();
    void failingStep();
    void logAndFileAgeEdges();
    void vacuumThreshold_data();
    void vacuumThreshold();
    void runAndStop();

private:
    bool exec(const QString &sql) { return execSql(m_db->database(), sql); }
    int count(const QString &sql);
    void insert(const QString &table, const QVariantMap &values);
    void insertOldOrderWithItsRows();
    QStringList deletionOrder();
    // Runs a pass and waits for its end; false when it ended with a failure.
    bool pass();

    QTemporaryDir m_dataHome;
    std::unique_ptr<LogWriter> m_logs;
    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<RotationDBService> m_service;
};

void TestRotationDBService::initTestCase()
{
    QVERIFY(m_dataHome.isValid());
    TestSupport::useDataHome(m_dataHome.path());
    m_logs = std::make_unique<LogWriter>();
    m_logs->start();
}

void TestRotationDBService::init()
{
    m_db = std::make_unique<TestSupport::PointDbFixture>();
    QVERIFY(m_db->isValid());
    m_env = std::make_unique<AppEnv>();
    m_service = std::make_unique<RotationDBService>(m_env.get());
    QSqlQuery clear(DbConnections::logDatabase());
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM logs")));
    QVERIFY(exec(QStringLiteral("CREATE TABLE rotation_audit (id INTEGER PRIMARY KEY AUTOINCREMENT, tbl TEXT)")));
    for (const QString &table : watchedTables)
        QVERIFY(exec(QStringLiteral("CREATE TRIGGER audit_%1 AFTER DELETE ON `%1` BEGIN INSERT INTO rotation_audit "
                                    "(tbl) VALUES ('%1'); END")
                         .arg(table)));
}

void TestRotationDBService::cleanup()
{
    m_service.reset();
    m_env.reset();
    m_db.reset();
    QDir(kktLogsDir()).removeRecursively();
}

int TestRotationDBService::count(const QString &sql)
{
    QSqlQuery query(m_db->database());
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

void TestRotationDBService::insert(const QString &table, const QVariantMap &values)
{
    QVERIFY(insertRow(m_db->database(), table, values, isoDaysAgo(0)));
}

// An order closed three days ago in a shift closed three days ago, with what hangs on it, and
// soft-deleted reference and device rows that nothing pins.
void TestRotationDBService::insertOldOrderWithItsRows()
{
    const QString old = isoDaysAgo(3);
    insert("shift", {{"uuid", "s-old"}, {"type", "personal"}, {"number", 1}, {"user_id", 7}, {"closed_at", old}});
    insert("shift", {{"uuid", "s-new"}, {"type", "personal"}, {"number", 2}, {"user_id", 7}});
    insert("order", {{"uuid", "o-old"}, {"shift_uuid", "s-old"}, {"closed_at", old}, {"created_at", old}});
    insert("receipt", {{"uuid", "r-old"}, {"order_uuid", "o-old"}});
    insert("receipt_item", {{"uuid", "ri-old"}, {"receipt_uuid", "r-old"}, {"menu_id", 1}});
    insert("receipt_item_tag", {{"uuid", "rit-old"}, {"receipt_item_uuid", "ri-old"}});
    insert("max_logs", {{"uuid", "ml-old"}, {"order_uuid", "o-old"}, {"created_at", 1}, {"updated_at", 1}});
    insert("menu", {{"id", 5}, {"uuid", "m-5"}, {"department_id", 9}, {"deleted_at", isoDaysAgo(0)}});
    insert("department", {{"id", 9}, {"deleted_at", isoDaysAgo(0)}});
    insert("keg", {{"uuid", "k-1"}, {"deleted_at", isoDaysAgo(0)}});
    insert("tap", {{"id", 3}, {"deleted_at", isoDaysAgo(0)}});
    insert("keg_action", {{"uuid", "ka-1"}, {"keg_uuid", "k-1"}});
    for (const char *table : {"scanner", "scale", "acquiring", "order_screen_app"})
        insert(QString::fromLatin1(table), {{"uuid", QStringLiteral("%1-1").arg(QLatin1String(table))},
                                            {"deleted_at", isoDaysAgo(0)}});
}

QStringList TestRotationDBService::deletionOrder()
{
    QStringList order;
    QSqlQuery query(m_db->database());
    query.exec(QStringLiteral("SELECT tbl FROM rotation_audit ORDER BY id"));
    while (query.next())
        if (order.isEmpty() || order.last() != query.value(0).toString())
            order.append(query.value(0).toString());
    return order;
}

bool TestRotationDBService::pass()
{
    QFuture<void> done = m_service->startPass();
    if (!TestSupport::waitForFuture(done, 60000))
        qFatal("a retention pass never ended");
    try {
        done.waitForFinished();
    } catch (...) {
        return false;
    }
    return true;
}

void TestRotationDBService::passRemovesInChainOrder()
{
    insertOldOrderWithItsRows();
    RecordedLog log;
    QSignalSpy errors(m_service.get(), &IService::error);

    QVERIFY(pass());

    QCOMPARE(deletionOrder(), (QStringList{"order", "shift", "receipt", "receipt_item", "receipt_item_tag", "menu",
                                           "department", "keg", "tap", "keg_action", "scanner", "scale", "max_logs"}));
    QCOMPARE(count("SELECT COUNT(*) FROM shift"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM acquiring") + count("SELECT COUNT(*) FROM order_screen_app"), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(log.count(QStringLiteral("status=error")), 0);
}

void TestRotationDBService::failingStep_data()
{
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<bool>("passEnds");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("stepRecord");

    const QStringList all{"order", "shift", "receipt_item", "receipt_item_tag", "menu", "department", "keg",
                          "tap", "keg_action", "scanner", "scale", "max_logs"};
    // The receipts stay, so their items do not go either: the pass goes on past them.
    QTest::newRow("absorbed: receipts")
        << "receipt" << false
        << QStringList{"order", "shift", "menu", "department", "keg", "tap", "keg_action", "scanner", "scale",
                       "max_logs"}
        << "[REPO][ROTATION] op=removeOldReceipts status=error msg=";
    QTest::newRow("absorbed: menu model") << "menu" << false
                                           << QStringList{"order", "shift", "receipt", "receipt_item",
                                                          "receipt_item_tag", "keg", "tap", "keg_action", "scanner",
                                                          "scale", "max_logs"}
                                           << "[MODEL][MENU] op=remove status=error msg=";
    QTest::newRow("ends the pass: kegs")
        << "keg" << true
        << QStringList{"order", "shift", "receipt", "receipt_item", "receipt_item_tag", "menu", "department"}
        << QString();
    QTest::newRow("ends the pass: devices at scale")
        << "scale" << true
        << QStringList{"order", "shift", "receipt", "receipt_item", "receipt_item_tag", "menu", "department", "keg",
                       "tap", "keg_action", "scanner"}
        << "[REPO][ROTATION] op=removeDeletedDevices table=\"scale\" status=error msg=";
    Q_UNUSED(all);
}

// A statement made to fail by a trigger: a step that records its own failure lets the pass go on,
// a step that hands it on ends the pass, which is reported once.
void TestRotationDBService::failingStep()
{
    QFETCH(QString, failingTable);
    QFETCH(bool, passEnds);
    QFETCH(QStringList, deleted);
    QFETCH(QString, stepRecord);
    insertOldOrderWithItsRows();
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON `%1` BEGIN SELECT RAISE(ABORT, 'kept by "
                                "test'); END")
                     .arg(failingTable)));
    QSqlQuery oldLog(DbConnections::logDatabase());
    QVERIFY(oldLog.exec(QStringLiteral("INSERT INTO logs (timestamp, level, message, line, function, is_sync) VALUES "
                                       "(1, 2, 'old', 1, 'f', 1)")));
    RecordedLog log;
    QSignalSpy errors(m_service.get(), &IService::error);

    QCOMPARE(pass(), !passEnds);

    QCOMPARE(deletionOrder(), deleted);
    QCOMPARE(errors.count(), passEnds ? 1 : 0);
    QCOMPARE(log.count(QStringLiteral("[ROTATIONDB] op=update status=error msg="), LogLevel::Critical), passEnds ? 1 : 0);
    if (!stepRecord.isEmpty())
        QCOMPARE(log.count(stepRecord, LogLevel::Critical), 1);
    QVERIFY(log.count(QStringLiteral("kept by test")) >= 1);
    // A pass cut short purges no log rows.
    QSqlQuery logs(DbConnections::logDatabase());
    QVERIFY(logs.exec(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message = 'old'")) && logs.next());
    QCOMPARE(logs.value(0).toInt(), passEnds ? 1 : 0);

    // The next pass starts over from the first step.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER refuse")));
    QVERIFY(pass());
    QCOMPARE(count("SELECT COUNT(*) FROM keg") + count("SELECT COUNT(*) FROM scale")
                 + count("SELECT COUNT(*) FROM max_logs"),
             0);
}

void TestRotationDBService::logAndFileAgeEdges()
{
    QSqlQuery logs(DbConnections::logDatabase());
    // A row a day old less half a minute stays; one a second past the day goes.
    QVERIFY(logs.exec(QStringLiteral(
        "INSERT INTO logs (timestamp, level, message, line, function, is_sync) VALUES (CAST(strftime('%s', 'now') AS "
        "INTEGER) - 86400 + 30, 0, 'stays', 1, 'f', 0), (CAST(strftime('%s', 'now') AS INTEGER) - 86401, 0, 'goes', "
        "1, 'f', 0)")));

    const QDir folder(kktLogsDir());
    const auto file = [](const QString &path, const QDateTime &modified) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kkt");
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QDateTime now = QDateTime::currentDateTime();
    file(folder.filePath("recent.log"), now.addDays(-1).addSecs(60));
    file(folder.filePath("old.log"), now.addDays(-1).addSecs(-60));
    QVERIFY(folder.mkpath("sub"));
    file(folder.filePath("sub/old.log"), now.addDays(-3));
    file(folder.filePath(".hidden.log"), now.addDays(-3));

    QVERIFY(pass());

    QVERIFY(logs.exec(QStringLiteral("SELECT message FROM logs ORDER BY id")));
    QStringList left;
    while (logs.next())
        left.append(logs.value(0).toString());
    QCOMPARE(left, QStringList{"stays"});
    QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files, (QStringList{".hidden.log", "recent.log"}));
    QVERIFY(QFile::exists(folder.filePath("sub/old.log")));
}

void TestRotationDBService::vacuumThreshold_data()
{
    QTest::addColumn<int>("freePages");
    QTest::addColumn<QString>("record");
    QTest::newRow("4095 free pages: left alone") << 4095 << QString();
    QTest::newRow("4096 free pages: compacted") << 4096 << "[ROTATIONDB] op=vacuum db=\"point\" status=ok freePages=4096";
}

void TestRotationDBService::vacuumThreshold()
{
    QFETCH(int, freePages);
    QFETCH(QString, record);
    // Small pages and an incremental free list give an exact count of free pages.
    const QString connection = QStringLiteral("vacuum-test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(m_dataHome.path()).filePath(QStringLiteral("vacuum.db")));
        QVERIFY(db.open());
        QVERIFY(execAll(db, {"PRAGMA page_size = 512", "PRAGMA auto_vacuum = INCREMENTAL", "DROP TABLE IF EXISTS t",
                             "VACUUM", "CREATE TABLE t (x BLOB)",
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                             "INSERT INTO t SELECT randomblob(400) FROM n",
                             "DELETE FROM t"}));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA freelist_count")) && query.next());
        const int free = query.value(0).toInt();
        QVERIFY(free > freePages);
        // The driver takes one step of the statement, and each step gives back one page.
        for (int i = free; i > freePages; --i)
            QVERIFY(query.exec(QStringLiteral("PRAGMA incremental_vacuum(1)")));
        QVERIFY(query.exec(QStringLiteral("PRAGMA freelist_count")) && query.next());
        QCOMPARE(query.value(0).toInt(), freePages);
        query.finish();

        RecordedLog log;
        m_service->vacuumIfNeeded(db, QStringLiteral("point"));
        QCOMPARE(log.lines(), record.isEmpty() ? QStringList() : QStringList{record});
        QVERIFY(query.exec(QStringLiteral("PRAGMA freelist_count")) && query.next());
        QCOMPARE(query.value(0).toInt(), record.isEmpty() ? freePages : 0);

        // A database whose free pages cannot be counted is reported, not compacted.
        db.close();
        log.clear();
        m_service->vacuumIfNeeded(db, QStringLiteral("logs"));
        QCOMPARE(log.count(QStringLiteral("[ROTATIONDB] op=vacuum db=\"logs\" status=error stage=freelistCount err="),
                           LogLevel::Warning),
                 1);
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestRotationDBService::runAndStop()
{
    m_service->stop();
    QVERIFY(!m_service->isTimerActive());
    m_service->run();
    QVERIFY(m_service->isTimerActive());
    QCOMPARE(m_service->timerInterval(), 3600000);
    m_service->stop();
    QVERIFY(!m_service->isTimerActive());
}

QTEST_GUILESS_MAIN(TestRotationDBService)
#include "tst_rotationdbservice.moc"
