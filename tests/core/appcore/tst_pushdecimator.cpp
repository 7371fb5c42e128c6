#include "appcore/pushdecimator.h"

#include <QtTest>

// Sightings of one text at the given seconds; which of them are let through.
class TestPushDecimator : public QObject
{
    Q_OBJECT

private slots:
    void window_data()
    {
        QTest::addColumn<QList<int>>("seconds");
        QTest::addColumn<QList<bool>>("passed");
        QTest::newRow("repeat after 10 s is dropped") << QList<int>{0, 10} << QList<bool>{true, false};
        QTest::newRow("repeat at 299 s is dropped") << QList<int>{0, 299} << QList<bool>{true, false};
        QTest::newRow("repeat at exactly 300 s passes") << QList<int>{0, 300} << QList<bool>{true, true};
        QTest::newRow("each sighting slides the window") << QList<int>{0, 200, 400, 600}
                                                          << QList<bool>{true, false, false, false};
        QTest::newRow("clock set back counts as within") << QList<int>{1000, 0} << QList<bool>{true, false};
    }

    void window()
    {
        QFETCH(QList<int>, seconds);
        QFETCH(QList<bool>, passed);
        const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
        QDateTime now = start;
        PushDecimator cache(300, [&now] { return now; });
        for (int i = 0; i < seconds.size(); ++i) {
            now = start.addSecs(seconds.at(i));
            QCOMPARE(!cache.isDuplicate(QStringLiteral("upload failed")), passed.at(i));
        }
    }

    void otherTextsAreIndependent()
    {
        QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
        PushDecimator cache(300, [&now] { return now; });
        QVERIFY(!cache.isDuplicate(QStringLiteral("a")));
        QVERIFY(!cache.isDuplicate(QStringLiteral("b")));
        QVERIFY(!cache.isDuplicate(QString()));
        QVERIFY(cache.isDuplicate(QString()));
    }

    // Entries older than twice the window are forgotten when a message is let through; one
    // exactly that old stays, so a repeat of it still counts as seen... and is let through
    // only because its own window has long passed.
    void purgeKeepsTheBoundary_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("kept");
        QTest::newRow("600 s old stays") << 600 << true;
        QTest::newRow("601 s old goes") << 601 << false;
    }

    void purgeKeepsTheBoundary()
    {
        QFETCH(int, age);
        QFETCH(bool, kept);
        const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
        QDateTime now = start;
        PushDecimator cache(300, [&now] { return now; });
        QVERIFY(!cache.isDuplicate(QStringLiteral("old")));
        now = start.addSecs(age);
        QVERIFY(!cache.isDuplicate(QStringLiteral("new")));
        // The clock is set back just before "old" was seen: a kept entry now lies in the future
        // and counts as within the window; a forgotten one does not.
        now = start.addSecs(-1);
        QCOMPARE(cache.isDuplicate(QStringLiteral("old")), kept);
    }
};

QTEST_GUILESS_MAIN(TestPushDecimator)
#include "tst_pushdecimator.moc"
