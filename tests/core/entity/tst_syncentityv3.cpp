/*
 * Checks that records declared through the entity property macros keep their values on the way
 * into SQL text, SQLite rows and JSON, and back. Sample carries nearly all the checks, while
 * OwnUuid serves only the case of a record that declares a uuid itself. The tests share one SQLite
 * connection, opened before the first and removed after the last. Only the round trip stores rows
 * in the sample table; the other database tests select literals or bound values, so they do not
 * depend on each other. The last three tests look at fromSqlQuery() when statements, results and
 * value ranges vary from one call to the next.
 */
#include "models/entity/syncentityv3.h"
#include "shared/sql/asyncsqlquery.h"

#include <QRandomGenerator>
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

// A small record with one property of every kind the mapping knows.
class Sample : public SyncEntityV3
{
    // The order of the properties fixes the order of columns() and the bits of changed_mask(): id
    // is bit 0 and amount, the fourth, is bit 3. Both are spelled out in the tests, so a property
    // added in the middle shifts them. The unstored amount still has a column of its own; what
    // differs is that its zero is written as 0, where a stored integer's zero becomes NULL.
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, title, setTitle)
    ENTITY_PROPERTY(qint64, big, setBig)
    ENTITY_PROPERTY_UNSTORED(int, amount, setAmount)
    ENTITY_PROPERTY(uint, code, setCode)
    ENTITY_PROPERTY(double, quantity, setQuantity)
    ENTITY_PROPERTY(bool, is_paid, setIsPaid)
    ENTITY_PROPERTY(QDateTime, closed_at, setClosedAt)
public:
    QString tableName() const override { return QStringLiteral("sample"); }
};

// A record whose identity is a uuid of its own.
class OwnUuid : public SyncEntityV3
{
    // The uuid declared here exists beside the one of the base class, so columns() names uuid
    // twice, and both places must carry the same value once it is set.
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, name, setName)
public:
    QString tableName() const override { return QStringLiteral("own_uuid"); }
};

namespace {

// Needs a column for each name that Sample::columns() gives, since the round trip inserts with
// that list. A second insert with the same uuid replaces the earlier row instead of failing.
const char *const SampleTable =
    "CREATE TABLE sample (id INTEGER, title TEXT, big INTEGER, amount INTEGER, code INTEGER, "
    "quantity REAL, is_paid BOOLEAN, closed_at TEXT, uuid TEXT UNIQUE ON CONFLICT REPLACE, "
    "created_at TEXT, updated_at TEXT)";

// Only parses: an offset in the text is kept, not converted to UTC, and text that is no ISO date
// gives an invalid QDateTime.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

} // namespace

// Qt Test runs initTestCase() first and cleanupTestCase() last. A slot ending in _data fills the
// table for the slot of the same name, whose body then runs once for each row.
class TestSyncEntityV3 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void valueForms();
    void changedJsonCarriesOnlySetProperties();
    void readingKeepsAbsentFieldsAndClearsNulls();
    void dateRule_data();
    void dateRule();
    void ownUuidStandsForTheBaseUuid();
    void rowsOfStatementsTakingTurns_data();
    void rowsOfStatementsTakingTurns();
    void rowsOfDetachedResultsInterleaved();
    void drawnIntegersLandAsTheirVariantsConvert();

private:
    // Holds the database file and deletes it when destroyed. It is declared before m_db and so
    // outlives it.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

void TestSyncEntityV3::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mapping"));
    m_db.setDatabaseName(m_dir.filePath(QStringLiteral("point.db")));
    QVERIFY(m_db.open());
    QSqlQuery create(m_db);
    QVERIFY2(create.exec(QString::fromLatin1(SampleTable)), qPrintable(create.lastError().text()));
}

void TestSyncEntityV3::cleanupTestCase()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mapping"));
}

void TestSyncEntityV3::roundTrip_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("id");
    QTest::addColumn<qint64>("big");
    QTest::addColumn<int>("amount");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("isPaid");
    QTest::addColumn<QDateTime>("closedAt");

    const QDateTime utcTime = utc("2024-03-05T14:07:09.042Z");
    // The same moment as utcTime, 17:07 at +03:00 being 14:07 UTC. QDateTime compares moments, so
    // the value read back may have another offset and still be equal.
    const QDateTime offsetTime = utc("2024-03-05T17:07:09.042+03:00");
    QTest::newRow("quotes") << QStringLiteral("O'Brien's \"bar\"") << 1 << qint64(1) << 1 << 1.0 << true << utcTime;
    // SQLite stops reading a statement at a NUL character, so this title survives only if
    // sqlValues() does not put the character into the text as it is.
    QTest::newRow("nul inside text") << QStringLiteral("a") + QChar(0) + QStringLiteral("b'") << 2 << qint64(2)
                                     << 2 << 2.5 << false << utcTime;
    QTest::newRow("non-ascii") << QStringLiteral("Борщ «домашний» 🍲") << 3 << qint64(3) << 3 << 0.5 << true
                               << offsetTime;
    QTest::newRow("empty text and zeros") << QString() << 0 << qint64(0) << 0 << 0.0 << false << QDateTime();
    QTest::newRow("negatives") << QStringLiteral("x") << -7 << qint64(-5000000000) << -150 << -0.25 << true
                               << utcTime;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: passing through one would give
    // ...992. The id is the largest int.
    QTest::newRow("wide integer") << QStringLiteral("y") << 2147483647 << qint64(9007199254740993) << 1 << 1e-9
                                  << true << utcTime;
}

void TestSyncEntityV3::roundTrip()
{
    QFETCH(QString, title);
    QFETCH(int, id);
    QFETCH(qint64, big);
    QFETCH(int, amount);
    QFETCH(double, quantity);
    QFETCH(bool, isPaid);
    QFETCH(QDateTime, closedAt);

    Sample written;
    // One uuid for each data row, so the rows do not replace each other in the table. The tags
    // hold no quotes, which lets the SELECTs below insert the uuid unescaped.
    written.setUuid(QStringLiteral("u-%1").arg(QTest::currentDataTag()));
    written.setTitle(title);
    written.setId(id);
    written.setBig(big);
    written.setAmount(amount);
    written.setCode(42);
    written.setQuantity(quantity);
    written.setIsPaid(isPaid);
    written.setClosedAt(closedAt);
    written.setCreatedAt(utc("2024-01-01T00:00:00.001Z"));
    written.setUpdatedAt(utc("2024-01-02T00:00:00.999Z"));

    // Used for both ways back, from the row and from JSON. A failed comparison returns from this
    // lambda only, so the test is marked as failed but still goes on to the next part.
    const auto check = [&](const Sample &read) {
        QCOMPARE(read.uuid(), written.uuid());
        QCOMPARE(read.title(), title);
        QCOMPARE(read.title().isNull() || read.title().isEmpty(), title.isEmpty());
        QCOMPARE(read.id(), id);
        QCOMPARE(read.big(), big);
        QCOMPARE(read.amount(), amount);
        QCOMPARE(read.code(), 42u);
        QCOMPARE(read.quantity(), quantity);
        QCOMPARE(read.is_paid(), isPaid);
        QCOMPARE(read.closed_at(), closedAt);
        QCOMPARE(read.created_at(), written.created_at());
        QCOMPARE(read.updated_at(), written.updated_at());
        // Reading must not count as changing: a record just loaded has no bits set, although
        // written has been through the setters.
        QCOMPARE(read.changed_mask(), quint64(0));
    };

    QSqlQuery insert(m_db);
    // sqlValues() brings its own parentheses, so there are none around %2. Both strings go in with
    // one arg() call, so a percent sign inside a value is not taken for a place marker.
    const QString statement = QStringLiteral("INSERT INTO sample (%1) VALUES %2")
                                  .arg(written.columns().join(u','), written.sqlValues());
    QVERIFY2(insert.exec(statement), qPrintable(insert.lastError().text() + u' ' + statement));

    QSqlQuery select(m_db);
    QVERIFY(select.exec(QStringLiteral("SELECT * FROM sample WHERE uuid = '%1'").arg(written.uuid())));
    QVERIFY(select.next());
    Sample fromRow;
    fromRow.fromSqlQuery(select);
    check(fromRow);

    // Empty text is stored as NULL, never as ''.
    QSqlQuery nullTest(m_db);
    QVERIFY(nullTest.exec(QStringLiteral("SELECT title IS NULL FROM sample WHERE uuid = '%1'").arg(written.uuid())));
    QVERIFY(nullTest.next());
    QCOMPARE(nullTest.value(0).toBool(), title.isEmpty());

    // Goes through real bytes instead of handing the object over, so numbers and escapes also have
    // to survive being printed and parsed.
    const QByteArray wire = QJsonDocument(written.toJson()).toJson(QJsonDocument::Compact);
    Sample fromJson;
    fromJson.fromJson(QJsonDocument::fromJson(wire).object());
    check(fromJson);
}

void TestSyncEntityV3::valueForms()
{
    Sample record;
    QCOMPARE(record.columns(),
             QStringList({"id", "title", "big", "amount", "code", "quantity", "is_paid", "closed_at", "uuid",
                          "created_at", "updated_at"}));
    // Stored zero is NULL, unstored zero is 0, the empty uuid and unset times are quoted empty text.
    QCOMPARE(record.sqlValues(), QStringLiteral("(NULL,NULL,NULL,0,NULL,0,0,NULL,'','','')"));
    // JSON follows the same split as the SQL text: a stored zero, empty title or unset closed_at
    // is null, amount and is_paid keep 0 and false, and the base uuid and times are empty strings.
    const QJsonObject empty = record.toJson();
    QVERIFY(empty.value("id").isNull());
    QVERIFY(empty.value("title").isNull());
    QCOMPARE(empty.value("amount"), QJsonValue(0));
    QCOMPARE(empty.value("is_paid"), QJsonValue(false));
    QVERIFY(empty.value("closed_at").isNull());
    QCOMPARE(empty.value("uuid"), QJsonValue(QString()));
    QCOMPARE(empty.value("created_at"), QJsonValue(QString()));

    record.setTitle(QStringLiteral("O'Brien"));
    record.setQuantity(0.5);
    record.setIsPaid(true);
    // This is 1000 * 2^32, whose low 32 bits are all zero, so cutting it to an int anywhere would
    // show as 0.
    record.setBig(4294967296000);
    record.setClosedAt(utc("2024-03-05T14:07:09.042Z"));
    record.setUuid(QStringLiteral("it's"));
    QCOMPARE(record.sqlValues(),
             QStringLiteral("(NULL,'O''Brien',4294967296000,0,NULL,0.5,1,'2024-03-05T14:07:09.042Z','it''s','','')"));
    const QJsonObject json = record.toJson();
    QCOMPARE(json.value("big").toInteger(), 4294967296000);
    QCOMPARE(json.value("closed_at"), QJsonValue(QStringLiteral("2024-03-05T14:07:09.042Z")));
    QCOMPARE(record.toChangedJson().value("big").toInteger(), 4294967296000);

    // The property list is readable at run time, with the stored attribute.
    const QMetaObject *meta = record.entityMetaObject();
    QVERIFY(meta->property(meta->indexOfProperty("id")).isStored());
    QVERIFY(!meta->property(meta->indexOfProperty("amount")).isStored());
}

void TestSyncEntityV3::changedJsonCarriesOnlySetProperties()
{
    Sample loaded;
    loaded.fromJson(QJsonObject{{"id", 5}, {"title", "t"}, {"amount", 10}, {"uuid", "u1"}});
    QCOMPARE(loaded.changed_mask(), quint64(0));
    // The uuid and the two base times are there even with nothing changed. QJsonObject returns its
    // keys sorted, hence this order.
    QCOMPARE(loaded.toChangedJson().keys(), QStringList({"created_at", "updated_at", "uuid"}));

    // Setting a value equal to the old one still counts; the base identity and times set no bit.
    loaded.setAmount(10);
    loaded.setUuid(QStringLiteral("u2"));
    loaded.setUpdatedAt(QDateTime::currentDateTimeUtc());
    // Only amount, the property at index 3, has set its bit; the new uuid and updated_at have not,
    // yet the uuid below is the new one.
    QCOMPARE(loaded.changed_mask(), quint64(1) << 3);
    const QJsonObject changed = loaded.toChangedJson();
    QCOMPARE(changed.keys(), QStringList({"amount", "created_at", "updated_at", "uuid"}));
    QCOMPARE(changed.value("amount"), QJsonValue(10));
    QCOMPARE(changed.value("uuid"), QJsonValue("u2"));

    Sample copy = loaded;
    QCOMPARE(copy.changed_mask(), loaded.changed_mask());
}

void TestSyncEntityV3::readingKeepsAbsentFieldsAndClearsNulls()
{
    Sample record;
    record.setTitle(QStringLiteral("kept"));
    record.setId(9);
    record.setAmount(3);
    // Four cases in one object: id is null, amount cannot be converted, unknown matches no
    // property, and title is absent.
    record.fromJson(QJsonObject{{"id", QJsonValue::Null}, {"amount", "not a number"}, {"unknown", 1}});
    QCOMPARE(record.title(), QStringLiteral("kept"));
    QCOMPARE(record.id(), 0); // null is the cleared value of a stored property
    QCOMPARE(record.amount(), 3); // an unconvertible value changes nothing

    QSqlQuery row(m_db);
    // The row names id and title only, beside a column that no property has. NULL clears the
    // title, while amount, which has no column here, stays at 3.
    QVERIFY(row.exec(QStringLiteral("SELECT 7 AS id, NULL AS title, 'z' AS other")));
    QVERIFY(row.next());
    record.fromSqlQuery(row);
    QCOMPARE(record.id(), 7);
    QCOMPARE(record.title(), QString());
    QCOMPARE(record.amount(), 3);
}

void TestSyncEntityV3::dateRule_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDateTime>("expected");
    // 1699999999 seconds after the start of 1970 UTC. The text and the integer form must both give
    // this moment.
    const QDateTime seconds = utc("2023-11-14T22:13:19.000Z");
    QTest::newRow("seconds as text") << QVariant(QStringLiteral("1699999999")) << seconds;
    QTest::newRow("seconds as integer") << QVariant(qint64(1699999999)) << seconds;
    QTest::newRow("iso with ms") << QVariant(QStringLiteral("2024-03-05T14:07:09.042Z"))
                                 << utc("2024-03-05T14:07:09.042Z");
    // Only a positive count of seconds is a time; zero and negative numbers give an invalid one.
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << QDateTime();
    QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << QDateTime();
    QTest::newRow("garbage") << QVariant(QStringLiteral("abc")) << QDateTime();
    QTest::newRow("empty") << QVariant(QString()) << QDateTime();
    // Starts with digits but is no whole number, so the leading 2024 must not be read as seconds.
    QTest::newRow("date with blank is not seconds") << QVariant(QStringLiteral("2024-05-01 10:20:30x")) << QDateTime();
}

void TestSyncEntityV3::dateRule()
{
    QFETCH(QVariant, stored);
    QFETCH(QDateTime, expected);

    Sample fromJson;
    // One property declared by Sample and one column of the base class, as both have to follow the
    // same rule.
    fromJson.fromJson(QJsonObject{{"closed_at", QJsonValue::fromVariant(stored)},
                                  {"created_at", QJsonValue::fromVariant(stored)}});
    QCOMPARE(fromJson.closed_at(), expected);
    QCOMPARE(fromJson.created_at(), expected);
    QCOMPARE(fromJson.closed_at().isValid(), expected.isValid());

    QSqlQuery row(m_db);
    QVERIFY(row.prepare(QStringLiteral("SELECT ? AS closed_at, ? AS updated_at")));
    // A bound value keeps its own type in the result, so the text "1699999999" arrives as text and
    // the qint64 as an integer. It is bound once for each place marker.
    row.addBindValue(stored);
    row.addBindValue(stored);
    QVERIFY(row.exec());
    QVERIFY(row.next());
    Sample fromRow;
    fromRow.fromSqlQuery(row);
    QCOMPARE(fromRow.closed_at(), expected);
    QCOMPARE(fromRow.updated_at(), expected);
}

void TestSyncEntityV3::ownUuidStandsForTheBaseUuid()
{
    OwnUuid empty;
    // The first uuid is the record's own property and the second the base column. Empty, they
    // differ in form: the own one is NULL, the base one ''.
    QCOMPARE(empty.columns(), QStringList({"uuid", "name", "uuid", "created_at", "updated_at"}));
    QCOMPARE(empty.sqlValues(), QStringLiteral("(NULL,NULL,'','','')"));
    QVERIFY(!empty.isValid());

    OwnUuid record;
    record.setUuid(QStringLiteral("own"));
    // Here the uuid is a declared property, the first, so setting it sets bit 0. In Sample the
    // setter of the base uuid sets none.
    QCOMPARE(record.changed_mask(), quint64(1));
    QVERIFY(record.isValid());
    QCOMPARE(record.sqlValues(), QStringLiteral("('own',NULL,'own','','')"));
    QCOMPARE(record.toJson().value("uuid"), QJsonValue("own"));

    OwnUuid read;
    read.fromJson(QJsonObject{{"uuid", "j"}, {"name", "n"}});
    QCOMPARE(read.uuid(), QStringLiteral("j"));
    // Code that holds only a reference to the base class must get the same uuid.
    QCOMPARE(static_cast<const SyncEntityV3 &>(read).uuid(), QStringLiteral("j"));
    QCOMPARE(read.changed_mask(), quint64(0));
}

void TestSyncEntityV3::rowsOfStatementsTakingTurns_data()
{
    QTest::addColumn<bool>("detached");
    QTest::addColumn<bool>("stepped");
    QTest::addColumn<bool>("oneQuery");
    QTest::newRow("live") << false << false << false;
    // Each copy goes before the next is made, so a new one may stand where the last one stood.
    QTest::newRow("detached copies") << true << false << false;
    // Read as they step: each statement's own result, which may take the address of the one before.
    QTest::newRow("stepped") << false << true << false;
    // The same result running one statement after another.
    QTest::newRow("stepped, one query run again") << false << true << true;
}

// Rows of statements with the same names in other orders, fewer names or none, read in turns
// (and from detached copies, which share their record, or as they step), each land in the
// properties they name; the rows of one statement, each with values of its own, land each in its own
// record.
void TestSyncEntityV3::rowsOfStatementsTakingTurns()
{
    QFETCH(bool, detached);
    QFETCH(bool, stepped);
    QFETCH(bool, oneQuery);
    const QStringList statements{
        QStringLiteral("SELECT 1 AS id, 'one' AS title, 'u1' AS uuid, 2.5 AS quantity"),
        QStringLiteral("SELECT 'two' AS title, 'u2' AS uuid, 2 AS id, 0.5 AS quantity"),
        QStringLiteral("SELECT 'u3' AS uuid, 'three' AS TITLE"),
        QStringLiteral("SELECT 4 AS big, 'x' AS other"),
        QStringLiteral("SELECT 5 AS id, 'five' AS title, 'u5' AS uuid, 1.5 AS quantity UNION ALL "
                       "SELECT 6, NULL, 'u6', 3 UNION ALL SELECT NULL, 'seven', 'u7', NULL"),
    };
    // One entry for each statement, as id|title|uuid|quantity|big with rows joined by semicolons.
    // A column the statement lacks shows the default: the third has no id, quantity or big, which
    // gives 0|three|u3|0|0. A NULL reads the same, as in 6||u6|3|0.
    const QStringList expected{QStringLiteral("1|one|u1|2.5|0"), QStringLiteral("2|two|u2|0.5|0"),
                               QStringLiteral("0|three|u3|0|0"), QStringLiteral("0|||0|4"),
                               QStringLiteral("5|five|u5|1.5|0;6||u6|3|0;0|seven|u7|0|0")};
    QSqlQuery reused(m_db);
    // Repeating the whole list brings every statement back after the others have run, so column
    // positions remembered from another statement would show up as wrong values.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < statements.size(); ++i) {
            QSqlQuery own(m_db);
            QSqlQuery &live = oneQuery ? reused : own;
            QVERIFY(live.exec(statements.at(i)));
            // Without detaching, row is a copy that shares its result with live, so stepping row
            // steps that same result.
            QSqlQuery row = detached ? AsyncSQLQuery::detachedQuery(live) : live;
            // Created after exec(), when the result is there to step through. Being declared last,
            // it ends before row does and before the next statement runs on the reused query.
            std::optional<SyncEntityV3::SteppedRows> steps;
            if (stepped)
                steps.emplace(row);
            QStringList rows;
            while (row.next()) {
                // A new record for each row, so nothing left from the row before can hide a value
                // that was not read.
                Sample record;
                record.fromSqlQuery(row);
                rows.append(QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(record.id())
                                .arg(record.title(), record.uuid())
                                .arg(record.quantity())
                                .arg(record.big()));
            }
            QCOMPARE(rows.join(';'), expected.at(i));
        }
    }
}

// Two detached results of other columns read row by row in turns, each row lands in the properties
// its own result names.
void TestSyncEntityV3::rowsOfDetachedResultsInterleaved()
{
    QSqlQuery first(m_db);
    QVERIFY(first.exec(QStringLiteral("SELECT 1 AS id, 'a' AS title, 'u1' AS uuid UNION ALL SELECT 2, 'b', 'u2'")));
    QSqlQuery second(m_db);
    QVERIFY(second.exec(QStringLiteral("SELECT 'c' AS uuid, 30 AS big, 'x' AS id UNION ALL SELECT 'd', 40, NULL")));
    QSqlQuery left = AsyncSQLQuery::detachedQuery(first);
    QSqlQuery right = AsyncSQLQuery::detachedQuery(second);
    QStringList rows;
    // Both results have two rows, so each pass reads one from the left and one from the right,
    // four in all.
    while (left.next() && right.next()) {
        for (QSqlQuery *query : {&left, &right}) {
            Sample record;
            // A starting value that tells "left alone" from "cleared": the text 'x' leaves the id
            // at 7, while the NULL in the second row on the right makes it 0.
            record.setId(7);
            record.fromSqlQuery(*query);
            rows.append(QStringLiteral("%1|%2|%3|%4").arg(record.id()).arg(record.title(), record.uuid()).arg(record.big()));
        }
    }
    // "x" is no number: the id keeps the value it had.
    QCOMPARE(rows.join(';'), QStringLiteral("1|a|u1|0;7||c|30;2|b|u2|0;0||d|40"));
}

// Whole numbers drawn across the 64-bit range, read from INTEGER columns into integer, flag and
// floating properties, land as writing the column's variant into each property converts them.
void TestSyncEntityV3::drawnIntegersLandAsTheirVariantsConvert()
{
    // Position i means the same thing in this list, in the drawn values and in the SELECT below,
    // so the three orders must stay alike.
    const QStringList names{QStringLiteral("id"), QStringLiteral("big"), QStringLiteral("amount"),
                            QStringLiteral("code"), QStringLiteral("quantity"), QStringLiteral("is_paid")};
    // Values at the limits of the property types. For example, the largest uint plus 5 is
    // 4294967300, whose low 32 bits are 4, and 2^53 + 1 has no exact double.
    const QList<qint64> edges{0, 1, -1, std::numeric_limits<int>::max(), qint64(std::numeric_limits<int>::max()) + 1,
                              std::numeric_limits<int>::min(), qint64(std::numeric_limits<uint>::max()) + 5,
                              std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                              (qint64(1) << 53) + 1};
    // The fixed seed draws the same numbers on each run, so a failure can be repeated.
    QRandomGenerator random(20261219);
    const QMetaObject &meta = Sample::staticMetaObject;
    for (int round = 0; round < 300; ++round) {
        QList<qint64> drawn;
        for (int i = 0; i < names.size(); ++i) {
            // Picks evenly between an edge value, any 64-bit pattern and a small number from
            // -100000 to 99999. Without the last kind, values that fit an int would be rare.
            const int pick = random.bounded(3);
            drawn.append(pick == 0   ? edges.at(random.bounded(int(edges.size())))
                         : pick == 1 ? qint64(random.generate64())
                                     : qint64(random.bounded(-100000, 100000)));
        }
        QSqlQuery query(m_db);
        QVERIFY(query.prepare(QStringLiteral("SELECT ? AS id, ? AS big, ? AS amount, ? AS code, ? AS quantity,"
                                             " ? AS is_paid")));
        for (const qint64 value : drawn)
            query.addBindValue(value);
        QVERIFY2(query.exec() && query.next(), qPrintable(query.lastError().text()));
        Sample read;
        read.fromSqlQuery(query);
        Sample converted;
        for (int i = 0; i < names.size(); ++i) {
            // The comparison rests on the driver giving a 64-bit integer variant here; with
            // another type it would check a different conversion.
            QCOMPARE(query.value(i).typeId(), int(QMetaType::LongLong));
            const QMetaProperty property = meta.property(meta.indexOfProperty(qPrintable(names.at(i))));
            // The expected value comes from Qt's own conversion into the property's type, so what
            // happens to a number too wide for an int is taken from there and not written out
            // here.
            property.writeOnGadget(&converted, query.value(i));
            QVERIFY2(property.readOnGadget(&read) == property.readOnGadget(&converted),
                     qPrintable(names.at(i) + QLatin1Char(' ') + QString::number(drawn.at(i))));
        }
    }
}

QTEST_GUILESS_MAIN(TestSyncEntityV3)
#include "tst_syncentityv3.moc"
