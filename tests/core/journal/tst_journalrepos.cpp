/*
 * Runs the repositories against a journal database and compares the rows they leave, or the
 * records they return, with what was put in. A test creates its JournalDb before its first
 * statement, seeds rows through SQL or a repository, waits for the returned future so that the
 * write has ended, and reads the tables back with plain SQL. Quotes, place markers and non-ASCII
 * letters run through the data to show that text reaches the tables unchanged. The order is
 * journal rows, settings, tasks, devices and finally rotation.
 */
#include "journaldb.h"

#include "models/entity/kkttask.h"
#include "repos/devicerepo.h"
#include "repos/envrepo.h"
#include "repos/rotationrepo.h"
#include "repos/syncrepo.h"
#include "repos/taskrepo.h"
#include "shared/exceptions/dbexception.h"
#include "shared/pooltask.h"
#include "shared/sql/sqlvalues.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// Builds a journal row and leaves its time, author and delivered flag at the defaults of Sync,
// which the untimed case below relies on. The body repeats the entity uuid, so a quote in the uuid
// has to survive in the stored JSON as well.
Sync change(const QString &uuid, const QString &table, const QString &entity)
{
    Sync row;
    row.uuid = uuid;
    row.name = table;
    row.entity_uuid = entity;
    row.body = QJsonObject{{QStringLiteral("uuid"), entity}};
    return row;
}

// Returns the first column as text in the order the query yields it, so a caller comparing
// different values needs an ORDER BY. NULL comes back as an empty string and can't be told from
// empty text here.
QStringList column(const QString &sql)
{
    QSqlQuery query = JournalDb::exec(sql);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// A device record of the scanner table, mapped by hand as the device records are.
class Scanner : public SyncEntity
{
public:
    QString tableName() const override { return table; }
    void fromSqlQuery(const QSqlQuery &) override {}
    bool isValid() const override { return !m_uuid.isEmpty(); }
    // Must name the same fields in the same order as sqlValues, because the two are joined by
    // position.
    QStringList columns() const override
    {
        return {QStringLiteral("uuid"), QStringLiteral("name"), QStringLiteral("terminal_user_id")};
    }
    QString sqlValues() const override
    {
        // The uuid is escaped inside quotes written here, while the name's helper supplies its own
        // quotes. Passing the values in one arg call fills the markers in a single pass, so a %1
        // inside the name stays text; chained calls would replace it.
        return QStringLiteral("('%1',%2,%3)").arg(sqlEscape(m_uuid), sqlQuoteOrNull(name), sqlNumberOrNull(userId));
    }
    QJsonObject toJson() const override { return {}; }
    void fromJson(const QJsonObject &) override {}

    // Can be changed so that a test can aim the record at a table the repository must refuse.
    QString table = QStringLiteral("scanner");
    QString name;
    int userId = 0;
};

} // namespace

class TestJournalRepos : public QObject
{
    Q_OBJECT

private slots:
    void syncRecordReadsStoredRows_data();
    void syncRecordReadsStoredRows();
    void journalIdsAndUuids();
    void syncRepoWritesJournalRows_data();
    void syncRepoWritesJournalRows();
    void markingByIdsMarksExactlyThoseRows_data();
    void markingByIdsMarksExactlyThoseRows();
    void deleteOrderWithContentSyncs();
    void envRepoStoresValuesAsGiven_data();
    void envRepoStoresValuesAsGiven();
    void envRepoRefusesNull();
    void taskRepoSelectsQueue();
    void deviceRepoAcceptsOnlyDeviceTables_data();
    void deviceRepoAcceptsOnlyDeviceTables();
    void deviceRepoSelectsByUser();
    void rotationRemovesOldOrdersButKeepsNewestNumbered();
    void rotationPurgesDeletedDevices();
};

void TestJournalRepos::syncRecordReadsStoredRows_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("updatedAt");
    QTest::addColumn<QJsonObject>("expectedBody");
    QTest::addColumn<QDateTime>("expectedTime");
    // The same instant is stored in three forms: ISO text, a number and digits held as text.
    // 1699999999 seconds is 2023-11-14 22:13:19 UTC.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(1699999999, Qt::UTC);
    QTest::newRow("object and ISO time") << QStringLiteral("'{\"a\":1}'") << QStringLiteral("'2023-11-14T22:13:19.000Z'")
                                         << QJsonObject{{QStringLiteral("a"), 1}} << moment;
    QTest::newRow("seconds as a number") << QStringLiteral("'{}'") << QStringLiteral("1699999999") << QJsonObject()
                                         << moment;
    QTest::newRow("seconds as text") << QStringLiteral("'{}'") << QStringLiteral("'1699999999'") << QJsonObject()
                                     << moment;
    // Valid JSON that is no object reads as an empty object, just like text that is no JSON. NULL,
    // 0 and -5 as times give an invalid QDateTime, not a moment in or before 1970.
    QTest::newRow("array body, no time") << QStringLiteral("'[1,2]'") << QStringLiteral("NULL") << QJsonObject()
                                         << QDateTime();
    QTest::newRow("text body, zero time") << QStringLiteral("'not json'") << QStringLiteral("0") << QJsonObject()
                                          << QDateTime();
    QTest::newRow("negative time") << QStringLiteral("'{}'") << QStringLiteral("-5") << QJsonObject() << QDateTime();
}

void TestJournalRepos::syncRecordReadsStoredRows()
{
    QFETCH(QString, body);
    QFETCH(QString, updatedAt);
    QFETCH(QJsonObject, expectedBody);
    QFETCH(QDateTime, expectedTime);
    JournalDb db;
    // The test data are SQL fragments that bring their own quotes, which lets a case insert NULL
    // or a bare number as well as text.
    JournalDb::exec(QStringLiteral("INSERT INTO http_sync (uuid, entity_uuid, name, body, is_sync, updated_at) VALUES "
                                   "('u', 'e', 'orders', %1, 1, %2)")
                        .arg(body, updatedAt));
    QSqlQuery query = JournalDb::exec(QStringLiteral("SELECT * FROM http_sync"));
    QVERIFY(query.next());
    Sync row;
    QVERIFY(!row.isValid());
    row.fromSqlQuery(query);
    QVERIFY(row.isValid());
    // The record names sync as its table even when it was read from http_sync.
    QCOMPARE(row.tableName(), QStringLiteral("sync"));
    QCOMPARE(row.body, expectedBody);
    QCOMPARE(row.updated_at, expectedTime);
    QVERIFY(row.is_sync);
    // An unset time has to be written to JSON as null. Reading that null back must give an invalid
    // time again, which the comparison of the copy confirms.
    QCOMPARE(row.toJson().value(QStringLiteral("updated_at")).isNull(), !expectedTime.isValid());
    Sync copy;
    copy.fromJson(row.toJson());
    QCOMPARE(copy.id, row.id);
    QCOMPARE(copy.updated_at, row.updated_at);
}

void TestJournalRepos::journalIdsAndUuids()
{
    JournalDb db;
    SyncRepo::insert({change(QStringLiteral("a"), QStringLiteral("order"), QStringLiteral("o")),
                      change(QStringLiteral("b"), QStringLiteral("order"), QStringLiteral("o"))})
        .waitForFinished();
    // Rows a and b took ids 1 and 2. With b gone, a plain SQLite rowid would be the largest
    // present plus one, so 2 again; the journal must give c the id 3, as ids are not handed out
    // twice.
    JournalDb::exec(QStringLiteral("DELETE FROM sync WHERE uuid = 'b'"));
    SyncRepo::insert({change(QStringLiteral("c"), QStringLiteral("order"), QStringLiteral("o"))}).waitForFinished();
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT id FROM sync WHERE uuid = 'c'")).toInt(), 3);
    // A change is recorded once; queued documents may repeat.
    QVERIFY(failsWith<DBException>(
        SyncRepo::insert({change(QStringLiteral("a"), QStringLiteral("order"), QStringLiteral("o"))})));
    const Sync document = change(QStringLiteral("d"), QStringLiteral("orders"), QStringLiteral("o"));
    SyncRepo::insertHttpSync({document, document}).waitForFinished();
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM http_sync WHERE uuid = 'd'")).toInt(), 2);
}

void TestJournalRepos::syncRepoWritesJournalRows_data()
{
    QTest::addColumn<bool>("together");
    QTest::newRow("in one call") << true;
    QTest::newRow("one by one") << false;
}

// Rows written in one call and a flow's rows written one at a time are stored alike: values as given,
// an unset text as an empty one, an unset time as NULL.
void TestJournalRepos::syncRepoWritesJournalRows()
{
    QFETCH(bool, together);
    JournalDb db;
    Sync timed = change(QStringLiteral("c'1"), QStringLiteral("order"), QStringLiteral("o'1"));
    // The milliseconds matter: 250 has to appear as .250 in the stored text, followed by Z for
    // UTC.
    timed.updated_at = QDateTime(QDate(2024, 5, 1), QTime(10, 15, 30, 250), Qt::UTC);
    timed.updated_by = -3;
    timed.is_sync = true;
    const Sync untimed = change(QStringLiteral("c2"), QStringLiteral("order"), QString());
    if (together) {
        SyncRepo::insert({timed, untimed}).waitForFinished();
    } else {
        SyncRepo::insert({timed}).waitForFinished();
        SyncRepo::insert({untimed}).waitForFinished();
    }
    // typeof tells empty text from NULL and an integer from digits in text. Joining with || turns
    // the whole string into NULL as soon as one part is NULL, hence the IFNULL around the time.
    QCOMPARE(column(QStringLiteral("SELECT uuid || '|' || entity_uuid || '|' || typeof(entity_uuid) || '|' || "
                                   "IFNULL(updated_at, 'NULL') || '|' || updated_by || '|' || typeof(updated_by) || '|' || "
                                   "is_sync || '|' || body FROM sync ORDER BY id")),
             (QStringList{QStringLiteral("c'1|o'1|text|2024-05-01T10:15:30.250Z|-3|integer|1|{\"uuid\":\"o'1\"}"),
                          QStringLiteral("c2||text|NULL|0|integer|0|{\"uuid\":\"\"}")}));
    // Clears the flag the timed row was inserted with, so that marked rows found below come from
    // synced alone.
    JournalDb::exec(QStringLiteral("UPDATE sync SET is_sync = 0"));

    // A uuid holding a quote marks only itself.
    SyncRepo::insert({change(QStringLiteral("c"), QStringLiteral("order"), QStringLiteral("x"))}).waitForFinished();
    // The row c added just above is what this uuid would match if it were cut off at its quote; it
    // has to stay unmarked.
    SyncRepo::synced({QStringLiteral("c'1")}).waitForFinished();
    QCOMPARE(column(QStringLiteral("SELECT uuid FROM sync WHERE is_sync = 1")), QStringList{QStringLiteral("c'1")});
    // An empty list runs nothing, even on a database without the table.
    JournalDb::exec(QStringLiteral("DROP TABLE sync"));
    // Insert must hand back a future that is already finished. The two calls after it are waited
    // for instead, and waitForFinished rethrows a stored exception, so a statement run against the
    // dropped table would fail the test.
    QVERIFY(SyncRepo::insert({}).isFinished());
    SyncRepo::synced({}).waitForFinished();
    SyncRepo::insertHttpSync({}).waitForFinished();
}

void TestJournalRepos::markingByIdsMarksExactlyThoseRows_data()
{
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("one run") << QList<qint64>{3, 4, 5, 6};
    // Sorted, these ids form the runs 1-2, 4 and 7-9, so 3, 5 and 6 must stay unmarked between
    // them.
    QTest::newRow("runs with gaps, out of order") << QList<qint64>{9, 1, 2, 7, 8, 4};
    QTest::newRow("repeated ids") << QList<qint64>{5, 5, 6, 2, 2};
    QTest::newRow("single rows at both ends") << QList<qint64>{1, 120};
    QList<qint64> scattered;
    // Yields 1, 4, 7 up to 118: forty ids with no two adjacent, so none can share a range.
    for (qint64 id = 1; id <= 120; id += 3)
        scattered.append(id);
    QTest::newRow("more scattered rows than ranges are written for") << scattered;
    // Ids 121 and 500 have no row. They must be passed over without an error while 119 and 120 are
    // marked.
    QTest::newRow("ids past the journal") << QList<qint64>{119, 120, 121, 500};
}

void TestJournalRepos::markingByIdsMarksExactlyThoseRows()
{
    QFETCH(QList<qint64>, ids);
    JournalDb db;
    QList<Sync> rows;
    // The table starts empty, so the row made in step i gets id i, which the expected list depends
    // on.
    for (int i = 1; i <= 120; ++i)
        rows.append(change(QStringLiteral("u%1").arg(i), QStringLiteral("order"), QStringLiteral("o")));
    SyncRepo::insert(rows).waitForFinished();
    SyncRepo::syncedIds(ids).waitForFinished();
    QStringList expected;
    // Walks the journal's ids rather than the given ones, which sorts them, folds repeats and
    // drops ids past the end: 5, 5, 6, 2, 2 becomes 2, 5, 6.
    for (int id = 1; id <= 120; ++id)
        if (ids.contains(id))
            expected.append(QString::number(id));
    QCOMPARE(column(QStringLiteral("SELECT id FROM sync WHERE is_sync = 1 ORDER BY id")), expected);
    // An empty list runs nothing, even on a database without the table.
    JournalDb::exec(QStringLiteral("DROP TABLE sync"));
    SyncRepo::syncedIds({}).waitForFinished();
}

void TestJournalRepos::deleteOrderWithContentSyncs()
{
    JournalDb db;
    // Order o1 owns receipt r1, which owns item i1, which owns tag t1 and recipe change rc1.
    // Receipt r2 and its item i2 hang on another order. The journal rows s1 to s5 follow the first
    // chain, so their removal needs a walk through all these tables.
    JournalDb::exec(QStringLiteral("INSERT INTO receipt (uuid, order_uuid) VALUES ('r1', 'o1'), ('r2', 'other')"));
    JournalDb::exec(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid) VALUES ('i1', 'r1'), ('i2', 'r2')"));
    JournalDb::exec(QStringLiteral("INSERT INTO receipt_item_tag (uuid, receipt_item_uuid) VALUES ('t1', 'i1')"));
    JournalDb::exec(QStringLiteral("INSERT INTO receipt_item_recipe_change (uuid, receipt_item_uuid) VALUES ('rc1', 'i1')"));
    QList<Sync> rows{change(QStringLiteral("s1"), QStringLiteral("order"), QStringLiteral("o1")),
                     change(QStringLiteral("s2"), QStringLiteral("receipt"), QStringLiteral("r1")),
                     change(QStringLiteral("s3"), QStringLiteral("receipt_item"), QStringLiteral("i1")),
                     change(QStringLiteral("s4"), QStringLiteral("receipt_item_tag"), QStringLiteral("t1")),
                     change(QStringLiteral("s5"), QStringLiteral("receipt_item_recipe_change"), QStringLiteral("rc1")),
                     change(QStringLiteral("s6"), QStringLiteral("receipt_item"), QStringLiteral("i2")),
                     change(QStringLiteral("s7"), QStringLiteral("shift"), QStringLiteral("o1")),
                     change(QStringLiteral("s8"), QStringLiteral("order"), QStringLiteral("o1"))};
    // Only s8 is marked delivered. It names the same order as s1, so the flag alone decides that
    // it stays; s7 shares the uuid o1 too, but stays because its table is shift.
    rows.last().is_sync = true;
    SyncRepo::insert(rows).waitForFinished();
    SyncRepo::deleteOrderWithContentSyncs(QStringLiteral("o1")).waitForFinished();
    // Delivered changes, other orders' content and other tables stay.
    QCOMPARE(column(QStringLiteral("SELECT uuid FROM sync ORDER BY id")),
             (QStringList{QStringLiteral("s6"), QStringLiteral("s7"), QStringLiteral("s8")}));
}

void TestJournalRepos::envRepoStoresValuesAsGiven_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("storedAsync");
    QTest::newRow("text") << QVariant(QStringLiteral("a'b %1 — щ")) << QStringLiteral("a'b %1 — щ")
                          << QStringLiteral("a'b %1 — щ");
    QTest::newRow("number") << QVariant(qint64(42)) << QStringLiteral("42") << QStringLiteral("42");
    // The stored text is compact JSON with its keys in sorted order, which is how QJsonObject
    // writes them, and the port remains a number.
    const QVariantMap object{{QStringLiteral("hub"), QStringLiteral("10.0.0.1")}, {QStringLiteral("port"), 3000}};
    QTest::newRow("object") << QVariant::fromValue(QJsonObject::fromVariantMap(object))
                            << QStringLiteral("{\"hub\":\"10.0.0.1\",\"port\":3000}")
                            << QStringLiteral("{\"hub\":\"10.0.0.1\",\"port\":3000}");
}

void TestJournalRepos::envRepoStoresValuesAsGiven()
{
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QFETCH(QString, storedAsync);
    JournalDb db;
    // The key itself holds a quote and a place marker, so it needs the same care in the statement
    // as the value.
    const QString key = QStringLiteral("k'%1");
    // Objects are written through the asynchronous form only. For the other values the key is
    // written twice, and the count of 1 shows that the second write replaced the first row instead
    // of adding one.
    if (value.typeId() != QMetaType::QJsonObject) {
        ENVRepo::insertENV(key, QStringLiteral("old"));
        ENVRepo::insertENV(key, value);
        QCOMPARE(ENVRepo::selectENV(key), stored);
        QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM config")).toInt(), 1);
    }
    ENVRepo::asyncInsertENV(key, value).waitForFinished();
    QCOMPARE(ENVRepo::asyncSelectENV(key).result().toString(), storedAsync);
    QVERIFY(JournalDb::scalar(QStringLiteral("SELECT updated_at FROM config")).toString().endsWith(u'Z'));
    // The asynchronous read answers an absent key with an invalid value, the synchronous one with
    // empty text. A caller of selectENV therefore can't tell an absent key from one stored empty.
    QVERIFY(!ENVRepo::asyncSelectENV(QStringLiteral("absent")).result().isValid());
    QCOMPARE(ENVRepo::selectENV(QStringLiteral("absent")), QString());
}

void TestJournalRepos::envRepoRefusesNull()
{
    JournalDb db;
    ENVRepo::insertENV(QStringLiteral("k"), QStringLiteral("kept"));
    // The refusal must come before the old value is lost, so the key is read again afterwards.
    QVERIFY_THROWS_EXCEPTION(DBException, ENVRepo::insertENV(QStringLiteral("k"), QVariant()));
    QCOMPARE(ENVRepo::selectENV(QStringLiteral("k")), QStringLiteral("kept"));
    // The asynchronous form renders an invalid value as empty text instead.
    ENVRepo::asyncInsertENV(QStringLiteral("k"), QVariant()).waitForFinished();
    QCOMPARE(ENVRepo::selectENV(QStringLiteral("k")), QString());
}

void TestJournalRepos::taskRepoSelectsQueue()
{
    JournalDb db;
    // The rows are inserted out of time order and mix ISO text with epoch seconds. 1700000000 lies
    // in November 2023, so early comes before mid and late in the expected result, and the other
    // rows differ in user or status.
    JournalDb::exec(QStringLiteral(
        "INSERT INTO kkt_task (uuid, type, name, body, terminal_user_id, status, attempts, is_completed, created_at) "
        "VALUES ('late', 't', 'n', '{}', 7, 'new', 0, 0, '2024-03-01T10:00:00.000Z'), "
        "('early', 't', 'n', '{}', 7, 'new', 0, 0, '1700000000'), "
        "('mid', 't', 'n', '{}', 7, 'new', 0, 0, '2024-02-01T10:00:00.000Z'), "
        "('other user', 't', 'n', '{}', 8, 'new', 0, 0, '2024-01-01T10:00:00.000Z'), "
        "('done', 't', 'n', '{}', 7, 'done', 0, 0, '2024-01-01T10:00:00.000Z'), "
        "('quoted', 't', 'n', '{}', 7, 'it''s', 0, 0, '2024-01-01T10:00:00.000Z')"));
    const QList<KktTask> tasks = TaskRepo::selectKktTasks(7, QStringLiteral("new")).result();
    QStringList uuids;
    for (const KktTask &task : tasks)
        uuids << task.uuid();
    QCOMPARE(uuids, (QStringList{QStringLiteral("early"), QStringLiteral("mid"), QStringLiteral("late")}));
    QCOMPARE(tasks.first().created_at(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    QCOMPARE(TaskRepo::selectKktTasks(7, QStringLiteral("it's")).result().size(), 1);
    QVERIFY(TaskRepo::selectKktTasks(9, QStringLiteral("new")).result().isEmpty());
    QCOMPARE(TaskRepo::selectKktTask(QStringLiteral("mid")).result().status(), QStringLiteral("new"));
    // A uuid without a row yields a default task with an empty uuid rather than a failure, so
    // callers have to check the uuid.
    QVERIFY(TaskRepo::selectKktTask(QStringLiteral("missing")).result().uuid().isEmpty());
}

void TestJournalRepos::deviceRepoAcceptsOnlyDeviceTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("device table") << QStringLiteral("scanner") << true;
    QTest::newRow("journal table") << QStringLiteral("sync") << false;
    // A table name can't be bound as a value and becomes part of the statement text, so a name
    // carrying a second statement has to be refused outright.
    QTest::newRow("statement in the name") << QStringLiteral("scanner; DELETE FROM sync") << false;
}

void TestJournalRepos::deviceRepoAcceptsOnlyDeviceTables()
{
    QFETCH(QString, table);
    QFETCH(bool, accepted);
    JournalDb db;
    SyncRepo::insert({change(QStringLiteral("s"), QStringLiteral("order"), QStringLiteral("o"))}).waitForFinished();
    QCOMPARE(!failsWith<DBException>(DeviceRepo::removeAll(table)), accepted);
    QCOMPARE(!failsWith<DBException>(DeviceRepo::select(table)), accepted);
    // No device x exists. For the accepted table this also shows that removing nothing is not an
    // error.
    QCOMPARE(!failsWith<DBException>(DeviceRepo::remove(table, QStringLiteral("x"))), accepted);

    Scanner scanner;
    scanner.table = table;
    scanner.setUuid(QStringLiteral("sc1"));
    scanner.name = QStringLiteral("Сканер 'A' %1");
    QCOMPARE(!failsWith<DBException>(DeviceRepo::insert({&scanner})), accepted);
    QCOMPARE(!failsWith<DBException>(DeviceRepo::update(scanner)), accepted);
    // The one journal row must survive the five calls, among them the removal aimed at sync itself
    // and the DELETE carried in the table name.
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 1);
}

void TestJournalRepos::deviceRepoSelectsByUser()
{
    JournalDb db;
    // Covers the kinds of owner: user 7, no user, users 8 and 9, and a deleted device of user 7.
    // The last uuid holds a quote for the removal further down.
    JournalDb::exec(QStringLiteral("INSERT INTO scanner (uuid, terminal_user_id, deleted_at) VALUES ('mine', 7, NULL), "
                                   "('shared', NULL, NULL), ('theirs', 8, NULL), ('gone', 7, '2024-01-01'), "
                                   "('o''x', 9, NULL)"));
    // Takes the future by value and sorts the uuids, so the checks don't depend on the order in
    // which the repository returns rows.
    auto uuids = [](QFuture<QSqlQuery> future) {
        QSqlQuery query = future.result();
        QStringList result;
        while (query.next())
            result << query.value(QStringLiteral("uuid")).toString();
        result.sort();
        return result;
    };
    // A device without a user belongs to everyone: it is listed for user 7 and left out of the
    // other users' list. The deleted one is in neither.
    QCOMPARE(uuids(DeviceRepo::selectForUser(QStringLiteral("scanner"), 7)),
             (QStringList{QStringLiteral("mine"), QStringLiteral("shared")}));
    QCOMPARE(uuids(DeviceRepo::selectForOtherUsers(QStringLiteral("scanner"), 7)),
             (QStringList{QStringLiteral("o'x"), QStringLiteral("theirs")}));
    DeviceRepo::remove(QStringLiteral("scanner"), QStringLiteral("o'x")).waitForFinished();

    // A stored uuid is replaced; a column the table does not have is refused.
    Scanner scanner;
    scanner.setUuid(QStringLiteral("mine"));
    scanner.name = QStringLiteral("renamed");
    scanner.userId = 7;
    DeviceRepo::insert({&scanner}).waitForFinished();
    QCOMPARE(uuids(DeviceRepo::select(QStringLiteral("scanner"))),
             (QStringList{QStringLiteral("mine"), QStringLiteral("shared"), QStringLiteral("theirs")}));
    QCOMPARE(JournalDb::scalar(QStringLiteral("SELECT name FROM scanner WHERE uuid = 'mine'")).toString(),
             QStringLiteral("renamed"));
    // Without the column, the update names a field the table lacks, and the SQL error has to reach
    // the caller through the future.
    JournalDb::exec(QStringLiteral("ALTER TABLE scanner DROP COLUMN name"));
    QVERIFY(failsWith<DBException>(DeviceRepo::update(scanner)));
}

void TestJournalRepos::rotationRemovesOldOrdersButKeepsNewestNumbered()
{
    JournalDb db;
    JournalDb::exec(QStringLiteral("INSERT INTO shift (uuid, type, number, created_at, closed_at) VALUES "
                                   "('old shift', 'general', 1, '2020-01-01T00:00:00.000Z', '2020-01-02T00:00:00.000Z'), "
                                   "('open shift', 'general', 2, '2020-01-01T00:00:00.000Z', NULL)"));
    // With a limit of 30 days, closed goes because order and shift were both closed in 2020. An
    // open shift keeps its closed order but not the one deleted long ago. The order called newest
    // numbered was created last among those with a number, though number 3 is higher, and its
    // closing time is in epoch seconds: 1577880000 is 2020-01-01 12:00 UTC.
    JournalDb::exec(QStringLiteral(
        "INSERT INTO `order` (uuid, number, shift_uuid, created_at, closed_at, deleted_at) VALUES "
        "('closed', 1, 'old shift', '2020-01-01T10:00:00.000Z', '2020-01-01T11:00:00.000Z', NULL), "
        "('newest numbered', 2, 'old shift', '2020-01-01T12:00:00.000Z', 1577880000, NULL), "
        "('in open shift', 3, 'open shift', '2020-01-01T09:00:00.000Z', '2020-01-01T11:00:00.000Z', NULL), "
        "('recently closed', NULL, 'old shift', '2020-01-01T08:00:00.000Z', strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), "
        "NULL), "
        "('deleted long ago', NULL, 'open shift', '2020-01-01T07:00:00.000Z', NULL, '2020-01-01T07:30:00.000Z')"));
    RotationRepo::removeOldOrders(30).waitForFinished();
    QCOMPARE(column(QStringLiteral("SELECT uuid FROM `order` ORDER BY uuid")),
             (QStringList{QStringLiteral("in open shift"), QStringLiteral("newest numbered"),
                          QStringLiteral("recently closed")}));
}

void TestJournalRepos::rotationPurgesDeletedDevices()
{
    JournalDb db;
    for (const QString &table : {QStringLiteral("scanner"), QStringLiteral("scale"), QStringLiteral("acquiring"),
                                 QStringLiteral("order_screen_app")}) {
        // A deleted_at of 1 is one second after the epoch, so the device counts as deleted long
        // ago.
        JournalDb::exec(QStringLiteral("INSERT INTO %1 (uuid, deleted_at) VALUES ('live', NULL), ('gone', 1)").arg(table));
    }
    RotationRepo::removeDeletedDevices().waitForFinished();
    // UNION ALL keeps repeats; a plain UNION would fold the four equal rows into one. As the
    // values are the same, no ORDER BY is needed.
    QCOMPARE(column(QStringLiteral("SELECT uuid FROM scanner UNION ALL SELECT uuid FROM scale UNION ALL SELECT uuid "
                                   "FROM acquiring UNION ALL SELECT uuid FROM order_screen_app")),
             QStringList(4, QStringLiteral("live")));
}

QTEST_GUILESS_MAIN(TestJournalRepos)
#include "tst_journalrepos.moc"
