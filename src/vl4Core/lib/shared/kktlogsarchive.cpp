#include "shared/kktlogsarchive.h"

#include "services/logs/writelog.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

#include <zlib.h>

namespace {

// A window of 2^15 bytes with the gzip header and CRC-32 trailer, and nothing but gzip when inflating.
constexpr int gzipWindowBits = 15 + 16;
constexpr int deflateMemoryLevel = 8;
constexpr int deflateOutputStep = 16384;
constexpr int inflateOutputStep = 8192;

} // namespace

QString appDataDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QString ensureDir(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

QString pointDbPath()
{
    return appDataDir() + QStringLiteral("/point.db");
}

QString logsDbPath()
{
    return appDataDir() + QStringLiteral("/logs.db");
}

QString kktLogsDir()
{
    return ensureDir(appDataDir() + QStringLiteral("/kkt-logs"));
}

QString kktLogsArchivePath()
{
    return appDataDir() + QStringLiteral("/kkt-logs.zip");
}

namespace {

constexpr quint32 localHeaderSignature = 0x04034B50;
constexpr quint32 centralRecordSignature = 0x02014B50;
constexpr quint32 endRecordSignature = 0x06054B50;
constexpr quint16 zipVersion = 20;
// Bit 11: the names are UTF-8.
constexpr quint16 utf8NamesFlag = 0x0800;
constexpr quint16 methodStored = 0;
constexpr quint16 methodDeflated = 8;

void put16(QByteArray &out, quint32 value)
{
    char bytes[2];
    qToLittleEndian(static_cast<quint16>(value), bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint64 value)
{
    char bytes[4];
    qToLittleEndian(static_cast<quint32>(value), bytes);
    out.append(bytes, 4);
}

quint16 dosTime(const QTime &time)
{
    return static_cast<quint16>(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
}

quint16 dosDate(const QDate &date)
{
    const int years = date.year() < 1980 ? 0 : date.year() - 1980;
    return static_cast<quint16>(years << 9 | date.month() << 5 | date.day());
}

struct Entry
{
    QByteArray name;
    quint16 method = methodStored;
    quint16 time = 0;
    quint16 date = 0;
    quint32 crc = 0;
    qint64 compressedSize = 0;
    qint64 size = 0;
    qint64 offset = 0;
};

// The fields that the local header and the central record share, from "version needed" on.
void putCommonFields(QByteArray &out, const Entry &entry)
{
    put16(out, zipVersion);
    put16(out, utf8NamesFlag);
    put16(out, entry.method);
    put16(out, entry.time);
    put16(out, entry.date);
    put32(out, entry.crc);
    put32(out, static_cast<quint64>(entry.compressedSize));
    put32(out, static_cast<quint64>(entry.size));
    put16(out, static_cast<quint32>(entry.name.size()));
    put16(out, 0);
}

void logCreateFailure(const QString &error, const QString &path)
{
    QString text;
    QDebug(&text).nospace() << "[KKTLOGS] op=create status=error msg=" << error << " path=" << path;
    writeLog(text, QStringLiteral(__FILE__), QStringLiteral("KktLogsArchive::create"), __LINE__, LogLevel::Warning);
}

} // namespace

namespace {

// Deflates the whole of `data` in one go with the given level and window bits (negative: raw,
// 16 + 15: gzip framing); empty on any zlib failure.
QByteArray deflateAll(const QByteArray &data, int level, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, deflateMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // zlib takes a non-const pointer but does not write through it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());

    QByteArray out;
    char step[deflateOutputStep];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(step);
        stream.avail_out = deflateOutputStep;
        const int status = deflate(&stream, Z_FINISH);
        if (status == Z_STREAM_ERROR || status == Z_BUF_ERROR) {
            deflateEnd(&stream);
            return {};
        }
        out.append(step, deflateOutputStep - static_cast<int>(stream.avail_out));
        if (status == Z_STREAM_END || stream.avail_out != 0)
            break;
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray rawDeflate(const QByteArray &data)
{
    return deflateAll(data, 9, -15);
}

QByteArray KktLogsArchive::buildZip(const QList<QFileInfo> &files, qint64 limit)
{
    QByteArray archive;
    QByteArray directory;
    qint64 total = 0;
    int count = 0;
    for (const QFileInfo &info : files) {
        if (limit > 0 && total + info.size() > limit)
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        file.close();
        // The file may have grown since it was listed.
        if (limit > 0 && total + bytes.size() > limit)
            continue;
        const QByteArray deflated = rawDeflate(bytes);
        if (deflated.isEmpty() && !bytes.isEmpty())
            continue;
        const bool store = deflated.size() >= bytes.size();
        const QByteArray &data = store ? bytes : deflated;

        Entry entry;
        entry.name = info.fileName().toUtf8();
        entry.method = store ? methodStored : methodDeflated;
        const QDateTime modified = info.lastModified().toLocalTime();
        entry.time = dosTime(modified.time());
        entry.date = dosDate(modified.date());
        entry.crc = static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                                               static_cast<uInt>(bytes.size())));
        entry.compressedSize = data.size();
        entry.size = bytes.size();
        entry.offset = archive.size();
        total += bytes.size();

        put32(archive, localHeaderSignature);
        putCommonFields(archive, entry);
        archive.append(entry.name);
        archive.append(data);

        put32(directory, centralRecordSignature);
        put16(directory, zipVersion);
        putCommonFields(directory, entry);
        put16(directory, 0); // comment length
        put16(directory, 0); // disk number start
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, static_cast<quint64>(entry.offset));
        directory.append(entry.name);
        ++count;
    }
    if (count == 0)
        return {};
    const qint64 directoryOffset = archive.size();
    archive.append(directory);
    put32(archive, endRecordSignature);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<quint32>(count));
    put16(archive, static_cast<quint32>(count));
    put32(archive, static_cast<quint64>(directory.size()));
    put32(archive, static_cast<quint64>(directoryOffset));
    put16(archive, 0);
    return archive;
}

QString KktLogsArchive::create()
{
    const QFileInfoList files =
        QDir(kktLogsDir()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    if (files.isEmpty())
        return {};
    const QByteArray bytes = buildZip(files, sizeLimit);
    if (bytes.isEmpty())
        return {};
    const QString path = kktLogsArchivePath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logCreateFailure(file.errorString(), path);
        return {};
    }
    // An archive cut short would be uploaded as if it were whole.
    const bool whole = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!whole || file.error() != QFileDevice::NoError) {
        logCreateFailure(error, path);
        file.remove();
        return {};
    }
    return path;
}

void KktLogsArchive::remove(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

QByteArray gzip(const QByteArray &data, int level)
{
    return deflateAll(data, level, gzipWindowBits);
}

QByteArray gunzip(const QByteArray &data)
{
    if (data.size() <= 4)
        return {};
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());

    QByteArray out;
    char step[inflateOutputStep];
    bool filled = true;
    while (stream.avail_in > 0 || filled) {
        stream.next_out = reinterpret_cast<Bytef *>(step);
        stream.avail_out = inflateOutputStep;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_MEM_ERROR || status == Z_DATA_ERROR || status == Z_STREAM_ERROR || status == Z_NEED_DICT)
            break;
        const int produced = inflateOutputStep - static_cast<int>(stream.avail_out);
        out.append(step, produced);
        if (status == Z_STREAM_END) {
            inflateEnd(&stream);
            return out;
        }
        if (status == Z_BUF_ERROR)
            break;
        filled = stream.avail_out == 0;
    }
    inflateEnd(&stream);
    return {};
}
