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
    const int overhead = QJsonDocument(QJsonObject{{QStringLiteral("p"), QString()}}).toJson(QJsonDocument::Compact).size();
    return QJsonObject{{QStringLiteral("p"), QString(bytes - overhead, QLatin1Char('x'))}};
}

QList<int> chunkSizes(const QList<QJsonArray> &chunks)
{
    QList<int> sizes;
    for (const QJsonArray &chunk : chunks)
        sizes.append(chunk.size());
    return sizes;
}

} // namespace

class TestSyncMessages : public QObject
{
    Q_OBJECT

private slots:
    void splitsBySize_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<QList<int>>("sizes");

        const QJsonObject half = objectOfSize(MessageByteBudget / 2 + 1);
        QTest::newRow("empty: no chunk, so no message") << QJsonArray() << QList<int>();
        QTest::newRow("three strings in one chunk") << QJsonArray{QStringLiteral("a"), QStringLiteral("b"), 3}
                                                    << QList<int>{3};
        QTest::newRow("two objects over half the budget") << QJsonArray{half, half} << QList<int>{1, 1};
        QTest::newRow("exactly the budget stays together")
            << QJsonArray{objectOfSize(MessageByteBudget / 2), objectOfSize(MessageByteBudget / 2)} << QList<int>{2};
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

        const qint64 instant = QDateTime(QDate(2026, 3, 1), QTime(12, 30, 15), Qt::UTC).toSecsSinceEpoch();
        QTest::newRow("ISO time with milliseconds drops them")
            << QJsonObject{{"updated_at", "2026-03-01T12:30:15.987Z"}, {"age_ms", 40}, {"seq", 7}} << instant
            << qint64(40) << qint64(7);
        QTest::newRow("seconds as a number") << QJsonObject{{"updated_at", double(instant)}} << instant << qint64(0)
                                             << qint64(0);
        QTest::newRow("seconds as numeric text") << QJsonObject{{"updated_at", QString::number(instant)}} << instant
                                                 << qint64(0) << qint64(0);
        QTest::newRow("text that is no time reads 0") << QJsonObject{{"updated_at", "yesterday"}} << qint64(0)
                                                      << qint64(0) << qint64(0);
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
        QCOMPARE(entry.size(), 9);
        QCOMPARE(entry.value("updated_at").toString(), QStringLiteral("2026-03-01T12:30:15.250Z"));
        QVERIFY(entry.value("age_ms").toInteger() > 0);
        const Change change = Change::fromJson(entry);
        QCOMPARE(change.origin, QStringLiteral("node-a"));
        QCOMPARE(change.table, QStringLiteral("order"));
        QCOMPARE(change.body, row.body);
        QCOMPARE(change.seq, 42);
        QCOMPARE(change.updated_at, row.updated_at.toSecsSinceEpoch());

        row.updated_at = QDateTime();
        const QJsonObject untimed = changeToJson(row, QString());
        QVERIFY(untimed.value("updated_at").isNull());
        QCOMPARE(untimed.value("age_ms").toInteger(-1), 0);
    }

    void envelopesDifferOnlyInId()
    {
        QJsonObject a = makeEnvelope(MessageType::Push, QStringLiteral("x"), QStringLiteral("y"));
        QJsonObject b = makeEnvelope(MessageType::Push, QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(a.value("v").toInt(), 2);
        QCOMPARE(a.value("id").toString().size(), 36);
        QVERIFY(a.value("id") != b.value("id"));
        a.remove("id");
        b.remove("id");
        QCOMPARE(a, b);
    }
};

QTEST_GUILESS_MAIN(TestSyncMessages)
#include "tst_syncmessages.moc"
