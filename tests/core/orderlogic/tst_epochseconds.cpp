/*
 * Checks how stored time values become whole seconds since 1970, with 0 standing for a value that
 * is no time. The table test feeds variantToEpochSeconds() texts, numbers and empty values next to
 * hand-set results. The second test compares textToEpochSeconds() with Qt's own ISO parser over
 * 20000 drawn texts, so that the separate reading cannot drift from the general one.
 */
#include "shared/epochseconds.h"

#include <QJsonValue>
#include <QRandomGenerator>
#include <QtTest>

class TestEpochSeconds : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void storedFormAsTheGeneralParser();
};

void TestEpochSeconds::reading_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("ISO with milliseconds") << QVariant("2026-12-16T08:00:00.500Z") << qint64(1797408000);
    QTest::newRow("NULL") << QVariant() << qint64(0);
    QTest::newRow("empty") << QVariant(QString()) << qint64(0);
    QTest::newRow("seconds as text") << QVariant("1797408000") << qint64(1797408000);
    QTest::newRow("fraction truncated toward zero") << QVariant("-12.9") << qint64(-12);
    QTest::newRow("a number stored as number") << QVariant(1797408000.75) << qint64(1797408000);
    QTest::newRow("no number") << QVariant("вчера") << qint64(0);
    QTest::newRow("ISO without milliseconds") << QVariant("2026-12-16T08:00:00Z") << qint64(1797408000);
    QTest::newRow("infinity is no time") << QVariant("inf") << qint64(0);
    QTest::newRow("not a number is no time") << QVariant("nan") << qint64(0);
    // 1e30 lies far above the 64-bit limit of about 9.2e18, so it must give 0 and not whatever a
    // cast would leave.
    QTest::newRow("beyond 64 bits is no time") << QVariant("1e30") << qint64(0);
    QTest::newRow("milliseconds dropped, not rounded") << QVariant("1970-01-01T01:00:00.999Z") << qint64(3600);
    QTest::newRow("zone offset") << QVariant("1970-01-01T04:00:00.000+03:00") << qint64(3600);
    // Half a second before 1970 is -500 ms; cut toward zero it is 0, where rounding down would
    // give -1.
    QTest::newRow("before the epoch truncated toward zero") << QVariant("1969-12-31T23:59:59.500Z") << qint64(0);
    QTest::newRow("an integer value") << QVariant(3600) << qint64(3600);
    QTest::newRow("a negative real") << QVariant(-5.5) << qint64(-5);
    QTest::newRow("a boolean") << QVariant(true) << qint64(0);
    QTest::newRow("JSON null") << QJsonValue(QJsonValue::Null).toVariant() << qint64(0);
    // The expected value is worked out in local time too, so the row holds in whatever zone the
    // test runs.
    QTest::newRow("no zone is the terminal's local time")
        << QVariant("2026-12-16T08:00:00.000") << QDateTime(QDate(2026, 12, 16), QTime(8, 0)).toSecsSinceEpoch();
    QTest::newRow("a bare date is the start of its day")
        << QVariant("2026-12-16") << QDate(2026, 12, 16).startOfDay().toSecsSinceEpoch();
    // Written as a subtraction because 9223372036854775808 without its sign does not fit a signed
    // 64-bit literal.
    QTest::newRow("the earliest 64-bit second") << QVariant("-9223372036854775808") << qint64(-9223372036854775807LL - 1);
}

void TestEpochSeconds::reading()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, seconds);
    QCOMPARE(variantToEpochSeconds(value), seconds);
}

// Times in the form the database writes are read by a road of their own; over drawn texts of that
// shape, with fields in and out of range (days a month lacks, hour 24, leap seconds, years before
// 1970 and year 0), it gives what the general ISO reading gives, and 0 where that finds no time.
void TestEpochSeconds::storedFormAsTheGeneralParser()
{
    QRandomGenerator random(20261218);
    const auto field = [&random](int low, int high, int width) {
        // bounded() leaves out its upper end, hence the + 1: field(0, 24, 2) can draw 24, and it
        // pads 7 to 07.
        return QStringLiteral("%1").arg(low + int(random.bounded(high - low + 1)), width, 10, QLatin1Char('0'));
    };
    int times = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
                                 .arg(random.bounded(8) == 0 ? field(0, 1969, 4) : field(1970, 2200, 4),
                                      field(0, 13, 2), field(0, 32, 2), field(0, 24, 2), field(0, 60, 2),
                                      field(0, 60, 2), field(0, 999, 3));
        const QDateTime general = QDateTime::fromString(text, Qt::ISODateWithMs);
        // About 12/14 of the months, 30.4/33 of the days, 24/25 of the hours and 60/61 of the
        // minutes and seconds are in range. That is near 73%, or some 14700 of 20000, which leaves
        // room above the 10000 asked for below.
        times += general.isValid() ? 1 : 0;
        QCOMPARE(textToEpochSeconds(text), general.isValid() ? general.toSecsSinceEpoch() : qint64(0));
    }
    // Not a comparison of texts that are no time.
    QVERIFY(times > 10000);
}

QTEST_GUILESS_MAIN(TestEpochSeconds)
#include "tst_epochseconds.moc"
