/*
 * Exercises the sync message helpers: splitting item arrays into chunks that fit a byte budget,
 * turning stored rows into change entries and back, building envelopes, and reading a snapshot
 * message while leaving its rows as text. The table-driven tests state an input and its expected
 * outcome per row. For snapshots the expectation is QJsonDocument itself: whatever
 * readSnapshotPart accepts must equal a full parse of the same bytes, so the table mostly marks
 * which inputs it accepts and which it must decline.
 */
#include "services/syncdb/local/change.h"
#include "services/syncdb/local/syncmessages.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace LocalSync;

namespace {

// An object whose compact JSON text is exactly `bytes` long.
QJsonObject objectOfSize(int bytes)
{
    // The compact object with an empty string, {"p":""}, takes 8 bytes, and every x adds exactly
    // one because it needs neither escaping nor a multi-byte form. objectOfSize(20) therefore
    // holds 12 of them. A size below 8 cannot be met.
    const int overhead = QJsonDocument(QJsonObject{{QStringLiteral("p"), QString()}}).toJson(QJsonDocument::Compact).size();
    return QJsonObject{{QStringLiteral("p"), QString(bytes - overhead, QLatin1Char('x'))}};
}

// Counts items per chunk, not bytes, so an expected list such as {1, 1} reads as two chunks of one
// item each.
QList<int> chunkSizes(const QList<QJsonArray> &chunks)
{
    QList<int> sizes;
    for (const QJsonArray &chunk : chunks)
        sizes.append(chunk.size());
    return sizes;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data is called first to fill the table
// for the slot it is named after, which then runs once per row. QFETCH finds columns by name and
// type, so both must match addColumn.
class TestSyncMessages : public QObject
{
    Q_OBJECT

private slots:
    void splitsBySize_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<QList<int>>("sizes");

        // The extra byte makes two of these exceed the budget whether it is even or odd: with a
        // budget of 1000 they take 501 + 501 = 1002, with 1001 also 1002.
        const QJsonObject half = objectOfSize(MessageByteBudget / 2 + 1);
        QTest::newRow("empty: no chunk, so no message") << QJsonArray() << QList<int>();
        QTest::newRow("three strings in one chunk") << QJsonArray{QStringLiteral("a"), QStringLiteral("b"), 3}
                                                    << QList<int>{3};
        QTest::newRow("two objects over half the budget") << QJsonArray{half, half} << QList<int>{1, 1};
        // The limit is inclusive. With an even budget the two objects alone fill it, so counting
        // the array's brackets or comma as well would split them and fail this row.
        QTest::newRow("exactly the budget stays together")
            << QJsonArray{objectOfSize(MessageByteBudget / 2), objectOfSize(MessageByteBudget / 2)} << QList<int>{2};
        // An item is not cut, so a chunk may exceed the budget when it holds a single large
        // object. The later "b" must not join "a" in the first chunk, although it would fit, since
        // that would change the order.
        QTest::newRow("an oversized object travels alone, order kept")
            << QJsonArray{QStringLiteral("a"), objectOfSize(MessageByteBudget + 10), QStringLiteral("b")}
            << QList<int>{1, 1, 1};
    }

    void splitsBySize()
    {
        QFETCH(QJsonArray, items);
        QFETCH(QList<int>, sizes);
        const QList<QJsonArray> chunks = splitBySize(items);
        QCOMPARE(chunkSizes(chunks), sizes);
        // Sizes alone would also match if items were swapped or replaced. Joining the chunks again
        // shows that nothing was lost, doubled or moved.
        QJsonArray joined;
        for (const QJsonArray &chunk : chunks) {
            for (const QJsonValue &item : chunk)
                joined.append(item);
        }
        QCOMPARE(joined, items);
    }

    void readsChangeEntries_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<qint64>("updatedAt");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<qint64>("seq");

        // Built in UTC so that the expected seconds do not depend on the time zone of the machine.
        const qint64 instant = QDateTime(QDate(2026, 3, 1), QTime(12, 30, 15), Qt::UTC).toSecsSinceEpoch();
        // The fraction is cut, not rounded: 12:30:15.987 gives second 15, not 16.
        QTest::newRow("ISO time with milliseconds drops them")
            << QJsonObject{{"updated_at", "2026-03-01T12:30:15.987Z"}, {"age_ms", 40}, {"seq", 7}} << instant
            << qint64(40) << qint64(7);
        QTest::newRow("seconds as a number") << QJsonObject{{"updated_at", double(instant)}} << instant << qint64(0)
                                             << qint64(0);
        QTest::newRow("seconds as numeric text") << QJsonObject{{"updated_at", QString::number(instant)}} << instant
                                                 << qint64(0) << qint64(0);
        QTest::newRow("text that is no time reads 0") << QJsonObject{{"updated_at", "yesterday"}} << qint64(0)
                                                      << qint64(0) << qint64(0);
        // A negative age is raised to 0 instead of being passed on, and a null time reads the same
        // as a missing one.
        QTest::newRow("null time and negative age read 0")
            << QJsonObject{{"updated_at", QJsonValue::Null}, {"age_ms", -5}} << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("empty entry") << QJsonObject() << qint64(0) << qint64(0) << qint64(0);
    }

    void readsChangeEntries()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(qint64, updatedAt);
        QFETCH(qint64, ageMs);
        QFETCH(qint64, seq);
        const Change change = Change::fromJson(entry);
        QCOMPARE(change.updated_at, updatedAt);
        QCOMPARE(change.age_ms, ageMs);
        QCOMPARE(change.seq, seq);
        // No row of the table supplies these two keys, so they must stay empty without making the
        // read fail.
        QVERIFY(change.uuid.isEmpty() && change.body.isEmpty());
    }

    void changeEntryRoundTrip()
    {
        Sync row;
        row.id = 42;
        row.uuid = QStringLiteral("c-1");
        row.name = QStringLiteral("order");
        row.entity_uuid = QStringLiteral("o-1");
        row.body = QJsonObject{{"number", "5"}};
        row.updated_by = 3;
        row.updated_at = QDateTime(QDate(2026, 3, 1), QTime(12, 30, 15, 250), Qt::UTC);

        const QJsonObject entry = changeToJson(row, QStringLiteral("node-a"));
        // Pins the exact number of keys, so adding a field to changeToJson needs a change here
        // too.
        QCOMPARE(entry.size(), 9);
        QCOMPARE(entry.value("updated_at").toString(), QStringLiteral("2026-03-01T12:30:15.250Z"));
        // The row carries no age to compare with, so only the sign is checked.
        QVERIFY(entry.value("age_ms").toInteger() > 0);
        const Change change = Change::fromJson(entry);
        QCOMPARE(change.origin, QStringLiteral("node-a"));
        QCOMPARE(change.table, QStringLiteral("order"));
        QCOMPARE(change.body, row.body);
        // The row's id travels as the entry's seq.
        QCOMPARE(change.seq, 42);
        // The entry's text keeps the 250 milliseconds, but the value read back is in whole
        // seconds.
        QCOMPARE(change.updated_at, row.updated_at.toSecsSinceEpoch());

        row.updated_at = QDateTime();
        const QJsonObject untimed = changeToJson(row, QString());
        // value() gives Undefined for a missing key, and isNull() is false for that, so this also
        // proves that the key is written with an explicit null.
        QVERIFY(untimed.value("updated_at").isNull());
        // The default of -1 tells a missing or non-integer age from a real 0.
        QCOMPARE(untimed.value("age_ms").toInteger(-1), 0);
    }

    void envelopesDifferOnlyInId()
    {
        QJsonObject a = makeEnvelope(MessageType::Push, QStringLiteral("x"), QStringLiteral("y"));
        QJsonObject b = makeEnvelope(MessageType::Push, QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(a.value("v").toInt(), 2);
        QCOMPARE(a.value("id").toString().size(), 36);
        QVERIFY(a.value("id") != b.value("id"));
        // With the ids gone, any other field that varied between two calls, such as a time stamp,
        // would break the comparison.
        a.remove("id");
        b.remove("id");
        QCOMPARE(a, b);
    }

    // A snapshot's rows are left as text only where that text reads as QJsonDocument reads it: the
    // envelope and every row then hold the same as the whole message read by QJsonDocument, tables in
    // the order of their names. Anything written otherwise is left for QJsonDocument to read whole.
    void snapshotPartReadsAsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("asText");

        // The head ends with a comma and the tail starts with one, so exactly one member has to be
        // placed between them to get a well-formed object.
        const QByteArray head = R"({"epoch":"e","from":"hub","id":"i","part":0,"seq":7,"snapshot_id":"s",)";
        const QByteArray tail = R"(,"to":"wt","total":1,"type":"snapshot","v":2})";
        const auto snapshot = [&](const QByteArray &tables) { return head + R"("tables":)" + tables + tail; };

        QJsonObject hub = makeEnvelope(MessageType::Snapshot, "hub", "wt");
        hub.insert("part", 0);
        hub.insert("total", 1);
        hub.insert("tables", QJsonObject{{"order", QJsonArray{QJsonObject{{"uuid", "o1"}, {"comment", QStringLiteral("Стол \"5\"\\n\U0001F37D")},
                                                                         {"number", 12}, {"closed_at", QJsonValue::Null},
                                                                         {"discount_base_sum", 2.5}}}},
                                         {"hall", QJsonArray{QJsonObject{{"uuid", "h1"}, {"is_active", true}}}}});
        QTest::newRow("as the hub writes it") << QJsonDocument(hub).toJson(QJsonDocument::Compact) << true;
        // Space is accepted around other tokens, but the type member itself is written without any
        // here; the next row shows that a space inside it is declined. The envelope fields left
        // out here are not required.
        QTest::newRow("white space between tokens")
            << QByteArray(" {\"type\":\"snapshot\" ,\"v\":2,\"tables\" : { \"order\" : [ {\"uuid\" : \"o1\"} ,\r\n\t{\"uuid\":\"o2\"} ] } }\n")
            << true;
        QTest::newRow("a type not written compact") << QByteArray(R"({"type" : "snapshot","tables":{}})") << false;
        // The tables come back as config, hall, order, and the empty config is kept as a table
        // with no rows.
        QTest::newRow("compact, tables out of order")
            << snapshot(R"({"order":[{"uuid":"o1"}],"hall":[{"uuid":"h1","name":"Зал\t1"}],"config":[]})") << true;
        QTest::newRow("no tables") << snapshot("{}") << true;
        QTest::newRow("a row with nested values") << snapshot(R"({"order":[{"uuid":"o1","x":{"a":[1,{"b":null}]}}]})")
                                                  << true;
        QTest::newRow("escapes a row may hold") << snapshot("{\"order\":[{\"uuid\":\"o\\\"1\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u0000\"}]}")
                                                << true;
        QTest::newRow("an exponent") << snapshot(R"({"order":[{"uuid":"o1","n":1e3}]})") << false;
        QTest::newRow("a surrogate escape") << snapshot(R"({"order":[{"uuid":"\ud83c\udf7d"}]})") << false;
        QTest::newRow("an escape QJsonDocument reads as its letter") << snapshot(R"({"order":[{"uuid":"\x"}]})") << false;
        // The escape spells uuid, but row text is only checked, not interpreted, so it can stay as
        // it is. An envelope key has to be understood at once, which is why the next row, spelling
        // seq with an escape, is declined.
        QTest::newRow("an escape in a row's key: read later") << snapshot(R"({"order":[{"uu\u0069d":"o1"}]})") << true;
        QTest::newRow("an escape in an envelope key") << snapshot("{}").replace(R"("seq")", R"("s\u0065q")") << false;
        QTest::newRow("a leading zero") << snapshot(R"({"order":[{"uuid":"o1","n":01}]})") << false;
        QTest::newRow("a number QJsonDocument reads, the grammar not") << snapshot(R"({"order":[{"uuid":"o1","n":1.}]})")
                                                                       << false;
        QTest::newRow("a repeated envelope key") << snapshot("{}").replace(R"("seq":7)", R"("seq":7,"seq":8)") << false;
        QTest::newRow("a repeated table") << snapshot(R"({"order":[{"uuid":"o1"}],"order":[{"uuid":"o2"}]})") << false;
        QTest::newRow("tables not an object") << snapshot("[]") << false;
        QTest::newRow("rows not an array") << snapshot(R"({"order":{"uuid":"o1"}})") << false;
        QTest::newRow("a row not an object") << snapshot(R"({"order":["o1"]})") << false;
        // Without a tables member the object is still well formed, but unlike an empty tables
        // object it is not accepted.
        QTest::newRow("no tables at all") << (head + R"("x":1)" + tail) << false;
        QTest::newRow("another type") << snapshot("{}").replace(R"("type":"snapshot")", R"("type":"feed","t":"x")") << false;
        // The bytes "type":"snapshot" do occur in this message, so merely searching for them is
        // not enough: the member must belong to the outer object.
        QTest::newRow("the type only in a nested object")
            << snapshot("{}").replace(R"("type":"snapshot")", R"("type":"feed","t":{"type":"snapshot"})") << false;
        QTest::newRow("text after the object") << (snapshot("{}") + "x") << false;
        // Drops the last three bytes, :2}, which come after the tables. The rows are complete by
        // then, so the reader must check the message to its end before it returns a part.
        QTest::newRow("cut short") << snapshot(R"({"order":[{"uuid":"o1"}]})").chopped(3) << false;
        QTest::newRow("a byte order mark") << ("\xef\xbb\xbf" + snapshot("{}")) << false;
        // C0 80 is an overlong form of U+0000, and ED A0 80 in the next row encodes the surrogate
        // U+D800; UTF-8 allows neither.
        QTest::newRow("bytes that are no UTF-8") << snapshot("{\"order\":[{\"uuid\":\"\xc0\x80\"}]}") << false;
        QTest::newRow("a surrogate in UTF-8") << snapshot("{\"order\":[{\"uuid\":\"\xed\xa0\x80\"}]}") << false;
        QTest::newRow("four-byte UTF-8, controls as they are")
            << snapshot("{\"order\":[{\"uuid\":\"\xf0\x9f\x8d\xbd\x01\x7f\"}]}") << true;
    }

    void snapshotPartReadsAsTheDocument()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, asText);
        const std::optional<SnapshotPart> part = readSnapshotPart(message);
        // QCOMPARE leaves the test on a mismatch, so an empty part past this line is one the row
        // expected.
        QCOMPARE(part.has_value(), asText);
        if (!part)
            return;
        QJsonObject whole = QJsonDocument::fromJson(message).object();
        // take() also removes the tables from the object, so what remains is the envelope to
        // compare. The order of these lines matters.
        const QJsonObject tables = whole.take("tables").toObject();
        QCOMPARE(part->envelope, whole);
        QStringList names;
        for (const SnapshotPart::Table &table : part->tables) {
            names << table.name;
            QJsonArray read;
            // Each row is parsed alone from its own text. A row cut at the wrong byte would parse
            // to an empty object and differ from the full read.
            for (qsizetype i = 0; i < table.rows.size(); ++i)
                read.append(QJsonDocument::fromJson(part->row(table, i).toByteArray()).object());
            QCOMPARE(read, tables.value(table.name).toArray());
        }
        // The loop above visits only the tables that were returned, so a dropped one shows up
        // here. Comparing lists checks the order as well.
        QStringList expected = tables.keys();
        expected.sort();
        QCOMPARE(names, expected);
    }
};

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSyncMessages)
#include "tst_syncmessages.moc"
