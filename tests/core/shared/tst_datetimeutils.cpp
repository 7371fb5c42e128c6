#include "shared/datetimeutils.h"

#include <QRandomGenerator>
#include <QtTest>

class TestDateTimeUtils : public QObject
{
    Q_OBJECT
private slots:
    void readers_data();
    void readers();
    void isoTextForm();
    void isoTextAsQtWritesIt_data();
    void isoTextAsQtWritesIt();
    void storedFormReadAsQtReadsIt_data();
    void storedFormReadAsQtReadsIt();
};

void TestDateTimeUtils::readers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDateTime>("parsed");     // parseDateTime of the value's text
    QTest::addColumn<QDateTime>("converted");  // variantToDateTime of the value

    const QDateTime seconds = QDateTime(QDate(2023, 11, 14), QTime(22, 13, 19), Qt::UTC);
    const QDateTime iso = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42), Qt::UTC);
    QTest::newRow("iso with ms") << QVariant("2024-03-05T14:07:09.042Z") << iso << iso;
    QTest::newRow("seconds text") << QVariant("1699999999") << seconds << seconds;
    QTest::newRow("seconds integer") << QVariant(qint64(1699999999)) << seconds << seconds;
    QTest::newRow("seconds with fraction") << QVariant("1699999999.75") << QDateTime() << seconds;
    QTest::newRow("seconds real") << QVariant(1699999999.75) << QDateTime() << seconds;
    QTest::newRow("zero") << QVariant("0") << QDateTime() << QDateTime();
    QTest::newRow("negative") << QVariant("-5") << QDateTime() << QDateTime();
    QTest::newRow("empty") << QVariant(QString()) << QDateTime() << QDateTime();
    QTest::newRow("null") << QVariant() << QDateTime() << QDateTime();
    QTest::newRow("word") << QVariant("abc") << QDateTime() << QDateTime();
    QTest::newRow("digits then text") << QVariant("2024abc") << QDateTime() << QDateTime();
    QTest::newRow("beyond year 9999") << QVariant("99999999999999") << QDateTime() << QDateTime();
}

void TestDateTimeUtils::readers()
{
    QFETCH(QVariant, value);
    QFETCH(QDateTime, parsed);
    QFETCH(QDateTime, converted);
    QCOMPARE(parseDateTime(value.toString()), parsed);
    QCOMPARE(variantToDateTime(value), converted);
    if (converted.isValid())
        QCOMPARE(variantToDateTime(value).toMSecsSinceEpoch(), converted.toMSecsSinceEpoch());
}

void TestDateTimeUtils::isoTextForm()
{
    // A date with a blank in place of T is never a count of seconds: either a date or nothing.
    const QString blank = QStringLiteral("2024-05-01 10:20:30");
    for (const QDateTime &read : {parseDateTime(blank), variantToDateTime(blank)})
        QVERIFY(!read.isValid() || read.date() == QDate(2024, 5, 1));

    QCOMPARE(dateTimeToIsoText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42), Qt::UTC)),
             QStringLiteral("2024-03-05T14:07:09.042Z"));
    QCOMPARE(dateTimeToIsoText(QDateTime(QDate(2024, 3, 5), QTime(17, 7, 9, 42), Qt::OffsetFromUTC, 3 * 3600)),
             QStringLiteral("2024-03-05T17:07:09.042+03:00"));
    QCOMPARE(dateTimeToIsoText(QDateTime()), QString());
}

void TestDateTimeUtils::isoTextAsQtWritesIt_data()
{
    QTest::addColumn<QDateTime>("moment");

    QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QTest::newRow("leap day, last millisecond") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("first millisecond of a year") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 1), Qt::UTC);
    QTest::newRow("last storable second") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    QTest::newRow("first four-digit year") << QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("three-digit year") << QDateTime(QDate(999, 12, 31), QTime(12, 0), Qt::UTC);
    QTest::newRow("five-digit year") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("before year one") << QDateTime(QDate(-44, 3, 15), QTime(12, 0), Qt::UTC);
    QTest::newRow("offset of zero") << QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::OffsetFromUTC, 0);
    QTest::newRow("negative offset") << QDateTime(QDate(2026, 12, 16), QTime(10, 0, 5, 7), Qt::OffsetFromUTC, -5 * 3600);
    QTest::newRow("local time") << QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    // Drawn moments over the years a point's rows are stamped with.
    QRandomGenerator draw(20261216);
    const qint64 from = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < 200; ++i) {
        const qint64 msecs = from + qint64(draw.bounded(quint64(to - from)));
        QTest::addRow("drawn %d", i) << QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    }
}

// The stored form is the one Qt's ISO form with milliseconds gives, whichever road writes it.
void TestDateTimeUtils::isoTextAsQtWritesIt()
{
    QFETCH(QDateTime, moment);
    QCOMPARE(dateTimeToIsoText(moment), moment.toString(Qt::ISODateWithMs));
}

void TestDateTimeUtils::storedFormReadAsQtReadsIt_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("stored") << QStringLiteral("2024-03-05T14:07:09.042Z");
    QTest::newRow("midnight of the next day") << QStringLiteral("2024-03-05T24:00:00.000Z");
    QTest::newRow("leap second") << QStringLiteral("2016-12-31T23:59:60.000Z");
    QTest::newRow("no leap day") << QStringLiteral("2023-02-29T10:00:00.000Z");
    QTest::newRow("year nought") << QStringLiteral("0000-01-01T00:00:00.000Z");
    QTest::newRow("month thirteen") << QStringLiteral("2024-13-01T00:00:00.000Z");
    QTest::newRow("lower-case marks") << QStringLiteral("2024-03-05t14:07:09.042z");
    QTest::newRow("blank for T") << QStringLiteral("2024-03-05 14:07:09.042Z");
    QTest::newRow("comma for the point") << QStringLiteral("2024-03-05T14:07:09,042Z");
    QTest::newRow("offset instead of Z") << QStringLiteral("2024-03-05T14:07:09.042+03:00");
    QTest::newRow("sign in a field") << QStringLiteral("2024-03-05T14:07:+9.042Z");
    QTest::newRow("other digits") << QStringLiteral("2024-03-05T14:07:0\u0669.042Z");
    QTest::newRow("without milliseconds") << QStringLiteral("2024-03-05T14:07:09Z");
    // Drawn fields, some past their ranges, in the stored layout.
    QRandomGenerator draw(20261219);
    for (int i = 0; i < 300; ++i) {
        const QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
                                 .arg(draw.bounded(0, 10000), 4, 10, QLatin1Char('0'))
                                 .arg(draw.bounded(0, 14), 2, 10, QLatin1Char('0'))
                                 .arg(draw.bounded(0, 33), 2, 10, QLatin1Char('0'))
                                 .arg(draw.bounded(0, 25), 2, 10, QLatin1Char('0'))
                                 .arg(draw.bounded(0, 61), 2, 10, QLatin1Char('0'))
                                 .arg(draw.bounded(0, 61), 2, 10, QLatin1Char('0'))
                                 .arg(draw.bounded(0, 1000), 3, 10, QLatin1Char('0'));
        QTest::addRow("drawn %d", i) << text;
    }
}

// A time in the stored layout, or anything else of its length, is read as Qt's ISO reader with
// milliseconds reads it: the same moment in the same time spec, or unset.
void TestDateTimeUtils::storedFormReadAsQtReadsIt()
{
    QFETCH(QString, text);
    const QDateTime qt = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDateTime read = parseDateTime(text);
    QCOMPARE(read.isValid(), qt.isValid());
    if (!qt.isValid())
        return;
    QCOMPARE(read, qt);
    QCOMPARE(read.timeSpec(), qt.timeSpec());
    QCOMPARE(read.offsetFromUtc(), qt.offsetFromUtc());
    QCOMPARE(dateTimeToIsoText(read), dateTimeToIsoText(qt));
}

QTEST_GUILESS_MAIN(TestDateTimeUtils)
#include "tst_datetimeutils.moc"
