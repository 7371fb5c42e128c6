#pragma once

#include <QByteArray>
#include <QString>

// The application's data files. They all lie in the platform's application-local data folder.

// The data folder, created with all missing parents when it does not exist.
QString appDataDir();
// The point database.
QString pointDbPath();

// Compresses the bytes into one gzip stream at the given zlib level (the cloud client uses 9).
// Returns an empty array when the compressor fails; never throws and leaves the input alone.
QByteArray gzip(const QByteArray &data, int level);

// Inflates one whole gzip stream. Anything else gives an empty array: input of 4 bytes or fewer,
// a zlib or raw deflate stream, damaged data, a stream that needs a dictionary or one cut short.
QByteArray gunzip(const QByteArray &data);
