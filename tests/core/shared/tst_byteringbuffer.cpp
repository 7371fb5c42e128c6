#include "shared/byteringbuffer.h"

#include <QtTest>

#include <stdexcept>

namespace {

ByteRingBuffer filled(int capacity, const QByteArray &bytes)
{
    ByteRingBuffer ring(capacity);
    ring.append(bytes);
    return ring;
}

} // namespace

class TestByteRingBuffer : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheNewestBytes()
    {
        ByteRingBuffer ring(3);
        QVERIFY(ring.isEmpty());
        ring.append("abc");
        QVERIFY(!ring.isEmpty());
        QCOMPARE(ring.size(), 3);
        ring.push('d');
        QCOMPARE(ring.mid(0, -1), QByteArray("bcd"));
        QCOMPARE(ring.last(10), QByteArray("bcd"));
        // Far more than the capacity: only the newest three stay, in order.
        ring.append("0123456789");
        QCOMPARE(ring.mid(0, -1), QByteArray("789"));
    }

    void reads_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("len");
        QTest::addColumn<QByteArray>("mid");

        QTest::newRow("from the start") << 8 << QByteArray("abcd") << 1 << 2 << QByteArray("bc");
        QTest::newRow("negative pos counts from the end") << 8 << QByteArray("abcd") << -2 << -1 << QByteArray("cd");
        QTest::newRow("pos before the start clamps to 0") << 8 << QByteArray("abcd") << -9 << 2 << QByteArray("ab");
        QTest::newRow("pos wraps round the content") << 8 << QByteArray("abcd") << 5 << 1 << QByteArray("b");
        QTest::newRow("across the seam of a wrapped ring") << 4 << QByteArray("abcdef") << 1 << 3 << QByteArray("def");
        QTest::newRow("zero length on a full ring") << 3 << QByteArray("abc") << 0 << 0 << QByteArray();
        QTest::newRow("empty ring") << 3 << QByteArray() << 0 << -1 << QByteArray();
    }

    void reads()
    {
        QFETCH(int, capacity);
        QFETCH(QByteArray, written);
        QFETCH(int, pos);
        QFETCH(int, len);
        QFETCH(QByteArray, mid);
        QCOMPARE(filled(capacity, written).mid(pos, len), mid);
    }

    void lastBytes()
    {
        const ByteRingBuffer ring = filled(8, "abcd");
        QCOMPARE(ring.last(10), QByteArray("abcd"));
        QCOMPARE(ring.last(2), QByteArray("cd"));
        QCOMPARE(ring.last(0), QByteArray());
        // The newest bytes of a wrapped ring come oldest first across the seam.
        QCOMPARE(filled(4, "abcdef").last(3), QByteArray("def"));
    }

    void search_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("index");

        QTest::newRow("older of two occurrences") << 16 << QByteArray("xabyab") << QByteArray("ab") << 1;
        QTest::newRow("after a false start") << 16 << QByteArray("aab") << QByteArray("ab") << 1;
        QTest::newRow("across the seam") << 4 << QByteArray("zzabcd") << QByteArray("bcd") << 1;
        QTest::newRow("dropped bytes are gone") << 4 << QByteArray("abcdef") << QByteArray("ab") << -1;
        QTest::newRow("empty pattern") << 4 << QByteArray("ab") << QByteArray() << -1;
        QTest::newRow("empty ring") << 4 << QByteArray() << QByteArray("a") << -1;
        QTest::newRow("pattern longer than content") << 8 << QByteArray("ab") << QByteArray("abc") << -1;
        QTest::newRow("whole content") << 3 << QByteArray("abc") << QByteArray("abc") << 0;
    }

    void search()
    {
        QFETCH(int, capacity);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, pattern);
        QFETCH(int, index);
        QCOMPARE(filled(capacity, written).indexOf(pattern), index);
    }

    void clearKeepsTheRingUsable()
    {
        ByteRingBuffer ring = filled(3, "abcde");
        ring.clear();
        QVERIFY(ring.isEmpty());
        QCOMPARE(ring.capacity(), 3);
        QCOMPARE(ring.last(3), QByteArray());
        QCOMPARE(ring.indexOf("c"), -1);
        ring.append("xyzw");
        QCOMPARE(ring.mid(0, -1), QByteArray("yzw"));
    }

    void refusesAnEmptyCapacity()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ByteRingBuffer(0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ByteRingBuffer(-4));
        ByteRingBuffer one(1);
        one.append("ab");
        QCOMPARE(one.last(1), QByteArray("b"));
    }
};

QTEST_APPLESS_MAIN(TestByteRingBuffer)
#include "tst_byteringbuffer.moc"
