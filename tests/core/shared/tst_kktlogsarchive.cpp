#include "shared/kktlogsarchive.h"

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

namespace {

// "abc" as the gzip command-line tool writes it (no name, no time stamp).
const QByteArray toolGzipAbc = QByteArray::fromHex("1f8b08000000000002034b4c4a0600c241243503000000");

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<int>(deflateBound(&stream, data.size())), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

class TestKktLogsArchive : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void readsStreamOfOtherWriters();
    void gunzipRefuses_data();
    void gunzipRefuses();
};

void TestKktLogsArchive::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("level");

    QTest::newRow("empty") << QByteArray() << 9;
    QTest::newRow("abc") << QByteArray("abc") << 9;
    // Incompressible data gives a stream longer than one output step of the compressor.
    QTest::newRow("random bytes over several output steps") << randomBytes(70000) << 9;
    // Highly compressible data inflates to many output steps of the inflater.
    QTest::newRow("repeated text over many inflate steps") << QByteArray("[{\"uuid\":\"a\"}]").repeated(50000) << 9;
    QTest::newRow("fastest level") << QByteArray("point").repeated(1000) << 1;
    QTest::newRow("no compression") << randomBytes(40000) << 0;
}

void TestKktLogsArchive::roundTrip()
{
    QFETCH(QByteArray, input);
    QFETCH(int, level);
    const QByteArray before = input;

    const QByteArray packed = gzip(input, level);

    QVERIFY(packed.size() > 10);
    QCOMPARE(packed.left(3), QByteArray::fromHex("1f8b08"));
    QCOMPARE(input, before);
    const QByteArray unpacked = gunzip(packed);
    QCOMPARE(unpacked.size(), input.size());
    QCOMPARE(unpacked, input);
    // The output is one gzip member: its trailer ends the data, with the length of the input.
    QCOMPARE(qFromLittleEndian<quint32>(packed.constData() + packed.size() - 4), quint32(input.size()));
}

void TestKktLogsArchive::readsStreamOfOtherWriters()
{
    QCOMPARE(gunzip(toolGzipAbc), QByteArray("abc"));
    // Bytes after the end of the stream are not part of the answer.
    QCOMPARE(gunzip(toolGzipAbc + QByteArray("trailing")), QByteArray("abc"));
}

void TestKktLogsArchive::gunzipRefuses_data()
{
    QTest::addColumn<QByteArray>("input");

    const QByteArray big = gzip(randomBytes(50000), 9);
    QByteArray damagedCrc = toolGzipAbc;
    damagedCrc[damagedCrc.size() - 6] = static_cast<char>(damagedCrc.at(damagedCrc.size() - 6) ^ 0x55);
    QByteArray damagedHeader = toolGzipAbc;
    damagedHeader[2] = 0x07; // compression method other than deflate

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("four bytes") << toolGzipAbc.left(4);
    QTest::newRow("zlib stream") << QByteArray::fromHex("789c4b4c4a0600024d0127");
    QTest::newRow("raw deflate") << rawDeflate("abcabcabcabc");
    QTest::newRow("plain JSON") << QByteArray("{\"items\":[]}");
    QTest::newRow("cut before the trailer") << toolGzipAbc.chopped(8);
    QTest::newRow("cut inside the trailer") << toolGzipAbc.chopped(1);
    QTest::newRow("large stream cut in half") << big.left(big.size() / 2);
    QTest::newRow("damaged checksum") << damagedCrc;
    QTest::newRow("damaged header") << damagedHeader;
    QTest::newRow("random bytes with gzip magic") << QByteArray::fromHex("1f8b0800") + randomBytes(200);
}

void TestKktLogsArchive::gunzipRefuses()
{
    QFETCH(QByteArray, input);
    QVERIFY(gunzip(input).isEmpty());
}

QTEST_APPLESS_MAIN(TestKktLogsArchive)
#include "tst_kktlogsarchive.moc"
