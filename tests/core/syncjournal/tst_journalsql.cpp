/*
 * Tests the SQL helpers of the journal directly against a SQLite file in a temporary directory:
 * binding JSON values, finding a table's key column, caching schemas, spotting duplicate devices,
 * recording and confirming changes, and writing rows as JSON text. The tables are created once and
 * shared, so each test clears the rows it needs or drops the tables it adds. The schema cache
 * lives outside the test object and is emptied before every test function and data row. It notices
 * a changed database only when checkSchemaCache() is called.
 */
#include "services/syncdb/local/journalsql.h"
#include "services/syncdb/local/tablerowtexts.h"
#include "services/syncdb/local/tableschema.h"
#include "shared/exceptions/dbexception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace LocalSync;

namespace {

// updated_at is declared INTEGER, yet recordChangeOnce() reads an ISO time back from it: SQLite
// keeps text that does not look like a number as text in such a column.
const char *kSyncDdl =
    "CREATE TABLE IF NOT EXISTS sync (id INTEGER PRIMARY KEY AUTOINCREMENT,uuid TEXT NOT NULL,"
    "entity_uuid TEXT NOT NULL,name TEXT NOT NULL,body TEXT NOT NULL,is_sync NUMERIC NOT NULL,"
    "updated_by INTEGER,updated_at INTEGER,origin TEXT,master_seq INTEGER,upload_error TEXT)";

} // namespace

class TestJournalSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void jsonToSqlValue_data();
    void jsonToSqlValue();
    void tableSchemaKeys_data();
    void tableSchemaKeys();
    void tableSchemaOfMissingTableIsNotCached();
    void tableSchemaForgottenWhenDatabaseChanges();
    void deviceTaken_data();
    void deviceTaken();
    void writeBarrierLeavesOpenTransaction();
    void recordChangeOnce();
    void compactRowTextIsTheDocumentsText();
    void confirmOwnChangeOnly();

private:
    void exec(const QString &sql);

    // Holds both database files and removes them when the test object is destroyed, after
    // cleanupTestCase() has closed the connection.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

void TestJournalSql::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = QSqlDatabase::addDatabase("QSQLITE", "journalsql");
    m_db.setDatabaseName(m_dir.filePath("point.db"));
    QVERIFY(m_db.open());
    exec(kSyncDdl);
    // With this index a second row for the same change uuid cannot exist, whatever the statement
    // that writes it does.
    exec("CREATE UNIQUE INDEX sync_uuid ON sync(uuid)");
    exec("CREATE TABLE kkt (id INTEGER PRIMARY KEY, uuid TEXT UNIQUE, name TEXT, legal_entity_id INTEGER,"
         " terminal_user_id INTEGER, deleted_at TEXT)");
    exec("CREATE TABLE printer (uuid TEXT PRIMARY KEY, name TEXT, terminal_user_id INTEGER, deleted_at TEXT)");
    exec("CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT, updated_at TEXT)");
    // This table and the next three exist only for tableSchemaKeys(), one for each way a key may
    // be chosen or rejected.
    exec("CREATE TABLE pair (a TEXT, b TEXT, UNIQUE(a, b))");
    exec("CREATE TABLE both_keys (id INTEGER UNIQUE, uuid TEXT UNIQUE)");
    exec("CREATE TABLE capital (UUID TEXT UNIQUE)");
    exec("CREATE TABLE by_id (id INTEGER PRIMARY KEY, name TEXT)");
}

// Without this a schema read by one test would answer for a later one that creates or alters a
// table of the same name.
void TestJournalSql::init()
{
    clearSchemaCache();
}

void TestJournalSql::cleanupTestCase()
{
    m_db.close();
    // removeDatabase() warns about a connection still in use as long as a QSqlDatabase handle
    // refers to it, so the member is emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase("journalsql");
}

// A failed check returns from this helper only: the test is marked as failed, but the caller runs
// on.
void TestJournalSql::exec(const QString &sql)
{
    QSqlQuery query(m_db);
    QVERIFY2(query.exec(sql), qPrintable(sql));
}

void TestJournalSql::jsonToSqlValue_data()
{
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QVariant>("sql");
    // JSON has one number type, so a double without a fraction is bound as an integer, provided it
    // lies below the limit tested next.
    QTest::newRow("whole double is an integer") << QJsonValue(2.0) << QVariant(qint64(2));
    QTest::newRow("fraction") << QJsonValue(2.5) << QVariant(2.5);
    QTest::newRow("negative") << QJsonValue(-123) << QVariant(qint64(-123));
    // The limit is 9e15, a little under 2^53 = 9007199254740992, so each whole number below it is
    // held exactly by a double.
    QTest::newRow("just below the limit") << QJsonValue(8999999999999999.0) << QVariant(qint64(8999999999999999));
    QTest::newRow("limit is a double") << QJsonValue(9e15) << QVariant(9e15);
    QTest::newRow("beyond the limit") << QJsonValue(1e16) << QVariant(1e16);
    // Read from JSON text, a whole number is held as the integer it was written as: past 2^53, where
    // a double no longer holds every whole number, it is bound as that integer.
    const QJsonArray read =
        QJsonDocument::fromJson("[9000000000000000, 9007199254740995, 9223372036854774809, -9223372036854775808, 1e16, 1e19]")
            .array();
    // Exactly at the limit, a number read from text is still bound as a double, just like the
    // QJsonValue(9e15) above.
    QTest::newRow("the limit read from text") << read.at(0) << QVariant(9e15);
    // 2^53 + 3 = 9007199254740995 has no double of its own, the neighbours being ...994 and
    // ...996; a detour through double would change the id.
    QTest::newRow("2^53 + 3 read from text") << read.at(1) << QVariant(Q_INT64_C(9007199254740995));
    QTest::newRow("an id near 2^63 read from text") << read.at(2) << QVariant(Q_INT64_C(9223372036854774809));
    QTest::newRow("-2^63 read from text") << read.at(3) << QVariant(std::numeric_limits<qint64>::min());
    // Read from text, 1e16 is an integer, while the QJsonValue(1e16) made from a double above
    // stays a double.
    QTest::newRow("a whole exponent read from text") << read.at(4) << QVariant(Q_INT64_C(10000000000000000));
    // 1e19 is greater than the qint64 maximum of about 9.22e18, so only a double is left.
    QTest::newRow("past 64 bits read from text") << read.at(5) << QVariant(1e19);
    QTest::newRow("true") << QJsonValue(true) << QVariant(qint64(1));
    QTest::newRow("false") << QJsonValue(false) << QVariant(qint64(0));
    QTest::newRow("text") << QJsonValue("a'b") << QVariant(QStringLiteral("a'b"));
    // Arrays and objects are stored as compact JSON text.
    QTest::newRow("empty array") << QJsonValue(QJsonArray()) << QVariant(QStringLiteral("[]"));
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << QVariant(QStringLiteral("{\"a\":1}"));
    // Null and missing both give an invalid QVariant, which binds as NULL.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QVariant();
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QVariant();
}

void TestJournalSql::jsonToSqlValue()
{
    QFETCH(QJsonValue, json);
    QFETCH(QVariant, sql);
    // Qualified because the test function of the same name hides the free one inside this class.
    const QVariant value = LocalSync::jsonToSqlValue(json);
    // Comparing the values alone would not do: QVariant converts between number types, so 2 and
    // 2.0 count as equal.
    QCOMPARE(value.metaType(), sql.metaType());
    QCOMPARE(value, sql);
}

void TestJournalSql::tableSchemaKeys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<int>("columns");
    // Both columns are unique on their own; uuid is preferred although id is declared first.
    QTest::newRow("uuid beats id") << "both_keys" << "uuid" << 2;
    QTest::newRow("text primary key") << "config" << "key" << 3;
    // An INTEGER PRIMARY KEY is SQLite's rowid itself and has no index of its own. Such a table is
    // expected to have an empty keyColumn.
    QTest::newRow("rowid primary key is no key") << "by_id" << "" << 2;
    // Neither a nor b is unique alone, so neither can identify a row.
    QTest::newRow("two-column unique index") << "pair" << "" << 2;
    QTest::newRow("capital UUID is no candidate") << "capital" << "" << 1;
    QTest::newRow("uuid with an integer id") << "kkt" << "uuid" << 6;
    // Quotes and backticks must be taken as part of the name. No table is called that, so the
    // schema comes back with no columns.
    QTest::newRow("quote in the name") << "kkt' OR '1'='1" << "" << 0;
    QTest::newRow("backtick in the name") << "kkt`; DROP TABLE kkt; --" << "" << 0;
}

void TestJournalSql::tableSchemaKeys()
{
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(int, columns);
    const TableSchema schema = tableSchema(m_db, table);
    QCOMPARE(schema.keyColumn, keyColumn);
    QCOMPARE(schema.columns.size(), columns);
    // Asked a second time, where the answer may come from the cache, and it has to be the same.
    QCOMPARE(tableSchema(m_db, table).keyColumn, keyColumn);
    // Also shows that kkt survived the name with DROP TABLE in it.
    QVERIFY(tableSchema(m_db, "kkt").columns.contains("legal_entity_id"));
}

void TestJournalSql::tableSchemaOfMissingTableIsNotCached()
{
    // If this empty answer were remembered, the table created on the next line would stay unknown.
    QVERIFY(tableSchema(m_db, "late").columns.isEmpty());
    exec("CREATE TABLE late (uuid TEXT PRIMARY KEY, x INTEGER)");
    QCOMPARE(tableSchema(m_db, "late").keyColumn, QStringLiteral("uuid"));
    exec("DROP TABLE late");
}

void TestJournalSql::tableSchemaForgottenWhenDatabaseChanges()
{
    exec("CREATE TABLE reborn (uuid TEXT PRIMARY KEY, a INTEGER)");
    // Ties the cache to the current state of the database before anything is read into it.
    checkSchemaCache(m_db);
    QCOMPARE(tableSchema(m_db, "reborn").columns.size(), 2);

    // The same database with an unchanged schema keeps what was read.
    checkSchemaCache(m_db);
    // No check follows the ALTER, so the cached answer still has two columns. Code that changes a
    // schema must have the cache checked before relying on tableSchema() again.
    exec("ALTER TABLE reborn ADD COLUMN b INTEGER");
    QCOMPARE(tableSchema(m_db, "reborn").columns.size(), 2);

    // Reopened on a changed schema, the table is read again.
    m_db.close();
    QVERIFY(m_db.open());
    checkSchemaCache(m_db);
    QCOMPARE(tableSchema(m_db, "reborn").columns.size(), 3);

    // Another database file behind the connection.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "journalsql-other");
    other.setDatabaseName(m_dir.filePath("other.db"));
    QVERIFY(other.open());
    QSqlQuery(other).exec("CREATE TABLE reborn (uuid TEXT PRIMARY KEY)");
    // The other file has a table of the same name with one column; without this check the three
    // columns cached from the first file could be returned for it.
    checkSchemaCache(other);
    QCOMPARE(tableSchema(other, "reborn").columns.size(), 1);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("journalsql-other");
    exec("DROP TABLE reborn");
}

// The stored rows are 'Main KKT' (legal entity 3), the deleted 'Old KKT' and the printer 'bar',
// all of user 7. A new device is taken when a live row of the same user matches by name or, for
// kkt, by legal entity.
void TestJournalSql::deviceTaken_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same name, other case and spaces")
        << "kkt" << QJsonObject{{"uuid", "new"}, {"name", "  main KKT "}} << 7 << true;
    QTest::newRow("same legal entity") << "kkt" << QJsonObject{{"uuid", "new"}, {"name", "x"}, {"legal_entity_id", 3}}
                                       << 7 << true;
    // An empty name and a legal entity of 0 mean "not given" and must match nothing.
    QTest::newRow("nothing to compare")
        << "kkt" << QJsonObject{{"uuid", "new"}, {"name", ""}, {"legal_entity_id", 0}} << 7 << false;
    // A row does not compete with itself: k1 is left out by its uuid.
    QTest::newRow("the same row") << "kkt" << QJsonObject{{"uuid", "k1"}, {"name", "Main KKT"}} << 7 << false;
    QTest::newRow("deleted rows do not count")
        << "kkt" << QJsonObject{{"uuid", "new"}, {"name", "Old KKT"}} << 7 << false;
    QTest::newRow("other user's row") << "kkt" << QJsonObject{{"uuid", "new"}, {"name", "Main KKT"}} << 8 << false;
    // The printer table has no legal_entity_id column, so the 3 in the body is ignored and only
    // the name "x" is compared.
    QTest::newRow("printers compare names only")
        << "printer" << QJsonObject{{"uuid", "new"}, {"name", "x"}, {"legal_entity_id", 3}} << 7 << false;
    QTest::newRow("printer name") << "printer" << QJsonObject{{"uuid", "new"}, {"name", "BAR"}} << 7 << true;
}

void TestJournalSql::deviceTaken()
{
    QFETCH(QString, table);
    QFETCH(QJsonObject, row);
    QFETCH(int, user);
    QFETCH(bool, taken);

    // Set up again for each data row, so no case depends on the one before it.
    exec("DELETE FROM kkt");
    exec("DELETE FROM printer");
    exec("INSERT INTO kkt (uuid, name, legal_entity_id, terminal_user_id) VALUES ('k1', 'Main KKT', 3, 7)");
    exec("INSERT INTO kkt (uuid, name, legal_entity_id, terminal_user_id, deleted_at)"
         " VALUES ('k2', 'Old KKT', 4, 7, '2026-01-01T00:00:00.000Z')");
    exec("INSERT INTO printer (uuid, name, terminal_user_id) VALUES ('p1', 'bar', 7)");
    QCOMPARE(isDeviceTaken(m_db, table, tableSchema(m_db, table), row, user), taken);
}

void TestJournalSql::writeBarrierLeavesOpenTransaction()
{
    exec("CREATE TABLE IF NOT EXISTS scratch (x INTEGER)");
    QVERIFY(m_db.transaction());
    exec("INSERT INTO scratch VALUES (1)");
    // Called inside an open transaction, the barrier must neither commit nor end it. A commit here
    // would keep the scratch row, and the count after the rollback would be 1.
    writeBarrier(m_db);
    QVERIFY(m_db.rollback());
    QSqlQuery count(m_db);
    QVERIFY(count.exec("SELECT COUNT(*) FROM scratch") && count.next());
    QCOMPARE(count.value(0).toInt(), 0);
    writeBarrier(m_db); // outside a transaction it begins and commits at once
    // SQLite refuses to begin a transaction within another, so success here proves that the
    // barrier left none open.
    QVERIFY(m_db.transaction());
    QVERIFY(m_db.commit());
}

void TestJournalSql::recordChangeOnce()
{
    exec("DELETE FROM sync");
    Change change;
    // updated_at is left unset; it is written as the start of the Unix epoch, as checked below.
    change.table = "order";
    change.updated_by = 5;
    const QJsonObject body{{"uuid", "o1"}, {"comment", "it's"}};

    // One prepared statement run again: the repeat still reads as a repeat.
    JournalStatements statements(m_db);
    const qint64 id = recordChange(statements, "c1", QString(), "o1", change, body, false);
    QVERIFY(id > 0);
    // A repeated uuid returns 0 instead of a row id. Its different origin and its true flag must
    // not reach the stored row, which the checks of is_sync and origin below confirm.
    QCOMPARE(recordChange(statements, "c1", "wt-peer", "o1", change, body, true), qint64(0));

    QSqlQuery row(m_db);
    QVERIFY(row.exec("SELECT id, name, body, is_sync, updated_by, updated_at, origin IS NULL FROM sync"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toLongLong(), id);
    QCOMPARE(row.value(1).toString(), QStringLiteral("order"));
    // QJsonObject keeps its keys sorted, so comment comes before uuid in the text.
    QCOMPARE(row.value(2).toString(), QStringLiteral("{\"comment\":\"it's\",\"uuid\":\"o1\"}"));
    QCOMPARE(row.value(3).toInt(), 0);
    QCOMPARE(row.value(4).toInt(), 5);
    QCOMPARE(row.value(5).toString(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    // An empty origin is stored as NULL, not as an empty text; confirmOwnChangeOnly() shows that
    // origin decides whose change it is.
    QCOMPARE(row.value(6).toInt(), 1);
    QVERIFY(!row.next());

    // Nothing in a statement is taken as SQL: a failing one reports the database's error.
    QVERIFY_THROWS_EXCEPTION(DBException, runStatement(m_db, "SELECT * FROM no_such_table", {}));
}

// Only a change recorded without an origin can be confirmed. The one from "wt-peer" returns false
// and keeps a NULL master_seq, and an empty uuid confirms nothing.
void TestJournalSql::confirmOwnChangeOnly()
{
    exec("DELETE FROM sync");
    Change change;
    change.table = "order";
    JournalStatements statements(m_db);
    recordChange(statements, "own", QString(), "o1", change, {}, false);
    recordChange(statements, "theirs", "wt-peer", "o1", change, {}, false);

    // The seq of the incoming change is what ends up in master_seq of the own row.
    change.seq = 41;
    change.uuid = "own";
    QVERIFY(confirmOwnChange(statements, change));
    change.uuid = "theirs";
    QVERIFY(!confirmOwnChange(statements, change));
    change.uuid.clear();
    QVERIFY(!confirmOwnChange(statements, change));

    QSqlQuery rows(m_db);
    QVERIFY(rows.exec("SELECT uuid, master_seq FROM sync ORDER BY id"));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(1).toLongLong(), qint64(41));
    QVERIFY(rows.next());
    QVERIFY(rows.isNull(1));
}

// The snapshot writes rows as text straight from SQLite without building their objects: the text must be
// the document's of the row the Qt driver reads, byte for byte, for every kind of value: each character of
// the basic plane on its own, pairs, escapes, NULL, numbers with and without fraction, large integers,
// blobs, and stored bytes that are no UTF-8.
void TestJournalSql::compactRowTextIsTheDocumentsText()
{
    // The column "a b" has a space in its name, so it works only where names are quoted and looked
    // up whole.
    exec("CREATE TABLE texts (id INTEGER, t TEXT, r REAL, b BLOB, \"a b\" TEXT)");
    // One transaction for more than 63000 inserts; committing each on its own would make the test
    // very slow.
    QVERIFY(m_db.transaction());
    QSqlQuery insert(m_db);
    QVERIFY(insert.prepare("INSERT INTO texts (id, t, r, b, \"a b\") VALUES (?, ?, ?, ?, ?)"));
    const auto add = [&](const QVariant &id, const QVariant &text, const QVariant &real, const QVariant &blob) {
        insert.addBindValue(id);
        insert.addBindValue(text);
        insert.addBindValue(real);
        insert.addBindValue(blob);
        insert.addBindValue(QStringLiteral("x"));
        QVERIFY(insert.exec());
    };
    // The counter is 16 bits wide: after 0xFFFF it wraps to 0, which ends the loop. U+0000 is left
    // out.
    for (char16_t u = 1; u != 0; ++u) {
        // A surrogate is no character by itself; pairs and a lone one are covered by the texts
        // below.
        if (!QChar::isSurrogate(u))
            add(qint64(u), QString(QChar(u)), QVariant(), QVariant());
    }
    const QList<QString> texts{QString(), QStringLiteral(""), QStringLiteral("Стол \"12\" \\ окно\n\tзал"),
                               QString::fromUtf8("\xF0\x9F\x98\x80 и \xF0\x9F\x8D\xBA"), QString(QChar(0xD83D)) + u'a',
                               QStringLiteral("\x7f\u2028\u2029\ufeff\uffff")};
    const QList<QVariant> reals{QVariant(), 0.1, 2.0, -0.0, 1e300, -123456.789, 3.0e-7};
    const QList<QVariant> ids{QVariant(), qint64(-1), qint64(9007199254740993LL), qint64(-9223372036854775807LL)};
    // Values are combined by index, with the shorter id list starting over: text 5 gets id -1,
    // -123456.789 and, being odd, the blob. The blob's length is given because it begins with a
    // zero byte; its eighth byte is the literal's terminating zero.
    for (qsizetype i = 0; i < texts.size(); ++i)
        add(ids.value(i % ids.size()), texts.at(i), reals.value(i % reals.size()),
            i % 2 ? QVariant(QByteArray("\x00\xff\"\\bin", 8)) : QVariant());
    // Covers the last number too, 3.0e-7, which the loop over six texts does not reach.
    for (qsizetype i = 0; i < reals.size(); ++i)
        add(QVariant(), QVariant(), reals.at(i), QVariant());
    // Bytes stored as text that are no UTF-8, or UTF-8 of what UTF-16 cannot hold: overlong forms,
    // encoded surrogates, values above U+10FFFF, cut short, stray continuation bytes; and empty texts
    // and blobs.
    for (const char *hex : {"C080", "EDA080", "F4908080", "E282", "80", "61FF62", "F09F98", "C3A9E282AC", ""})
        exec(QStringLiteral("INSERT INTO texts (t, b) VALUES (CAST(x'%1' AS TEXT), x'%1')").arg(QLatin1String(hex)));
    QVERIFY(m_db.commit());

    QSqlQuery query(m_db);
    // This query and the TableRowTexts below read the same table in step, so rows are matched by
    // position alone; nothing may write to the table in between.
    QVERIFY(query.exec("SELECT * FROM texts"));
    const RowColumns columns(query);
    TableRowTexts read(m_db, QStringLiteral("texts"));
    int rows = 0;
    while (query.next()) {
        ++rows;
        QVERIFY(read.next());
        // The reference text: the row as the Qt driver reads it, turned into an object and printed
        // compactly.
        const QByteArray expected = QJsonDocument(columns.rowToJson(query)).toJson(QJsonDocument::Compact);
        const QByteArray written = read.text();
        // Compared by hand so that a failure names the row and shows both texts in full.
        if (written != expected)
            QFAIL(qPrintable(QStringLiteral("row %1: %2 instead of %3")
                                 .arg(rows)
                                 .arg(QString::fromUtf8(written), QString::fromUtf8(expected))));
        // In the nine rows inserted from hex the column is NULL, which has to read as an empty
        // text.
        QCOMPARE(read.value(QStringLiteral("a b")), query.value(QStringLiteral("a b")).toString());
    }
    // Both readers must end on the same row.
    QVERIFY(!read.next());
    // 65535 characters without the 2048 surrogates make 63487 rows; 6 texts, 7 numbers and 9 hex
    // strings bring it to 63509. Adjust the sum when a list above changes.
    QCOMPARE(rows, 0xFFFF - 0x800 + 6 + 7 + 9);
}

QTEST_GUILESS_MAIN(TestJournalSql)
#include "tst_journalsql.moc"
