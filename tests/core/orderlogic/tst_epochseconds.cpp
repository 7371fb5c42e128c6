#include "shared/epochseconds.h"

#include <QJsonValue>
#include <QtTest>

class TestEpochSeconds : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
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
    QTest::newRow("beyond 64 bits is no time") << QVariant("1e30") << qint64(0);
    QTest::newRow("milliseconds dropped, not rounded") << QVariant("1970-01-01T01:00:00.999Z") << qint64(3600);
    QTest::newRow("zone offset") << QVariant("1970-01-01T04:00:00.000+03:00") << qint64(3600);
    QTest::newRow("before the epoch truncated toward zero") << QVariant("1969-12-31T23:59:59.500Z") << qint64(0);
    QTest::newRow("an integer value") << QVariant(3600) << qint64(3600);
    QTest::newRow("a negative real") << QVariant(-5.5) << qint64(-5);
    QTest::newRow("a boolean") << QVariant(true) << qint64(0);
    QTest::newRow("JSON null") << QJsonValue(QJsonValue::Null).toVariant() << qint64(0);
    QTest::newRow("no zone is the terminal's local time")
        << QVariant("2026-12-16T08:00:00.000") << QDateTime(QDate(2026, 12, 16), QTime(8, 0)).toSecsSinceEpoch();
    QTest::newRow("a bare date is the start of its day")
        << QVariant("2026-12-16") << QDate(2026, 12, 16).startOfDay().toSecsSinceEpoch();
    QTest::newRow("the earliest 64-bit second") << QVariant("-9223372036854775808") << qint64(-9223372036854775807LL - 1);
}

void TestEpochSeconds::reading()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, seconds);
    QCOMPARE(variantToEpochSeconds(value), seconds);
}

QTEST_GUILESS_MAIN(TestEpochSeconds)
#include "tst_epochseconds.moc"
