#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>

// The application's data files. They all lie in the platform's application-local data folder.

// The data folder, created with all missing parents when it does not exist.
QString appDataDir();
// Creates the folder with all missing parents when it does not exist; returns the path.
QString ensureDir(const QString &path);
// The point database.
QString pointDbPath();
// The log database.
QString logsDbPath();
// The fiscal registers' log files, created when missing.
QString kktLogsDir();
// The archive of that folder: beside it, never inside, so it is never archived itself.
QString kktLogsArchivePath();

// One zip file of the fiscal registers' log files, sent with the databases. Each file is stored
// deflated, or as it is when deflating would not make it smaller.
class KktLogsArchive
{
public:
    // Uncompressed bytes that one archive takes at most.
    static constexpr qint64 sizeLimit = 16 * 1024 * 1024;

    // Archives the folder's files, newest first, at kktLogsArchivePath(). Returns that path, or an
    // empty text when there was nothing to archive or the archive could not be written whole.
    static QString create();
    // Deletes the file; an empty path does nothing.
    static void remove(const QString &path);
    // The archive of the files in the given order; a file that would take the total of uncompressed
    // bytes past the limit (0 or less: none) is skipped unread, so a later, smaller one may still fit.
    // Empty when no file was archived.
    static QByteArray buildZip(const QList<QFileInfo> &files, qint64 limit);
};

// A raw deflate stream (no zlib or gzip wrapper) at level 9; empty on failure.
QByteArray rawDeflate(const QByteArray &data);

// Compresses the bytes into one gzip stream at the given zlib level (the cloud client uses 9).
// Returns an empty array when the compressor fails; never throws and leaves the input alone.
QByteArray gzip(const QByteArray &data, int level);

// Inflates one whole gzip stream. Anything else gives an empty array: input of 4 bytes or fewer,
// a zlib or raw deflate stream, damaged data, a stream that needs a dictionary or one cut short.
QByteArray gunzip(const QByteArray &data);
