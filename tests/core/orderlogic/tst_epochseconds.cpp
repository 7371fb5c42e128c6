#include "shared/epochseconds.h"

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
