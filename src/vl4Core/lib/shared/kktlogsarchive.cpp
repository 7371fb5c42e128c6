#include "shared/kktlogsarchive.h"

#include <QDir>
#include <QStandardPaths>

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

QString pointDbPath()
{
    return appDataDir() + QStringLiteral("/point.db");
}

QByteArray gzip(const QByteArray &data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, gzipWindowBits, deflateMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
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
