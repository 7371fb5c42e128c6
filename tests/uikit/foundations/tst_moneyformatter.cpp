/*
 * Checks MoneyFormatter in both directions: kopecks to grouped text with a decimal comma, and
 * typed text back to kopecks or a whole percent. Each _data slot fills a table, and Qt Test runs
 * the slot of the same name once per row, which fetches its columns by name. A new row therefore
 * needs no new test code, but column names and types must match the QFETCH lines.
 */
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
    void typedAmount_data();
    void typedAmount();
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
    // One more than the largest qint32: a value narrowed to 32 bits on the way would wrap and come
    // out negative.
    QTest::newRow("sum past 32 bits stays positive") << qint64(2147483648LL)
                                                     << QStringLiteral("21 474 836,48");
    // This value has no positive counterpart in qint64, so a formatter that simply negated it
    // would overflow.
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
    // 123456789 becomes "1 234 567,89", which has exactly two group separators.
    QCOMPARE(text.count(QChar(0x0020)), 2);
}

void TestMoneyFormatter::typedAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isPercent");
    QTest::addColumn<int>("kopecks");

    QTest::newRow("whole roubles") << "7" << false << 700;
    QTest::newRow("comma") << "99,90" << false << 9990;
    QTest::newRow("point") << "99.9" << false << 9990;
    QTest::newRow("kopecks only") << "0,05" << false << 5;
    QTest::newRow("trailing comma") << "0," << false << 0;
    // 10,125 roubles are 1012.5 kopecks, expected as 1013; a percent is truncated instead, so 12,9
    // gives 12.
    QTest::newRow("half a kopeck rounds up") << "10,125" << false << 1013;
    QTest::newRow("blanks around") << " 12,50 " << false << 1250;
    QTest::newRow("nothing typed") << "" << false << 0;
    // Text that is no number counts as 0, like an empty field, and is not refused with -1.
    QTest::newRow("no number") << "abc" << false << 0;
    QTest::newRow("largest amount") << "21474836,47" << false << 2147483647;
    // 2147483648 kopecks no longer fit an int, so the amount must be refused, not wrapped or
    // clamped.
    QTest::newRow("a kopeck beyond") << "21474836,48" << false << -1;
    QTest::newRow("far beyond") << "1e30" << false << -1;
    QTest::newRow("negative") << "-5" << false << -1;
    QTest::newRow("whole percent") << "15" << true << 15;
    QTest::newRow("percent is cut") << "12,9" << true << 12;
    QTest::newRow("percent beyond") << "3000000000" << true << -1;
}

// What a keypad's text becomes: kopecks or a whole percent, or -1 for an amount refused.
void TestMoneyFormatter::typedAmount()
{
    QFETCH(QString, typed);
    QFETCH(bool, isPercent);
    QFETCH(int, kopecks);
    QCOMPARE(MoneyFormatter().typedKopecks(typed, isPercent), kopecks);
    // The same column serves both calls: where typedKopecks() gives -1, typedAmount() gives an
    // empty optional. An expected 0 stays a real value here, so "nothing typed" must yield an
    // optional holding 0.
    QCOMPARE(MoneyFormatter::typedAmount(typed, isPercent), kopecks < 0 ? std::optional<int>() : kopecks);
}

QTEST_APPLESS_MAIN(TestMoneyFormatter)

#include "tst_moneyformatter.moc"
