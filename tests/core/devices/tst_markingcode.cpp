#include "shared/markirovkaparser.h"

#include <QtTest>

namespace {

const QByteArray GS("\x1d");
// A GTIN with one leading zero, as printed on most packages.
const QByteArray kGtin("04601234567890");
const QByteArray kDataMatrix = "01" + kGtin + "21ABC123";

} // namespace

class TestMarkingCode : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("gtinWithoutZeros");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("valid");

        const QByteArray shortGtin("4601234567890");
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("only blanks") << QByteArray(" \t\r\n") << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("gs1 without crypto tail") << kDataMatrix << shortGtin << QByteArray("ABC123") << QByteArray() << true;
        QTest::newRow("gs1 with crypto tail") << kDataMatrix + GS + "91EE11" << shortGtin << QByteArray("ABC123")
                                              << QByteArray("91EE11") << true;
        QTest::newRow("tail keeps later separators") << kDataMatrix + GS + "91EE11" + GS + "92Zm9v" << shortGtin
                                                     << QByteArray("ABC123") << "91EE11" + GS + "92Zm9v" << true;
        QTest::newRow("one leading separator") << GS + kDataMatrix + GS + "91EE11" << shortGtin << QByteArray("ABC123")
                                               << QByteArray("91EE11") << true;
        // Two separators in front are no GS1 code: the fixed split takes the bytes as they are.
        QTest::newRow("two leading separators") << GS + GS + kDataMatrix << GS + GS + "010460123456" << "7890" + QByteArray("21ABC123")
                                                << QByteArray() << true;
        QTest::newRow("separator sent as escape text") << kDataMatrix + "\\u001dXYZ" << shortGtin
                                                       << QByteArray("ABC123\\u001dXYZ") << QByteArray() << true;
        QTest::newRow("serial empty before the separator") << "01" + kGtin + "21" + GS + "XYZ" << shortGtin << QByteArray()
                                                            << QByteArray("XYZ") << false;
        QTest::newRow("another identifier first") << "01" + kGtin + "17261231" << shortGtin << QByteArray() << QByteArray()
                                                  << false;
        QTest::newRow("gtin only") << "01" + kGtin << shortGtin << QByteArray() << QByteArray() << false;
        QTest::newRow("letter inside the gtin") << QByteArray("010460123456789A21XY") << QByteArray("1046012345678")
                                                << QByteArray("9A21XY") << QByteArray() << true;
        QTest::newRow("product barcode") << shortGtin << shortGtin << QByteArray() << QByteArray() << false;
        QTest::newRow("short garbage") << QByteArray("abc") << QByteArray("abc") << QByteArray() << QByteArray() << false;
        // Anything of fifteen bytes or more that is not GS1 passes for a code; the checks decide.
        QTest::newRow("long garbage") << QByteArray("not a marking code") << QByteArray("not a marking ")
                                      << QByteArray("code") << QByteArray() << true;
        QTest::newRow("blanks around, separator at the end") << "  " + kDataMatrix + GS + "\r\n" << shortGtin
                                                             << QByteArray("ABC123") << QByteArray() << true;
        QTest::newRow("gtin of zeros") << QByteArray("010000000000000021X") << QByteArray("0") << QByteArray("X")
                                       << QByteArray() << true;
        QTest::newRow("single zero") << QByteArray("0") << QByteArray("0") << QByteArray() << QByteArray() << false;
    }

    void parse()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, gtinWithoutZeros);
        QFETCH(QByteArray, serial);
        QFETCH(QByteArray, tail);
        QFETCH(bool, valid);
        const MarkirovkaParser parsed(code);
        QCOMPARE(parsed.gtinWithoutZeros(), gtinWithoutZeros);
        QCOMPARE(parsed.serial(), serial);
        QCOMPARE(parsed.tail(), tail);
        QCOMPARE(parsed.isValid(), valid);
        // What is stored on an item is the trimmed code, separators included.
        QCOMPARE(parsed.raw(), code.trimmed());
        QCOMPARE(parsed.toBase64(), code.trimmed().toBase64());
    }

    void matches_data()
    {
        QTest::addColumn<QByteArray>("scanned");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("same");
        QTest::newRow("datamatrix and its 14-digit gtin") << kDataMatrix + GS + "91EE11" << kGtin << true;
        QTest::newRow("14 and 13 digits of one product") << kGtin << QByteArray("4601234567890") << true;
        QTest::newRow("other product") << kDataMatrix << QByteArray("4601234567891") << false;
        QTest::newRow("weights of one product") << QByteArray("2212345001000") << QByteArray("2212345099999") << true;
        QTest::newRow("weights of two products") << QByteArray("2212345001000") << QByteArray("2254321001000") << false;
        QTest::newRow("weight and plain code") << QByteArray("2212345001000") << QByteArray("4601234567890") << false;
        QTest::newRow("weight codes too short to name a product") << QByteArray("21") << QByteArray("2") << false;
        QTest::newRow("empty codes") << QByteArray() << QByteArray("  ") << false;
    }

    void matches()
    {
        QFETCH(QByteArray, scanned);
        QFETCH(QByteArray, stored);
        QFETCH(bool, same);
        QCOMPARE(MarkirovkaParser(scanned).matches(stored), same);
        QCOMPARE(MarkirovkaParser(stored).matches(scanned), same);
    }

    void weight_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<double>("weight");
        QTest::newRow("1.234 kg") << QByteArray("2212345012345") << 1.234;
        QTest::newRow("carriage return inside") << QByteArray("2212345\r012345") << 1.234;
        QTest::newRow("nothing weighed") << QByteArray("2212345000000") << 0.0;
        QTest::newRow("letters for digits") << QByteArray("22123ABCDEF") << 0.0;
        QTest::newRow("too short to weigh") << QByteArray("2123") << 0.0;
    }

    void weight()
    {
        QFETCH(QByteArray, code);
        QFETCH(double, weight);
        const MarkirovkaParser parsed(code);
        QVERIFY(parsed.isWeightCode());
        QCOMPARE(parsed.weight(), weight);
    }

    void separatorsAndIdentity()
    {
        const MarkirovkaParser parsed(kDataMatrix + GS + "91EE11");
        QCOMPARE(parsed.escapedCode(), kDataMatrix + "\\u001d91EE11");
        QVERIFY(parsed.hasGroupSeparator());
        QVERIFY(MarkirovkaParser(kDataMatrix + "\\u001d91").hasGroupSeparator());
        QVERIFY(!MarkirovkaParser(kDataMatrix).hasGroupSeparator());

        QCOMPARE(MarkirovkaParser::identityPart(kDataMatrix + GS + "91EE11"), kDataMatrix);
        QCOMPARE(MarkirovkaParser::identityPart(GS + kDataMatrix), QByteArray());
        QCOMPARE(MarkirovkaParser::identityPart(QByteArray(21, 'x')), QByteArray());
        QCOMPARE(MarkirovkaParser::identityPart(QByteArray(22, 'x')), QByteArray(21, 'x'));

        const QByteArray head(21, '0');
        QCOMPARE(MarkirovkaParser(head + "AAAB").base80Number(), 1);
        QCOMPARE(MarkirovkaParser(head + "BAAA").base80Number(), 512000);
        QCOMPARE(MarkirovkaParser(head + "????").base80Number(), 80 * 80 * 80 * 80 - 1);
        QCOMPARE(MarkirovkaParser(head + "AAB").base80Number(), -1);
    }
};

QTEST_GUILESS_MAIN(TestMarkingCode)
#include "tst_markingcode.moc"
