#include "appdatahome.h"
#include "recordedlog.h"

#include "services/logs/writelog.h"
#include "shared/kktlogsarchive.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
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

QByteArray referenceRawDeflate(const QByteArray &data)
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

void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// What an independent zip tool reads: stdout, or empty when it failed.
QByteArray runTool(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QFileInfoList infos(const QDir &dir, const QStringList &names)
{
    QFileInfoList list;
    for (const QString &name : names)
        list.append(QFileInfo(dir.filePath(name)));
    return list;
}

// The names in the central directory of an archive, in order.
QStringList zipNames(const QByteArray &zip)
{
    QStringList names;
    const qsizetype end = zip.size() - 22;
    qsizetype at = qFromLittleEndian<quint32>(zip.constData() + end + 16);
    const int entries = qFromLittleEndian<quint16>(zip.constData() + end + 10);
    for (int i = 0; i < entries; ++i) {
        const int nameLength = qFromLittleEndian<quint16>(zip.constData() + at + 28);
        names.append(QString::fromUtf8(zip.mid(at + 46, nameLength)));
        at += 46 + nameLength;
    }
    return names;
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

    void archiveReadByZipTool();
    void emptyFolderMakesNoArchive();
    void capSkipsWhatDoesNotFit();
    void dosDateBefore1980();
    void archiveNotWrittenWhole_data();
    void archiveNotWrittenWhole();

private:
    QTemporaryDir m_dataHome;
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
    QTest::newRow("raw deflate") << referenceRawDeflate("abcabcabcabc");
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

// The archive as another program reads it: names without folders, newest first, each file's bytes,
// stored or deflated as fits, with its time and a matching checksum.
void TestKktLogsArchive::archiveReadByZipTool()
{
    const QString zipinfo = QStandardPaths::findExecutable(QStringLiteral("zipinfo"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (zipinfo.isEmpty() || unzip.isEmpty())
        QSKIP("no zip tool (package unzip)");
    TestSupport::useDataHome(m_dataHome.path());
    const QDir folder(kktLogsDir());
    QVERIFY(folder.mkpath(QStringLiteral("sub")));
    const QDateTime base(QDate(2026, 3, 5), QTime(14, 7, 8));
    const QByteArray text = QByteArray("Смена открыта; чек 17 пробит\n").repeated(200);
    const QByteArray noise = randomBytes(3000);
    writeFile(folder.filePath("fr-3.log"), text, base.addSecs(-600));
    writeFile(folder.filePath("empty.log"), QByteArray(), base.addSecs(-3600));
    writeFile(folder.filePath("noise.bin"), noise, base);
    writeFile(folder.filePath("sub/inner.log"), "not archived", base.addSecs(60));
    writeFile(folder.filePath(".hidden.log"), "not archived", base.addSecs(60));

    const QString path = KktLogsArchive::create();
    QCOMPARE(path, kktLogsArchivePath());
    QVERIFY(QFileInfo(path).dir() != folder);

    QVERIFY(runTool(unzip, {QStringLiteral("-tq"), path}).contains("No errors detected"));
    static const QRegularExpression entry(
        QStringLiteral("^\\S+\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+(\\d+)\\s+(\\w+)\\s+(\\d{8}\\.\\d{6})\\s+(.+)$"));
    QStringList listed;
    for (const QString &line : QString::fromUtf8(runTool(zipinfo, {QStringLiteral("-l"), QStringLiteral("-T"), path}))
                                   .split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            listed.append(QStringList{match.captured(5), match.captured(3), match.captured(1), match.captured(2),
                                      match.captured(4)}
                              .join(u' '));
    }
    const auto timeOf = [&base](int secs) { return base.addSecs(secs).toString(QStringLiteral("yyyyMMdd.hhmmss")); };
    const QString deflatedSize = QString::number(rawDeflate(text).size());
    QCOMPARE(listed, (QStringList{
                         QStringLiteral("noise.bin stor 3000 3000 ") + timeOf(0),
                         QStringLiteral("fr-3.log defN %1 %2 ").arg(text.size()).arg(deflatedSize) + timeOf(-600),
                         QStringLiteral("empty.log stor 0 0 ") + timeOf(-3600),
                     }));
    QCOMPARE(runTool(unzip, {QStringLiteral("-p"), path, QStringLiteral("fr-3.log")}), text);
    QCOMPARE(runTool(unzip, {QStringLiteral("-p"), path, QStringLiteral("noise.bin")}), noise);

    KktLogsArchive::remove(path);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(folder).removeRecursively());
}

void TestKktLogsArchive::emptyFolderMakesNoArchive()
{
    TestSupport::useDataHome(m_dataHome.path());
    QDir(kktLogsDir()).removeRecursively();
    QCOMPARE(KktLogsArchive::create(), QString());
    QVERIFY(QFileInfo(kktLogsDir()).isDir());
    QVERIFY(!QFile::exists(kktLogsArchivePath()));
}

// Files of 10, 10 and 1 units under a cap of 16, newest first: the second would pass the cap and is
// skipped, the third still fits.
void TestKktLogsArchive::capSkipsWhatDoesNotFit()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QDateTime now = QDateTime::currentDateTime();
    writeFile(folder.filePath("a"), randomBytes(10 * 1024), now);
    writeFile(folder.filePath("b"), randomBytes(10 * 1024), now);
    writeFile(folder.filePath("c"), randomBytes(1024), now);
    QCOMPARE(zipNames(KktLogsArchive::buildZip(infos(folder, {"a", "b", "c"}), 16 * 1024)), (QStringList{"a", "c"}));
    QCOMPARE(zipNames(KktLogsArchive::buildZip(infos(folder, {"a", "b", "c"}), 0)), (QStringList{"a", "b", "c"}));
    QVERIFY(KktLogsArchive::buildZip(infos(folder, {"a"}), 1024).isEmpty());
    QVERIFY(KktLogsArchive::buildZip(infos(folder, {"missing"}), 0).isEmpty());
}

void TestKktLogsArchive::dosDateBefore1980()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("old.log"));
    writeFile(path, "x", QDateTime(QDate(1979, 6, 15), QTime(13, 45, 31)));
    const QByteArray zip = KktLogsArchive::buildZip({QFileInfo(path)}, 0);
    QVERIFY(!zip.isEmpty());
    const quint16 time = qFromLittleEndian<quint16>(zip.constData() + 10);
    const quint16 date = qFromLittleEndian<quint16>(zip.constData() + 12);
    QCOMPARE(date >> 9, 0);
    QCOMPARE((date >> 5) & 0xF, 6);
    QCOMPARE(date & 0x1F, 15);
    QCOMPARE(time, quint16(13 << 11 | 45 << 5 | 31 / 2));
}

void TestKktLogsArchive::archiveNotWrittenWhole_data()
{
    QTest::addColumn<QString>("archiveIs");
    QTest::newRow("a full disk") << "/dev/full";
    QTest::newRow("a folder in the way") << "folder";
}

// An archive that could not be written whole is never handed on as made.
void TestKktLogsArchive::archiveNotWrittenWhole()
{
    QFETCH(QString, archiveIs);
    QTemporaryDir home;
    TestSupport::useDataHome(home.path());
    writeFile(QDir(kktLogsDir()).filePath(QStringLiteral("fr.log")), randomBytes(100000), QDateTime::currentDateTime());
    if (archiveIs == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(kktLogsArchivePath()));
    else if (!QFile::link(archiveIs, kktLogsArchivePath()) || !QFileInfo::exists(archiveIs))
        QSKIP("no /dev/full here");

    RecordedLog log;
    QCOMPARE(KktLogsArchive::create(), QString());
    QCOMPARE(log.count(QStringLiteral("[KKTLOGS] op=create status=error msg="), LogLevel::Warning), 1);
}

QTEST_GUILESS_MAIN(TestKktLogsArchive)
#include "tst_kktlogsarchive.moc"
