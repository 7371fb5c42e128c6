/*
 * Runs single migration steps against small SQLite files and checks the resulting schema and rows.
 * For a test function or data row, init opens a new database under one shared connection name, the
 * test creates just the tables it needs, calls up and reads the outcome back through scalar or
 * columns, and cleanup drops the connection and the file. Several tests call up twice, since a
 * repeated run must do no harm, and the time conversion is also taken back with down.
 */
#include "fixturerows.h"

#include "services/db/migrations/discountbirhdaymigration.h"
#include "services/db/migrations/kkttaskmigration.h"
#include "services/db/migrations/menuisagerestrictedmigration.h"
#include "services/db/migrations/syncjournalmigration.h"
#include "services/db/migrations/updatedtimemigration.h"
#include "services/logs/writelog.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kConnection = QStringLiteral("steps");

using TestSupport::execAll;

// Gives the first column of the first row. A failed statement or an empty result gives a marker
// text that is not null, so a test expecting NULL can't pass merely because the row is missing.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0);
}

// Describes the columns as strings of name, type, NOT NULL flag and default, such as "kkt_uuid
// TEXT 1 -". Sorting by name keeps column order out of comparisons. The dash replaces a missing
// default, since joining with NULL would make the whole string NULL.
QStringList columns(QSqlDatabase db, const QString &table)
{
    QStringList result;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || IFNULL(dflt_value, '-') "
                              "FROM pragma_table_info('%1') ORDER BY name")
                   .arg(table));
    while (query.next())
        result.append(query.value(0).toString());
    return result;
}

// Maps the step name in a data row to a new migration object. The caller dereferences the result
// directly, so a row with another step needs its own branch here.
std::unique_ptr<IMigration> makeStep(const QString &name)
{
    if (name == QLatin1String("DiscountBirhdayMigration"))
        return std::make_unique<DiscountBirhdayMigration>();
    if (name == QLatin1String("MenuCheckAdultMigration"))
        return std::make_unique<MenuIsAgeRestrictedMigration>();
    if (name == QLatin1String("KktTaskMigration"))
        return std::make_unique<KktTaskMigration>();
    return {};
}

// The table as the step finds it: it has timestamp, but neither created_at nor kkt_uuid.
const QString kFirstKktTask = QStringLiteral(
    "CREATE TABLE kkt_task (uuid TEXT PRIMARY KEY,timestamp INTEGER NOT NULL,kkt_name TEXT NOT NULL,"
    "kkt_fiskalnumber TEXT NOT NULL,name TEXT NOT NULL,body TEXT NOT NULL,answer TEXT DEFAULT '{}',error_code INTEGER,"
    "error_message TEXT,is_completed NUMERIC NOT NULL,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)");

} // namespace

class TestMigrationSteps : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        // The time conversion reports every table it does not find; these tests hold only a few.
        setLogSink([](const QString &, const QString &, const QString &, int, int) {});
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        m_db.setDatabaseName(m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1String(".db")));
        QVERIFY(m_db.open());
    }

    void cleanup()
    {
        m_db.close();
        // removeDatabase expects that no QSqlDatabase copy still holds the connection, so the
        // member is cleared first. The next init then registers the same name again.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        // Data rows of one function share a file name, so a file left behind would make the next
        // row's CREATE TABLE fail.
        QFile::remove(m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1String(".db")));
    }

    void stepMeetingItsOwnWorkSucceedsAndKeepsData_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QVariant>("expected");

        // Two of the three columns exist, so the step has to add just bonus_expired_days. The
        // stored 500 and 3 must survive, and the new column is NULL, which the query shows as
        // none.
        QTest::newRow("birthday columns after a partial run")
            << QStringLiteral("DiscountBirhdayMigration")
            << QStringList{QStringLiteral("CREATE TABLE discount (id INTEGER, name TEXT, birthday_bonus INTEGER, "
                                          "birthday_before_days INTEGER)"),
                           QStringLiteral("INSERT INTO discount VALUES (1, 'Birthday', 500, 3)")}
            << QStringLiteral("SELECT birthday_bonus || '/' || birthday_before_days || '/' || "
                              "IFNULL(bonus_expired_days, 'none') FROM discount")
            << QVariant(QStringLiteral("500/3/none"));
        QTest::newRow("age flag already on the menu")
            << QStringLiteral("MenuCheckAdultMigration")
            << QStringList{QStringLiteral("CREATE TABLE menu (id INTEGER, name TEXT, is_age_restricted BOOLEAN DEFAULT 0)"),
                           QStringLiteral("INSERT INTO menu VALUES (1, 'Beer', 1)")}
            << QStringLiteral("SELECT is_age_restricted FROM menu WHERE id = 1") << QVariant(1);
        // The timestamp 1714558830 has to reappear in created_at. kkt_uuid comes out as an empty
        // string, hence the two slashes in a row; a NULL there would make the whole joined text
        // NULL.
        QTest::newRow("fiscal tasks with commands in them")
            << QStringLiteral("KktTaskMigration")
            << QStringList{kFirstKktTask,
                           QStringLiteral("INSERT INTO kkt_task (uuid, timestamp, kkt_name, kkt_fiskalnumber, name, body, "
                                          "is_completed) VALUES ('k1', 1714558830, 'KKT', '0001', 'sell', '{\"a\":1}', 1)")}
            << QStringLiteral("SELECT uuid || '/' || kkt_uuid || '/' || created_at || '/' || body || '/' || answer "
                              "FROM kkt_task")
            << QVariant(QStringLiteral("k1//1714558830/{\"a\":1}/{}"));
    }

    void stepMeetingItsOwnWorkSucceedsAndKeepsData()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, setup);
        QFETCH(QString, check);
        QFETCH(QVariant, expected);
        QVERIFY(execAll(m_db, setup));
        const auto migration = makeStep(step);
        QCOMPARE(migration->name(), step);

        QVERIFY(migration->up(m_db));
        // Compared as text, because the driver's integer type need not match the one in the data
        // row.
        QCOMPARE(scalar(m_db, check).toString(), expected.toString());
        // A second run, as after a start that failed later on, finds nothing left to do.
        QVERIFY(migration->up(m_db));
        QCOMPARE(scalar(m_db, check).toString(), expected.toString());
    }

    void fiscalTaskTableGetsTheSameFormWithAndWithoutRows()
    {
        KktTaskMigration step;
        QVERIFY(execAll(m_db, {kFirstKktTask}));
        QVERIFY(step.up(m_db));
        const QStringList emptyForm = columns(m_db, QStringLiteral("kkt_task"));

        // The table is put back in its old form, this time with a row, so the second call to up
        // does the full conversion again and its schema can be held against the one from the empty
        // table.
        QVERIFY(execAll(m_db, {QStringLiteral("DROP TABLE kkt_task"), kFirstKktTask,
                               QStringLiteral("INSERT INTO kkt_task (uuid, timestamp, kkt_name, kkt_fiskalnumber, name, "
                                              "body, is_completed) VALUES ('k1', 1, 'KKT', '0001', 'sell', '{}', 0)")}));
        QVERIFY(step.up(m_db));
        QCOMPARE(columns(m_db, QStringLiteral("kkt_task")), emptyForm);
        // Equal lists would also come from a step that did nothing, so the new form is checked by
        // itself: kkt_uuid is there, NOT NULL and without a default, and timestamp is gone.
        QVERIFY(emptyForm.contains(QStringLiteral("kkt_uuid TEXT 1 -")));
        QVERIFY(!emptyForm.join(u',').contains(QStringLiteral("timestamp")));
    }

    void journalKeepsOneRowPerEntryWithItsUnsentState()
    {
        // The rows get ids 1 to 6: a pair with uuid a that disagrees on is_sync, two different
        // entries with a blank uuid, and an identical pair with uuid b.
        QVERIFY(execAll(m_db, {QStringLiteral("CREATE TABLE sync (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL, "
                                              "entity_uuid TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL, "
                                              "is_sync NUMERIC NOT NULL, updated_by INTEGER, updated_at INTEGER)"),
                               QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync) VALUES "
                                              "('a', 'o1', 'order', '{}', 1), ('a', 'o1', 'order', '{}', 0), "
                                              "('', 'o2', 'order', '{}', 1), ('', 'o3', 'order', '{}', 1), "
                                              "('b', 'o4', 'order', '{}', 1), ('b', 'o4', 'order', '{}', 1)")}));
        SyncJournalMigration step;
        QVERIFY(step.up(m_db));
        // Of ids 1 and 2 the lower one stays but takes is_sync 0 from the other, so an entry with
        // an unsent copy still counts as unsent.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT group_concat(id || ':' || is_sync) FROM sync WHERE uuid = 'a'")).toString(),
                 QStringLiteral("1:0"));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sync WHERE uuid = 'b'")).toInt(), 1);
        // Blank uuids don't make rows duplicates of each other: o2 and o3 both stay and get
        // different uuids of 32 characters.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(DISTINCT uuid) FROM sync WHERE entity_uuid IN ('o2', 'o3') "
                                             "AND length(uuid) = 32")).toInt(),
                 2);
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'sync' "
                                             "AND name IN ('sync_uuid', 'sync_unsent', 'sync_entity_uuid')")).toInt(),
                 3);
        QVERIFY(columns(m_db, QStringLiteral("sync")).contains(QStringLiteral("master_seq INTEGER 0 -")));
        // Running again changes nothing and still succeeds.
        QVERIFY(step.up(m_db));
        // One row for a, one for b and the two formerly blank ones make 4.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 4);
    }

    // Table and column both steer the conversion: shift holds seconds and docs_in_box
    // milliseconds, and closed_at may be without a time while updated_at may not.
    void timesBecomeIsoText_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("converted");

        const QVariant null;
        QTest::newRow("seconds") << "shift" << "created_at" << QVariant(1714558830) << QVariant("2024-05-01T10:20:30.000Z");
        // This column is declared TEXT, so SQLite keeps the bound number as a string of digits,
        // and the step has to convert that as well. The last three digits become the fraction
        // .123.
        QTest::newRow("milliseconds") << "docs_in_box" << "created_at" << QVariant(1714558830123LL)
                                      << QVariant("2024-05-01T10:20:30.123Z");
        QTest::newRow("zero where a time is required") << "shift" << "updated_at" << QVariant(0)
                                                       << QVariant("1970-01-01T00:00:00.000Z");
        // The same 0 as in the row above, but here the column allows no time, so it becomes NULL
        // instead of the start of the epoch.
        QTest::newRow("zero where no time is allowed") << "shift" << "closed_at" << QVariant(0) << null;
        QTest::newRow("negative where no time is allowed") << "shift" << "closed_at" << QVariant(-5) << null;
        // SQLite leaves text that is no number unchanged even in an INTEGER column, so this is
        // also what a repeated run would meet.
        QTest::newRow("already text") << "shift" << "created_at" << QVariant("2024-05-01T10:20:30.123Z")
                                      << QVariant("2024-05-01T10:20:30.123Z");
        QTest::newRow("null stays null") << "shift" << "created_at" << null << null;
    }

    void timesBecomeIsoText()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, converted);
        QVERIFY(execAll(m_db, {QStringLiteral("CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at INTEGER)"),
                               QStringLiteral("CREATE TABLE shift (uuid TEXT, created_at INTEGER, updated_at INTEGER, "
                                              "closed_at INTEGER)"),
                               QStringLiteral("CREATE TABLE docs_in_box (uuid TEXT, created_at TEXT, updated_at TEXT, "
                                              "deleted_at INTEGER)")}));
        QSqlQuery insert(m_db);
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 (uuid, %2) VALUES ('x', ?)").arg(table, column)));
        insert.addBindValue(stored);
        QVERIFY(insert.exec());

        UpdatedTimeMigration step;
        QVERIFY(step.up(m_db));
        const QVariant value = scalar(m_db, QStringLiteral("SELECT %1 FROM %2").arg(column, table));
        // NULL is tested by itself, because toString would make it equal to an empty string.
        if (converted.isNull())
            QVERIFY2(value.isNull(), qPrintable(value.toString()));
        else
            QCOMPARE(value.toString(), converted.toString());
    }

    // Up and down have to use the same unit for a table: config returns to seconds, docs_in_box to
    // milliseconds with the final 123 intact. The last_update entry keeps a time in value, so that
    // column is converted along with updated_at.
    void timesGoBackToEpochNumbersAndLastUpdateFollows()
    {
        QVERIFY(execAll(m_db, {QStringLiteral("CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at INTEGER)"),
                               QStringLiteral("CREATE TABLE docs_in_box (uuid TEXT, created_at TEXT, updated_at TEXT, deleted_at INTEGER)"),
                               QStringLiteral("INSERT INTO config VALUES ('last_update', '1714558830', 1714558830)"),
                               QStringLiteral("INSERT INTO docs_in_box VALUES ('d1', 1714558830123, 1714558830000, NULL)")}));
        UpdatedTimeMigration step;
        QVERIFY(step.up(m_db));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT value FROM config")).toString(), QStringLiteral("2024-05-01T10:20:30.000Z"));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT updated_at FROM config")).toString(),
                 QStringLiteral("2024-05-01T10:20:30.000Z"));

        QVERIFY(step.down(m_db));
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT value FROM config")).toLongLong(), 1714558830LL);
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT created_at FROM docs_in_box")).toLongLong(), 1714558830123LL);
        QVERIFY(scalar(m_db, QStringLiteral("SELECT deleted_at FROM docs_in_box")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestMigrationSteps)
#include "tst_migrationsteps.moc"
