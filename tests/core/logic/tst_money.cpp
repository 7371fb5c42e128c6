#include <QtTest>

#include "logic/moneymath.h"

using namespace MoneyMath;

Q_DECLARE_METATYPE(SnapEntry)

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void microUnits_data();
    void microUnits();
    void mulRoundHalfAwayFromZero_data();
    void mulRoundHalfAwayFromZero();
    void percentOfFollowsDoubleSteps_data();
    void percentOfFollowsDoubleSteps();
    void unitPriceRange_data();
    void unitPriceRange();
    void nearestReachableTotal_data();
    void nearestReachableTotal();
    void reachableRangeMatchesMulRound();
    void snapTotals_data();
    void snapTotals();
    void roublesText();
};

void TestMoney::microUnits_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<qint64>("micro");
    QTest::newRow("one and a half") << 1.5 << qint64(1500000);
    QTest::newRow("a third, three places") << 0.333 << qint64(333000);
    QTest::newRow("negative half") << -0.5 << qint64(-500000);
    QTest::newRow("just below half a micro-unit") << 4.9e-7 << qint64(0);
    QTest::newRow("half a micro-unit") << 5e-7 << qint64(1);
}

void TestMoney::microUnits()
{
    QFETCH(double, quantity);
    QFETCH(qint64, micro);
    QCOMPARE(toMicro(quantity), micro);
}

void TestMoney::mulRoundHalfAwayFromZero_data()
{
    QTest::addColumn<int>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<qint64>("total");
    QTest::newRow("1999 x 0.5") << 1999 << 0.5 << qint64(1000);
    QTest::newRow("-1999 x 0.5") << -1999 << 0.5 << qint64(-1000);
    QTest::newRow("1 x 0.5") << 1 << 0.5 << qint64(1);
    QTest::newRow("3 x 0.5") << 3 << 0.5 << qint64(2);
    QTest::newRow("100 x 0.333") << 100 << 0.333 << qint64(33);
    QTest::newRow("15000 x 0.25") << 15000 << 0.25 << qint64(3750);
    QTest::newRow("333 x 3") << 333 << 3.0 << qint64(999);
}

void TestMoney::mulRoundHalfAwayFromZero()
{
    QFETCH(int, price);
    QFETCH(double, quantity);
    QFETCH(qint64, total);
    QCOMPARE(mulRound(price, quantity), total);
}

void TestMoney::percentOfFollowsDoubleSteps_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("result");
    QTest::newRow("10% of 1005 rounds up") << 10.0 << 1005 << 101;
    QTest::newRow("10% of 1004 rounds down") << 10.0 << 1004 << 100;
    QTest::newRow("7.5% of 333") << 7.5 << 333 << 25;
    QTest::newRow("5% of 50") << 5.0 << 50 << 3;
    QTest::newRow("12.5% of 4") << 12.5 << 4 << 1;
    QTest::newRow("zero percent") << 0.0 << 100 << 0;
    QTest::newRow("negative always down, -1005") << 10.0 << -1005 << -101;
    QTest::newRow("negative always down, -1004") << 10.0 << -1004 << -101;
    // 2.32 / 100 * 625 is 14.499999999999998 in doubles, not 14.5.
    QTest::newRow("2.32% of 625 is 14") << 232 / 100.0 << 625 << 14;
}

void TestMoney::percentOfFollowsDoubleSteps()
{
    QFETCH(double, percent);
    QFETCH(int, amount);
    QFETCH(int, result);
    QCOMPARE(percentOf(percent, amount), result);
}

void TestMoney::unitPriceRange_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("price");
    QTest::newRow("preferred inside 3332..3334") << 1000 << 0.3 << 3333 << true << 3333;
    QTest::newRow("preferred below the range") << 1000 << 0.3 << 1 << true << 3332;
    QTest::newRow("preferred above the range") << 1000 << 0.3 << 99999 << true << 3334;
    QTest::newRow("zero total") << 0 << 2.0 << 5 << true << 0;
    QTest::newRow("1000 not reachable for 3") << 1000 << 3.0 << 333 << false << 0;
    QTest::newRow("1 not reachable for 2") << 1 << 2.0 << 1 << false << 0;
    QTest::newRow("no micro-units") << 100 << 4.9e-7 << 1 << false << 0;
    QTest::newRow("negative total") << -5 << 1.0 << 1 << false << 0;
}

void TestMoney::unitPriceRange()
{
    QFETCH(int, total);
    QFETCH(double, quantity);
    QFETCH(int, preferred);
    QFETCH(bool, found);
    QFETCH(int, price);
    const auto range = MoneyMath::unitPriceRange(total, quantity, preferred);
    QCOMPARE(range.has_value(), found);
    if (found)
        QCOMPARE(*range, price);
}

void TestMoney::nearestReachableTotal_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("nearest");
    QTest::newRow("1000 for 3 goes down") << 1000 << 3.0 << 999;
    QTest::newRow("1001 for 3 goes up") << 1001 << 3.0 << 1002;
    QTest::newRow("tie goes to the lower") << 101 << 2.0 << 100;
    QTest::newRow("reachable stays") << 1000 << 0.4 << 1000;
    QTest::newRow("negative is returned as is") << -5 << 1.0 << -5;
    QTest::newRow("zero quantity is returned as is") << 7 << 0.0 << 7;
    QTest::newRow("no micro-units") << 1000 << 4.9e-7 << 1000;
    QTest::newRow("the largest line stays") << 2147400000 << 100000.0 << 2147400000;
    QTest::newRow("the largest amount for one unit stays") << 2147483647 << 1.0 << 2147483647;
    QTest::newRow("a nearer total past the range is not taken") << 2147483647 << 10.0 << 2147483640;
}

void TestMoney::nearestReachableTotal()
{
    QFETCH(int, total);
    QFETCH(double, quantity);
    QFETCH(int, nearest);
    QCOMPARE(MoneyMath::nearestReachableTotal(total, quantity), nearest);
    QVERIFY(isReachable(MoneyMath::nearestReachableTotal(total, quantity), quantity));
}

void TestMoney::reachableRangeMatchesMulRound()
{
    // Every price in the range reaches the total and its neighbours outside do not.
    const QList<double> quantities{0.3, 0.333, 1.0, 2.5, 3.0, 0.125, 7.0};
    for (double q : quantities) {
        for (int total = 0; total < 2000; total += 7) {
            const auto lo = MoneyMath::unitPriceRange(total, q, 0);
            const auto hi = MoneyMath::unitPriceRange(total, q, INT_MAX);
            QCOMPARE(lo.has_value(), hi.has_value());
            if (!lo)
                continue;
            for (int p = *lo; p <= *hi; ++p)
                QCOMPARE(mulRound(p, q), qint64(total));
            if (*lo > 0)
                QVERIFY(mulRound(*lo - 1, q) != total);
            QVERIFY(mulRound(*hi + 1, q) != total);
        }
    }
}

void TestMoney::snapTotals_data()
{
    QTest::addColumn<QList<SnapEntry>>("entries");
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<int>("left");
    QTest::newRow("difference handed to the second line")
        << QList<SnapEntry>{{3.0, 1000, 900, 1000}, {1.0, 450, 400, 500}} << QList<int>{999, 451} << 0;
    QTest::newRow("no line can take it back")
        << QList<SnapEntry>{{3.0, 1000, 900, 1000}, {1.0, 500, 400, 500}} << QList<int>{999, 500} << 1;
    QTest::newRow("nearer neighbour out of bounds, other taken")
        << QList<SnapEntry>{{3.0, 1000, 1000, 1002}} << QList<int>{1002} << -2;
    QTest::newRow("no neighbour within bounds")
        << QList<SnapEntry>{{3.0, 1000, 1000, 1000}} << QList<int>{1000} << 0;
    QTest::newRow("leftover is not split over two lines")
        << QList<SnapEntry>{{3.0, 1001, 900, 1001}, {1.0, 100, 100, 101}, {1.0, 100, 100, 101}}
        << QList<int>{999, 100, 100} << 2;
    QTest::newRow("invalid input left alone")
        << QList<SnapEntry>{{0.0, 1001, 0, 2000}} << QList<int>{1001} << 0;
}

void TestMoney::snapTotals()
{
    QFETCH(QList<SnapEntry>, entries);
    QFETCH(QList<int>, totals);
    QFETCH(int, left);
    QCOMPARE(MoneyMath::snapTotals(entries), left);
    QList<int> got;
    for (const SnapEntry &e : entries)
        got << e.total;
    QCOMPARE(got, totals);
}

void TestMoney::roublesText()
{
    QCOMPARE(formatRubles(12345), QStringLiteral("123.45"));
    QCOMPARE(formatRubles(-5), QStringLiteral("-0.05"));
    QCOMPARE(formatRubles(0), QStringLiteral("0.00"));
    QCOMPARE(toRubles(12345), 123.45);
    QCOMPARE(roundToCents(2.675001), 2.68);
    QCOMPARE(roundToInt(-2.5), qint64(-3));
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
