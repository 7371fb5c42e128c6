#include "moneyformatter.h"

#include <QtTest>

#include <limits>

class TestMoneyFormatter : public QObject
{
    Q_OBJECT

private slots:
    void formatMoney_data();
    void formatMoney();
    void separatorIsPlainBlank();
};

void TestMoneyFormatter::formatMoney_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << QStringLiteral("0,00");
    QTest::newRow("one kopeck") << qint64(1) << QStringLiteral("0,01");
    QTest::newRow("ten kopecks") << qint64(10) << QStringLiteral("0,10");
    QTest::newRow("negative kopeck keeps zero whole part") << qint64(-1) << QStringLiteral("-0,01");
    QTest::newRow("three digits, no blank") << qint64(99999) << QStringLiteral("999,99");
    QTest::newRow("four digits") << qint64(123000) << QStringLiteral("1 230,00");
    QTest::newRow("five digits") << qint64(1234567) << QStringLiteral("12 345,67");
    QTest::newRow("seven digits") << qint64(123456789) << QStringLiteral("1 234 567,89");
    QTest::newRow("negative grouped") << qint64(-123456) << QStringLiteral("-1 234,56");
    QTest::newRow("smallest 32-bit") << qint64(std::numeric_limits<qint32>::min())
                                     << QStringLiteral("-21 474 836,48");
    QTest::newRow("largest 32-bit") << qint64(std::numeric_limits<qint32>::max())
                                    << QStringLiteral("21 474 836,47");
    QTest::newRow("sum past 32 bits stays positive") << qint64(2147483648LL)
                                                     << QStringLiteral("21 474 836,48");
    QTest::newRow("smallest 64-bit") << std::numeric_limits<qint64>::min()
                                     << QStringLiteral("-92 233 720 368 547 758,08");
}

void TestMoneyFormatter::formatMoney()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    // A plain local object without a parent, as the application's view models use it.
    MoneyFormatter formatter;
    QCOMPARE(formatter.formatMoney(value), text);
}

void TestMoneyFormatter::separatorIsPlainBlank()
{
    const QString text = MoneyFormatter().formatMoney(123456789);
    QVERIFY(!text.contains(QChar(0x00A0)));
    QCOMPARE(text.count(QChar(0x0020)), 2);
}

QTEST_APPLESS_MAIN(TestMoneyFormatter)

#include "tst_moneyformatter.moc"
